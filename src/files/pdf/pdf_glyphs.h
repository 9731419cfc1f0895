// The glyphs a PDF file carries of its fonts: which character a code of a text string names
// under each of the writer's encodings, and the glyph procedure that draws it from the
// outline of the resource's face.
#pragma once

#include <cstdint>
#include <string>

// The Unicode character of a string code: Mac Roman for encoding 0, Windows Cyrillic for 1
// and Windows Western for 2 (the characters their difference lists name); 0 for none.
uint32_t PdfGlyphs_Unicode(int32_t encoding, uint8_t code);

// A glyph procedure: "w 0 llx lly urx ury d1", the outline as a filled path (nonzero
// winding), in thousandths of the text size. Empty (no procedure) when the face file has no
// glyph for the character; a character without contours (a space) draws nothing.
struct PdfGlyphProcedure {
    bool found = false;
    std::string content;
    double box[4] = {};
};
PdfGlyphProcedure PdfGlyphs_Procedure(const std::string& fontFile, uint32_t codepoint,
                                      int32_t width);

// The face file a width list was measured from, in the program's font folder; empty when the
// folder has none.
std::string PdfGlyphs_FaceFile(const char* fileName);
