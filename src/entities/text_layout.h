// Text layout: lines of a text (carriage return + line feed, or backslash + "P"), the longest
// line, and the walk of a glyph contour segment by segment (lines and quadratic splines). The
// placement of a text's glyphs is TextClass's (text_layout.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/pt3d.h"

struct GlyphContour;

constexpr int32_t kTextLineCapacity = 40;

// The lines of a text, at most capacity of them (more are dropped), each kept to 255
// characters; a break at the text's last character does not count. An empty text is one line.
std::vector<std::string> SplitTextLines(const char* text, int32_t capacity = kTextLineCapacity);
// With a backslash + "P" in the text, the first of its longest lines; otherwise the whole text.
std::string LongestTextLine(const char* text);
// True when the text holds a carriage return + line feed or a backslash + "P" before its end.
bool TextHasLineBreak(const char* text);

// The segment of the contour at index i: 1 a line (a to b, c = b), 2 a quadratic spline from
// a to c with control point b, 0 when there is none (no contour, points or flags, fewer than
// two points, or i not below the count). i advances past the segment.
int16_t GlyphContour_NextSegment(const GlyphContour* contour, int32_t* i, Pt3D* a, Pt3D* b, Pt3D* c);
