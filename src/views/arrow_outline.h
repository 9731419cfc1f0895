// The geometry of arrowheads at the ends of lines: the head's vectors from its tip, direction,
// view normal, length and width, and the outline of each style, shared by the view's drawing
// and the exporters.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "math/pt3d.h"

// The derived vectors of an arrowhead.
struct ArrowHead {
    Pt3D tip, d, side, base, notch, half;
    double length = 0.0;
};

ArrowHead ArrowHead_Make(const Pt3D& tip, const Pt3D& from, const Pt3D& normal, double length,
                         double width);
// The outline of a style into out (room for six): the number written, or -1 for a style
// without one (circles, none, reverse triangles).
int ArrowHead_Outline(const ArrowHead& h, const Pt3D& from, int16_t style, Pt3D* out);

// For exporters: in, count points of a polyline; out, the outline of the pen's arrowhead in
// `points` (room for six) and its number in count (0 when the pen has none or the style has no
// outline; with both arrowheads the end's), seen along the current view's normal. The fill flag
// is cleared for the slashes.
void ViewGetArrowheadOutline(int32_t* count, Pt3D* points, const dsLineFont* pen,
                             int16_t* fillFlag);
