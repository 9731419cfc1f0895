// Text drawing helpers: the walk of glyph contours into points, drawn as polylines and filled
// polygons (holes in the view's background), the glyph points a pick hits, and whether a font
// is a TrueType one.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

class TextClass;
struct GlyphContour;
struct TextGlyph;
struct SelFilter;
struct SelHit;

// Walk modes of glyph drawing: collect only, filled outlines, open strokes.
constexpr int16_t kTextWalkCollect = 0;
constexpr int16_t kTextWalkFill = 1;
constexpr int16_t kTextWalkStroke = 3;

// True when the first font record from index 1 upwards with the id is a TrueType face (never
// the stroke font).
bool TextFont_IsTrueType(int16_t fontId);
// Appends the points of a quadratic spline from a to c with control point b: 5 samples, 20
// while printing.
void DrawQuadraticSegment(const Pt3D& a, const Pt3D& b, const Pt3D& c, std::vector<Pt3D>* points);
// Appends a contour's segments walked from index 0 (lines as their two ends, splines sampled)
// until one ends at the start; an open walk leaves out the closing segment.
void GlyphContour_Collect(const GlyphContour* contour, bool open, std::vector<Pt3D>* points);
// One contour into points (emptied first), drawn as one polyline unless collecting; filled by
// the alternate rule in walk mode 1 (pattern 1 outside, 20 a hole) with the draw mode's
// magnitude.
void GlyphContour_Draw(const GlyphContour* contour, int16_t walkMode, int16_t drawMode,
                       std::vector<Pt3D>* points);
// Every contour of one glyph.
void TextGlyph_Draw(const TextGlyph* glyph, int16_t walkMode, int16_t drawMode,
                    std::vector<Pt3D>* points);
// Every glyph of a run.
void TextClass_DrawGlyphs(const TextGlyph* glyphs, int32_t count, int16_t walkMode,
                          int16_t drawMode);
// Hits of glyph points strictly inside the pick box (the text, index 0, kind 3); unless the
// filter takes several hits the first ends the test. 1 on a hit.
int16_t TextClass_HitGlyphPoints(TextClass* text, const SelFilter* filter, const double* pickBox,
                                 SelHit* hit);
