// The Illustrator import: the paths of an Illustrator 5 file as lines, Bézier splines and
// kernel curves, filled paths as polygons, groups as groups and point texts as texts, all
// added to the open document. Page points become inches (divided by 72), z is 0.
#pragma once

#include <cstdint>
#include <string>

class FileSpec;

// What the Illustrator filter chooses; all on without a filter.
struct AiImportOptions {
    bool groupCurveSegs = true;       // the pieces of one painted path become one group
    bool createPolyFromFills = true;  // a filled path becomes a polygon
    bool keepBezier = true;           // pieces of a filled path without polygon are merged first
};

// Reads the file into the document: 0 without a file specification, else 1 (also when the
// file cannot be opened, which is said on the message line and creates nothing). Null options
// are all on.
int16_t AiImport(const FileSpec* spec, const AiImportOptions* options);

// Reads the bytes of a file as AiImport does; answers the number of entities added to the
// document.
int32_t AiImport_Bytes(const std::string& bytes, const AiImportOptions* options);
