// The nearest point of a polyline in model space, with the curve parameter and the direction
// there. Nearest points on entities (in the current view's plane) are in
// curves/curve_nearest_points.h.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

// Model-space nearest point of a polyline (n >= 2) with the curve parameter and the unit
// direction there. Always 1 (0 only for missing arguments or n < 2).
int16_t NearestPointOnPolylineParam(const DPt3D* points, int32_t n, Pt3D p, Pt3D* out,
                                    Pt3D* direction, double* parameter);
