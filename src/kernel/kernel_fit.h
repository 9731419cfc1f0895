// Curves fitted through points: the kernel wire of a B-spline that passes through every given
// point, with end tangents when they are given. The least the importers need until the spline
// entity fits its own curves.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// A new wire body (caller owns it) of one cubic B-spline edge through the n >= 2 points, in
// order, with the start and end tangents when both are given. 0 (nothing made) for fewer than
// two points, points that are not finite, two equal points in a row or a zero tangent.
int16_t GEI_FitBSplineWire(const Pt3D* points, int32_t n, const Pt3D* startTangent,
                           const Pt3D* endTangent, BodyData** out);
