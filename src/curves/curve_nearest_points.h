// Nearest points on entities, measured in the current view's plane, and the circle tangent to
// three curves.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;

// The model point of the entity nearest to p as seen in the current view; out = (0, 0, 0)
// when nothing was found (result 0).
int16_t NearestPointOnEntity(EntData* entity, Pt3D p, Pt3D* out);
// Per-type parts; q is the view-plane point (z = 0).
int16_t NearestPointOnLineEntity(EntData* line, const Pt3D* q, Pt3D* out);
int16_t NearestPointOnCircleEntity(EntData* circle, const Pt3D* q, Pt3D* out);
// Searches n display points against the caller's running best distance; 1 when this call
// found a nearer point.
int16_t NearestPointOnPolyline(double* best, const Pt3D* q, const DPt3D* points, int32_t n,
                               Pt3D* out);
// The display polylines of a solid or surface.
int16_t NearestPointOnWireframe(EntData* entity, const Pt3D* q, Pt3D* out);
// The circle tangent to three curves, iterated from starting points on them (updated to the
// last state); 1 when it converged.
int16_t CircleTangentToThreeCurves(EntData* const curves[3], Pt3D points[3], Pt3D* centre,
                                   Pt3D tangentPoints[3]);
// The point of the curve where a circle about centre touches it.
Pt3D TangentPointOnCurve(EntData* curve, const Pt3D* previous, const Pt3D* centre);
