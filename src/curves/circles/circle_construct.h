// Construction of circles and arcs from centres and points, by method, tangent to curves and as
// fillets, the analytic intersections of circles, and the fitting of a circle to a curve. Every
// circle made here belongs to the caller and is not added to the document.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class CircleClass;
class CurveClass;

// A full circle (subtype 2) about pts[0] through pts[1] in the plane of the current work plane
// ((0,0,1) without one); null only when it cannot be created.
CircleClass* MakeCircleCenterPoint(const Pt3D pts[2]);
// An arc (subtype 5) about pts[0] starting at pts[1], sweeping `sweep` degrees about the part
// of n perpendicular to x; quality is the display quality. Null when it fails to regenerate or
// the axes give no plane.
CircleClass* MakeArcCenterStart(const Pt3D pts[2], const Pt3D& n, const Pt3D& x, double sweep,
                                uint8_t quality);
// The centre of the circle through a and b whose tangent at a is t; 1, or 0 (out untouched) when
// t is parallel to b - a or a vector has no length.
int16_t TangentArcCenter(const Pt3D& a, const Pt3D& b, const Pt3D& t, Pt3D* out);
// The circle through three points: method 1 a full circle (subtype 3), 2 an arc (subtype 8),
// 5 a centre-and-point circle; into `reuse` when given. Null (reuse untouched) for collinear
// points. normal, when given, fixes the plane.
CircleClass* MakeCircleByMethod(const Pt3D pts[3], int16_t method, CircleClass* reuse,
                                const Pt3D* normal);
// The circle tangent to three curves near the picks (moved onto the curves); arc selects an
// arc through the tangent points (subtype 4) instead of a full circle (subtype 3).
// Without convergence (or picks on one line) the kernel's tangent circle near the picks is taken,
// with the same subtypes and the picks moved to its touching points. Null when there is none.
CurveClass* MakeCircleTangent3Curves(CurveClass* const curves[3], Pt3D picks[3], int16_t arc);
// The fillet: a circle or arc of radius d tangent to both curves, on the side of the pick.
CircleClass* MakeTangentArc(double d, CurveClass* const curves[2], const Pt3D& pick, int16_t arc);
// Every circle of radius d tangent to both curves into out (at most capacity); *count receives
// how many. Nothing (count untouched) when the curves give no plane.
void MakeCirclesTangent2Curves(double d, CurveClass* const curves[2], const Pt3D& pick,
                               CircleClass** out, int32_t capacity, int32_t* count);
// A circle or arc through pts[1] and pts[2] touching the curve (pts[0] guides the first guess).
CircleClass* MakeCircleTangentCurve2Points(CurveClass* curve, const Pt3D pts[3], int16_t arc);
// A circle or arc touching a near pick pts[0] and b near pick pts[2], through pts[1].
CircleClass* MakeCircleTangent2CurvesPoint(CurveClass* a, CurveClass* b, const Pt3D pts[3],
                                           int16_t arc);
// The foot of c on the curve; on a circle, the opposite point when it lies on the arc and nearer
// to the pick. 1, or 0 when the curve gives no foot.
int16_t CurveFootToward(CurveClass* curve, const Pt3D& c, const Pt3D& pick, Pt3D* out);
// Whether the circle's first and last definition points are the feet of its centre on a and b.
bool IsTangentCircle(CircleClass* circle, CurveClass* a, CurveClass* b);
// Coplanar circles: 1 with count (0 to 2) points on both arcs, 0 none (concentric or apart),
// -1 the planes are not parallel.
int16_t IntersectCircleCircle(CircleClass* a, CircleClass* b, int16_t* count, Pt3D out[2]);
// The circle against the segment seg[0]-seg[1] (lineFlag: the infinite line, both points
// reported); 1 when points were found.
int16_t IntersectCircleSegment(CircleClass* circle, const Pt3D seg[2], int16_t lineFlag,
                               int16_t* count, Pt3D out[2]);
// A circle (closed curve) or arc that matches the curve within tol at 50 samples, or null.
CircleClass* CurveAsCircle(CurveClass* curve, double tol);
// The direction snapped onto a coordinate axis when a component exceeds 0.99999 in size.
Pt3D SnapDirectionToAxis(const Pt3D& v);
