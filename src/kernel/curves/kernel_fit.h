// Curves fitted through points: the kernel wire of a cubic B-spline that passes through every
// given point, with an end tangent at each end where one is given. The through-point B-spline
// entity builds its edge with it.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// A new wire body (caller owns it) of one cubic B-spline edge through the n >= 2 points, in
// order; each end tangent is held where it is given (null: a free end). Points closer than
// tolerance count as one (a failure). 0 (nothing made) for fewer than two points, points
// that are not finite, two equal points in a row or a zero tangent.
int16_t GEI_FitBSplineWire(const Pt3D* points, int32_t n, const Pt3D* startTangent,
                           const Pt3D* endTangent, BodyData** out, double tolerance = 1e-9);
