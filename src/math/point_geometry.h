// Free geometric routines on points and vectors: distances, interpolation, the nearest point
// of a point array, normals, collinearity and turn tests, projections onto lines and planes,
// line-plane and segment-segment intersections, and angles between directions. What depends
// on the current view or work plane is in views/view_geometry.h.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

// ---- vector arithmetic and distances ----------------------------------------------------------
double Pt3DDistance(const Pt3D* a, const Pt3D* b);  // exactly 0 below 1e-7
double Pt3DDistance(const Pt3D& a, const Pt3D& b);
double Pt3DGetDistance(const Pt3D* a, const Pt3D* b, double* out);  // also stored through out
void Pt3DDistanceSquared(const Pt3D* a, const Pt3D* b, double* out);
void Pt3DLengthSquared(const Pt3D* v, double* out);
void DPt3DLengthSquared(const DPt3D* v, float* out);
// 1 when every coordinate differs by less than 1e-6.
int16_t Pt3DIsEqual(const Pt3D* a, const Pt3D* b);
int16_t Pt3DIsEqual(const Pt3D& a, const Pt3D& b);
void Pt3DLerp(double t, const Pt3D* a, const Pt3D* b, Pt3D* out);
Pt3D PositionLerp(double t, const Pt3D* a, const Pt3D* b);
Pt3D PositionLerp(double t, const Pt3D& a, const Pt3D& b);
void Pt3DLinearCombination(double a, const Pt3D* u, double b, const Pt3D* v, Pt3D* out);
void Pt3DAddScaled(double s, const Pt3D* v, const Pt3D* p, Pt3D* out);  // out = p + s v
void Pt3DScaled(double s, const Pt3D* v, Pt3D* out);
Pt3D Pt3DCrossProduct(double ax, double ay, double az, double bx, double by, double bz);

// ---- point arrays -----------------------------------------------------------------------------
// Copies the array point nearest to p into out (the first of equals); an empty array leaves
// out unchanged. out may be an element of the array.
void FindNearestPoint(const Pt3D* p, const Pt3D* points, int32_t n, Pt3D* out);

// ---- three- and four-point tests and normals ----------------------------------------------------
int16_t ArePointsCollinear(const Pt3D* a, const Pt3D* b, const Pt3D* c);
int16_t DPt3DArePointsCollinear(const DPt3D* a, const DPt3D* b, const DPt3D* c);
// Unit vector of (p1 - p0) x (p2 - p0); zero when degenerate. Returns out.
Pt3D* NormalOfThreePoints(Pt3D* out, const Pt3D* p0, const Pt3D* p1, const Pt3D* p2);
DPt3D* DPt3DTriangleNormal(DPt3D* out, const DPt3D* p0, const DPt3D* p1, const DPt3D* p2);
Pt3D* NormalOfQuad(Pt3D* out, const Pt3D* p0, const Pt3D* p1, const Pt3D* p2, const Pt3D* p3);
// +1, -1 or 0: the sense of the turn from a to c about b in a coordinate plane (mode 1 y-z,
// 2 x-z, 3 x-y, 0 chosen from the points).
int16_t TurnSign3D(const Pt3D* a, const Pt3D* b, const Pt3D* c, int16_t mode);
// 1, 2 or 3: the coordinate of largest magnitude, ties to the later one.
int16_t DominantAxis(double x, double y, double z);
// A vector perpendicular to (a, b, c), not normalised.
Pt3D PerpendicularVector(double a, double b, double c);

// ---- lines and planes ---------------------------------------------------------------------------
// Parameter of the foot of p on the line a-b (0 at a, 1 at b, not clamped); out = the foot.
double ProjectPointOnLine(const Pt3D* p, const Pt3D* a, const Pt3D* b, Pt3D* out);
float DPt3DProjectPointOnLine(const DPt3D* p, const DPt3D* a, const DPt3D* b, DPt3D* out);
double ProjectVectorOnAxis(const Pt3D* v, const Pt3D* w, Pt3D* out);
double PointPlaneDistance(const Pt3D* p, const Pt3D* n, const Pt3D* planePoint);
double PointPlaneDistance3P(const Pt3D* p, const Pt3D* q0, const Pt3D* q1, const Pt3D* q2);
Pt3D* ProjectPointToPlane(Pt3D* out, const Pt3D* p, const Pt3D* n, const Pt3D* planePoint);
Pt3D* LinePlaneIntersection(Pt3D* out, const Pt3D* linePoint, const Pt3D* direction,
                            const Pt3D* n, const Pt3D* planePoint);
// 1 when the segment a-b crosses the plane (out = the crossing); 0 leaves out alone.
int16_t SegmentPlaneCrossing(const Pt3D* a, const Pt3D* b, const Pt3D* planePoint, const Pt3D* n,
                             Pt3D* out);
// Segments P0-P1 and P2-P3 (four points) seen in a coordinate plane; out = the meeting point
// (P0 after a failure); params, when given, receives the parameters on both segments. Mode: 0
// chosen from the points, 1 y-z, 2 x-z, 3 x-y; any other mode meets nothing. Unbounded: the
// lines through the segments. Seg3DIntersect (views/view_geometry.h) adds the current view.
bool Seg3DIntersectInPlane(const Pt3D* points, Pt3D* out, double* params, int16_t mode,
                           bool unbounded);

// ---- angles and directions ------------------------------------------------------------------------
// In [0, 360): the turn about the axis that takes the direction of p - c onto that of q - c.
double AngleAroundAxis(const Pt3D* p, const Pt3D* c, const Pt3D* q, const Pt3D* axis);
double AngleBetweenVectors(Pt3D u, Pt3D v);
double DominantPlaneAngle(Pt3D v);
// The direction angle in degrees of v in the coordinate plane of its two largest components
// (the same angle as DominantPlaneAngle).
inline double Pt3DDirectionAngle(const Pt3D& v) { return DominantPlaneAngle(v); }
void DirectionToAngles(Pt3D v, double* azimuth, double* elevation);
Pt3D AnglesToDirection(double azimuth, double elevation);
