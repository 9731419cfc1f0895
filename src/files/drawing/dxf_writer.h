// Writing a drawing database as a text DXF file of R12, R13, R14, R2000, R2004 or R2007
// (AC1009 to AC1021). R2000 and later carry handles, owners, subclass markers, the classes, the
// objects and the layouts; R13 and R14 the same without layouts, line weights and true colours
// (R13 writes lightweight polylines in their heavy form); R12 only the header, the tables, the
// blocks and the entities, with the kinds it lacks turned into its own (polylines, texts) or
// left out and counted in one log line. Numbers are written locale-free with up to 16
// significant digits, lines end in LF. Texts of R2007 are UTF-8; older versions write the
// drawing's code page with "\U+XXXX" for the characters outside it, and a control character
// in a text (a line end) as "^J" and the like, never as a raw line end.
//
// Regions, bodies and 3D solids carry their body as SAT text in the entity, as every version
// written here keeps it: a body read as SAB (drawings of R2013 on) is turned into text, and
// ShapeManager data goes into R2004 and earlier under the header of ACIS 7.0, whose record
// layout it keeps. The ACDSDATA section of R2013 on is not written. Kinds younger than the
// version are left out and counted: images, proxies and text along arcs before R2000, arc and
// jogged radius dimensions before R2004; a table before R2004 is written as the insert of the
// block that draws it.
#pragma once

#include <optional>
#include <string>

#include "files/drawing/database.h"

namespace drawing {

struct DxfWriteOptions {
    Version version = Version::R2000;
    // Significant digits of the numbers (at most 17; 16 as the export asks).
    int precision = 16;
    // The largest distance between a curve and the polyline that stands for it in R12
    // (ellipses and splines), in drawing units.
    double chordTolerance = 0.001;
};

// What one write left out (the kinds the version cannot hold), by DXF record name.
struct DxfWriteReport {
    std::vector<std::pair<std::string, int>> leftOut;
    int leftOutCount() const;
};

// The version of a drawing-version code of the export (16 R12, 19 R13, 21 R14, 23 R2000,
// 25 R2004, 27 R2007); none for another code.
std::optional<Version> versionFromDwgCode(int code);

// The bytes of the DXF file of the database. Error UnsupportedVersion for a version after
// R2007.
std::string writeDxf(const Database& db, const DxfWriteOptions& options = {},
                     DxfWriteReport* report = nullptr);

// Writes the bytes of a drawing file (DXF or DWG) to a temporary file in the target's folder,
// which is renamed over the target only once it is whole and flushed. A failure raises Error
// FileWriteError with the system's text, leaves no temporary file and an existing target as it
// was.
void writeFileReplacing(const std::string& path, const std::string& bytes);

// Writes the DXF file: the text goes to a temporary file in the target's folder, which is
// renamed over the target only once it is whole and flushed. A failure raises Error
// FileWriteError with the system's text, leaves no temporary file and an existing target as it
// was.
void writeDxfFile(const Database& db, const std::string& path, const DxfWriteOptions& options = {},
                  DxfWriteReport* report = nullptr);

}  // namespace drawing
