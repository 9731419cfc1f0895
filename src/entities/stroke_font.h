// The stroke font "Plotter" (font id 32000): open polylines per character code, read from
// "plotter.txt" in the Environ folder at start-up, so that its texts draw as pen strokes at any
// angle and size. 120 design units per text height; z of a stroke's points holds the advance.
#pragma once

#include <cstdint>

#include "math/dpt3d.h"

constexpr int32_t kStrokeGlyphCodes = 255;   // codes 0 to 254
constexpr int32_t kStrokeMaxStrokes = 10;    // strokes a glyph
constexpr int32_t kStrokeMaxPoints = 40;     // room a stroke has in the table
constexpr int32_t kStrokeCopyPoints = 20;    // points a text's own copy keeps of a stroke
constexpr double kStrokeSpaceAdvance = 0.7;  // the space's advance in text heights

struct GlyphStroke {
    DPt3D* points = nullptr;   // kStrokeMaxPoints, zero-filled when made
    uint8_t* flags = nullptr;  // kStrokeMaxPoints: 1 on the stroke, 0 a quadratic control point
    uint8_t pointCount = 0;
};

struct StrokeGlyph {
    GlyphStroke* strokes = nullptr;  // null when the glyph has none
    uint8_t strokeCount = 0;
};

// Clears the table and reads "plotter.txt" of the Environ folder (folder id 2).
void PlotterFonts_Load();
// Clears the table and reads the file at the path: missing, the space alone (without strokes).
// A code outside 0 to 254, a stroke count outside 0 to 10 or a point count outside 0 to 40 ends
// the reading; the glyphs read before stay. A later glyph of a code replaces the earlier one.
void PlotterFonts_LoadFile(const char* path);
// The same from bytes in memory (the fuzz target).
void PlotterFonts_LoadText(const char* text, size_t length);
// Frees every glyph; every entry null.
void PlotterFonts_Free();

// The glyph of a code (0 to 254), null when it has none.
const StrokeGlyph* StrokeFont_Glyph(int32_t code);
// The advance of a character in text heights for measuring: the z of its first stroke's first
// point; 0.7 (a space) for a code without a glyph or whose glyph has no stroke with points.
double StrokeFont_Advance(unsigned char code);
// The width of a text in the stroke font: height times the sum of the advances.
double StrokeFont_TextWidth(const char* text, double height);
