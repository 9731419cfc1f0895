// Arrows in the current view: a short line from a model point along a direction with an
// arrowhead, used by the direction and trim arrows of curves.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

// Draws a line of the length from the point along the direction with a two-stroke arrowhead
// (a fifth of the length) at its tip. Nothing for a zero direction or a length of 0.
void ViewDrawVectorArrow(const Pt3D* point, const Pt3D* direction, double length, int16_t kind);
