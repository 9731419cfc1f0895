// Drawing into the current view: polylines with pens and point symbols. Until the views have a
// device to draw into, these draw nothing; the view mapping lives in views/view_mapping.h.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "math/pt3d.h"

// Draws n model points as a polyline in the current view with the pen's colour, pattern,
// weight and arrowheads (none: a plain polyline in the current colour). Nothing for n < 1.
void ViewDrawPolyline(int32_t n, const Pt3D* points, const dsLineFont* pen, int16_t mode);
// A point symbol of a style at a model point.
void ViewDrawPointSymbol(const Pt3D* point, int16_t style);
// The mark of an open end of a curve chain at a model point (a 5 x 5 pixel square and four
// ticks 4 to 8 pixels out) in the current colour and pen.
void ViewDrawOpenEndMark(const Pt3D* point);
