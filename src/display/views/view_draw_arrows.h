// Arrowheads at the ends of lines in the current view (eleven styles, eight of them named, the
// names stored by the dimension standards), their outlines for exporters, and the vector arrow
// of direction and trim marks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/ds_line_font.h"
#include "math/pt3d.h"
#include "views/arrow_outline.h"

// Styles: 1 filled chevron, 2 filled triangle, 3 frame chevron, 4 none, 5 slash right, 6 slash
// left, 7 filled circle, 8 frame circle, 9 filled reverse triangle, 10 frame reverse triangle,
// 11 cross. Other numbers draw nothing.
constexpr int16_t kArrowNone = 4;

// Draws one arrowhead pointing from `from` to `tip` (sizes in model units) in a draw mode (0
// erase, 1 draw, 2 / -2 invert, 10 highlight) on the device or, during an OpenGL pass, through
// OpenGL; circles always use the device.
void ViewDrawArrowhead(const Pt3D& tip, const Pt3D& from, const Pt3D& viewNormal, double length,
                       double width, int16_t style, int16_t drawMode);
// The name of a style 1-8 (copied into the buffer, at most size - 1 characters and terminated,
// when one is given; else the stored name); null for other styles.
const char* ArrowStyleName(int16_t style, char* buffer = nullptr, size_t size = 0);
// The first style 1-8 whose name equals the text ignoring case; 4 ("{none}") when none does.
int16_t ArrowStyleFromName(const char* name);
// ViewGetArrowheadOutline, for exporters, is in views/arrow_outline.h.

// The shaft from the point along the direction to the length, drawn without pen, with an outline
// triangle head (0.2 of the length long, 0.1 wide) at its tip. Nothing for a zero direction or
// length.
void ViewDrawVectorArrow(const Pt3D* point, const Pt3D* direction, double length, int16_t kind);
