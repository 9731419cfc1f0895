// Glyph outlines as paths: the contours of one character of a font file, in thousandths of
// the em, with quadratic pieces raised to cubic ones, for writers that carry their own
// copies of the glyphs they use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct GlyphPathPiece {
    char op = 'm';         // 'm' move, 'l' line, 'c' cubic curve, 'h' close
    double pts[6] = {};    // m and l: x y; c: x1 y1 x2 y2 x3 y3
};

struct GlyphPath {
    double advance = 0.0;  // horizontal advance
    double box[4] = {};    // x min, y min, x max, y max of the outline (all 0 when empty)
    std::vector<GlyphPathPiece> pieces;
};

// The outline of a Unicode character in a font file (unhinted). False when the file cannot
// be read or the font has no glyph for the character; the path is then left empty.
bool GlyphPathOf(const std::string& fontFile, uint32_t codepoint, GlyphPath* path);

}  // namespace plat
