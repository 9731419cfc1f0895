// Plane, polygon and point-set geometry: box corners, plane normals, point-array clean-up,
// tangent points, triangle tests, signed outline areas. Planes of entities are in
// curves/curve_plane.h; what depends on the current view in views/view_geometry.h.
#pragma once

#include <cstdint>

#include "math/matrix3d.h"
#include "math/pt3d.h"

// The rotation that turns the direction n onto +Z. A direction opposite to +Z is turned by a
// half turn about X: a mirror would keep x and y and so reverse the sense of every outline.
Matrix3D RotationToZ(const Pt3D& n);

// 1 when every coordinate of the float point and the double point differs by less than 1e-4.
int16_t DPt3DNearPt3D(const DPt3D* a, const Pt3D* b);

// Minimum and maximum of eight points; 0 when a pointer is null.
int16_t BoxCornersBounds(const Pt3D* corners, Pt3D* min, Pt3D* max);
// The eight corners of the box with opposite corners c0 and c1 in the fixed corner order;
// 0 when out is null.
int16_t Pt3DBoxCorners(const Pt3D* c0, const Pt3D* c1, Pt3D* out);

// Unit normal following the turn at the first non-degenerate corner of the point sequence
// (the closing edge is not used); 0 for fewer than three points or no two non-parallel edges.
int16_t PointsPlaneNormal(const Pt3D* points, int32_t n, Pt3D* normal);

// Removes in place every point that coincides (1e-6) with the last point kept; *kept receives
// the number left. 0 for n < 1 or no work memory.
int16_t Pt3DArray_RemoveDuplicates(Pt3D* points, int32_t n, int32_t* kept);
// Removes polyline vertices in place while the result stays within tol of the input; the
// first and last points stay.
int16_t Pt3DArray_Simplify(double tol, Pt3D* points, int32_t n, int32_t* newCount);
// One pass of Pt3DArray_Simplify, measured against the input polyline `original`.
int16_t Pt3DArray_SimplifyPass(double tol, Pt3D* points, int32_t* count, const Pt3D* original,
                               int32_t originalCount);
// 1 when p lies within tol of a segment of the polyline (foot inside the segment).
int16_t PointNearPolyline(const Pt3D* points, int32_t n, const Pt3D* p, double tol);

// The two points of a circle whose tangents pass through p; 0 when p lies inside the circle or
// too near its centre.
int16_t CircleTangentPoints(const Pt3D* normal, const Pt3D* centre, double radius, Pt3D p,
                            Pt3D* out);

// Half the length of (P0 - P1) x (P2 - P1); never negative.
double TriangleArea(const Pt3D* tri);
// Signed 2D area on x and y; positive when P0, P1, P2 run clockwise seen from +Z.
double TriangleSignedArea2D(const Pt3D* tri);
// 0 outside, 1 inside, 2 on an edge.
int16_t PointInTriangle3D(const Pt3D* p, const Pt3D* tri);
int16_t PointInTriangleXY(const Pt3D* p, const Pt3D* tri);

// Signed area of a closed outline about the normal (null: from the points): negative when it
// runs counter-clockwise seen from the normal's tip. 0 when no normal can be found.
double PolygonSignedArea(const Pt3D* points, const Pt3D* normal, int32_t n);

// The point at the distance from start in the plane's X axis turned by the angle (degrees)
// about the plane's normal through start (counter-clockwise seen from the normal's side). A
// distance of 0 keeps the distance between start and the end given in *end. Nothing for a
// null end or a zero axis or normal.
void PointAtAngleInPlane(const Pt3D& start, Pt3D* end, double distance, double angle,
                         const Pt3D& xAxis, const Pt3D& normal);
