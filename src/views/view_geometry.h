// Geometry seen in the current view: view bounds, segment meetings, point-in-outline tests, view
// rectangles and the chaining of segments.
#pragma once

// Without a current view, view coordinates are model coordinates.

#include <cstdint>

#include "math/pt3d.h"

// Widens [min, max] by the points, after a reset to (1e12, -1e12) when asked; with the flag
// BOUNDS_IN_VIEW the points are taken in the current view's coordinates. A missing array or
// n < 1 does nothing.
constexpr int16_t BOUNDS_IN_VIEW = 4;
void Pt3DArrayBounds(const Pt3D* points, int32_t n, int16_t reset, int16_t flags, Pt3D* min,
                     Pt3D* max);
void DPt3DArrayBounds(const DPt3D* points, int32_t n, int16_t reset, int16_t flags, Pt3D* min,
                      Pt3D* max);

// Segments P0-P1 and P2-P3 (four points); out = the meeting point (P0 after a failure);
// params, when given, receives the parameters on both segments. Mode: 0 chosen from the
// points, 1 y-z, 2 x-z, 3 x-y (as Seg3DIntersectInPlane), SEGMENTS_IN_VIEW the current view's
// x-y.
constexpr int16_t SEGMENTS_IN_VIEW = 4;
int16_t Seg3DIntersect(const Pt3D* points, Pt3D* out, double* params, int16_t mode,
                       int16_t unbounded);

// Reorders loose segments (point pairs 2m, 2m+1) in place into a chain, drawing each placed
// segment (DrawOut()).
int16_t ChainSegments(Pt3D* points, int32_t n);

// 1 when p lies inside the closed outline of n points seen along the normal (null: p and the
// outline in the current view's coordinates).
int16_t PointInPolygon3D(Pt3D p, const Pt3D* normal, const Pt3D* points, int32_t n);

// The closed rectangle c1, (c2.x, c1.y), c2, (c1.x, c2.y), c1 in view coordinates.
int16_t ViewRectangleFromCorners(const Pt3D* c1, const Pt3D* c2, Pt3D* out);
