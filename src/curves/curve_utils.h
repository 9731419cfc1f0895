// Curve utilities: the plane of a curve, the circle through three points, whether curves are
// straight, planar, coplanar or overlap, and how close two curves come.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class qenList;

// Points of a list farther than this from the common plane make it not coplanar.
inline constexpr double kCoplanarTol = 0.0005;
// A curve with a sample farther than this from its own plane is not planar.
inline constexpr double kPlanarCurveTol = 0.001;
// Unit tangents with a smaller dot product make a curve not straight.
inline constexpr double kStraightCos = 0.999;

// Geometric tolerances of the pair tests: lines and planes, a point on a curve, shared ends,
// and the cosine of 0.01 radian under which directions are parallel.
inline constexpr double kLineTol = 0.0001;
inline constexpr double kPointOnCurveTol = 1e-5;
inline constexpr double kSharedEndTol = 1e-6;
inline constexpr double kParallelCos = 0.99995000041666;
// Ends of a curve within this of a join point, as fractions of the curve.
inline constexpr double kJoinEndFraction = 0.0001;
// The points a plane may cut from a curve when the caller gives no capacity.
inline constexpr int16_t kSliceDefaultCapacity = 10;

// The plane normal (and origin when asked) of a curve, by kind: a point entity or a line of
// fewer than three points the work plane's normal (2); a line the normal of its first three
// points (or of all of them); a circle its normal (turned with ReverseNormals) and centre; an
// ellipse its normal and centre; a spline its plane normal; any other curve the plane of its
// tangents at the first of (0, 0.25), (0.1, 0.3), (0.3, 0.6), (0.2, 0.9) that gives one, else the
// work plane's normal through its point at 0.2 (2). 1 when the curve's own plane was used.
int16_t GetCurvePlane(EntData* curve, Pt3D* normal, Pt3D* origin);
// The unit normal of the curve's unit tangents at t1 and t2: 1, or 0 with the work plane's
// normal when they are parallel.
int16_t PlaneFromTangents(EntData* curve, double t1, double t2, Pt3D* normal);
// For a line or a straight curve: 1 with the unit direction from its start to its end and its
// point at 0.5 (outputs may be null). Otherwise 0, outputs untouched.
int16_t GetStraightCurveAxis(EntData* curve, Pt3D* direction, Pt3D* middle);
// The distance between two infinite lines (point p along u, point q along v); parallel or
// degenerate lines give the distance of p from the other line.
double LineLineDistance(const Pt3D& u, const Pt3D& p, const Pt3D& v, const Pt3D& q);
// The distance of p from the line through q along v (|p - q| for a degenerate v).
double PointLineDistance(const Pt3D& p, const Pt3D& q, const Pt3D& v);
// 1 when the line (direction through point) lies in the plane (unit normal through planePoint).
int16_t LineInPlane(const Pt3D& direction, const Pt3D& point, const Pt3D& normal,
                    const Pt3D& planePoint);
// 1 when both curves are planar and lie in one plane.
int16_t AreTwoCurvesCoplanar(EntData* a, EntData* b);
// 1 when b lies on a: same type and line pattern, not the same entity, its points at 0, 0.25,
// 0.5 and 0.75 within 1e-5 of a.
int16_t CurvesCoincide(EntData* a, EntData* b);
// 1 when a curve of the list coincides with the curve.
int16_t ListHasCoincidentCurve(qenList* curves, EntData* curve);
// The unmarked curve of the list that stands for the entity: one it lies on among those
// without an edge id (when it has none), else the first with its edge id. Null when none.
EntData* FindMatchingCurve(EntData* entity, qenList* curves);
// 1 when one of a's ends lies within 1e-6 of one of b's ends.
int16_t CurvesShareEnd(EntData* a, EntData* b);
// The curve and, in turn, the next connected curve (FindNextConnectedCurve) appended to the
// list. 1.
int16_t CollectConnectedCurves(EntData* curve, qenList* list);
// The first curve of the document (document order) that is displayable, in the drawing view
// being edited, not the curve, not in the list and sharing an end with the curve; null when none.
EntData* FindNextConnectedCurve(EntData* curve, qenList* list);
// Where a and b join: an end of each within the tolerance (the nearest to the pick when given,
// else the closest pair), else an end of one on the other's body near an end of a. 1 with a's
// fraction and the point.
int16_t CurveEndJoin(EntData* a, EntData* b, const Pt3D* pick, double* t, Pt3D* point,
                     double tolerance);
// The points where the plane cuts the curve: *count goes in as the capacity negated (0: 10
// points) and comes back as the number found. 1 when the plane cuts the curve.
int16_t SliceCurveWithPlane(EntData* curve, const Pt3D& planePoint, const Pt3D& planeNormal,
                            Pt3D* out, int16_t* count);
// The plane through a's start across its start tangent cuts b; when the cut nearest a's start
// lies in b's first half the result is 1 and b is reversed unless keep is set.
int16_t NearestPlaneCrossing(EntData* a, EntData* b, int16_t keep);

// Centre and radius of the circle through a, b and c in the plane of the normal; 0 (outputs
// untouched) when the points are collinear.
int16_t CircleThrough3Points(Pt3D normal, Pt3D a, Pt3D b, Pt3D c, Pt3D* centre, double* radius);

// 1 when the unit tangents at i/9, i = 0 .. 9, all lie within kStraightCos of the start tangent.
int16_t IsStraightCurve(EntData* curve);
// 1 for lines, circles, conics and ellipses, straight curves, and curves whose points at i/9
// lie within kPlanarCurveTol of the plane of their normal through the start.
int16_t IsCurvePlanar(EntData* curve);
// Draws the curve once with its line-style scale doubled (the scale is put back).
void HighlightCurve(EntData* curve);
// Whether a stretch of one curve lies on the other (their screen rectangles must meet when both
// have extents).
int16_t CurvesOverlap(EntData* a, EntData* b);
// 1 when every curve of the list is planar and all lie within kCoplanarTol of the common plane
// (the list's normal through the middle of its last curve); a polygon of the list lies in its
// own plane, which must be that one. With highlight each entity that fails is drawn
// highlighted.
int16_t AreCurvesCoplanar(qenList* curves, int16_t highlight);
// 1 when two curves of the list overlap: at the first pair without draw; with draw every curve
// found overlapping an earlier one is drawn highlighted.
int16_t HighlightOverlappingCurves(qenList* curves, int16_t draw);
// The nearest points of two curves (or a curve and a point entity) and their distance: a
// crossing gives distance 0; then the kernel's minimum distance when its points check out;
// else the best of 300 samples along a. Entities that are neither leave the origin and -11.
void CurveCurveMinDistance(EntData* a, EntData* b, Pt3D* pa, Pt3D* pb, double* distance);
