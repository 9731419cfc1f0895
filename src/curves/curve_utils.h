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

// The plane normal (and origin when asked) of a planar curve: 1 when the curve's own plane was
// used, 2 when the current work plane's normal was taken instead. Never 0.
int16_t GetCurvePlane(EntData* curve, Pt3D* normal, Pt3D* origin);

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
// (the list's normal through the middle of its last curve); with highlight each curve that
// fails is drawn highlighted.
int16_t AreCurvesCoplanar(qenList* curves, int16_t highlight);
// 1 when two curves of the list overlap: at the first pair without draw; with draw every curve
// found overlapping an earlier one is drawn highlighted.
int16_t HighlightOverlappingCurves(qenList* curves, int16_t draw);
// The nearest points of two curves (or a curve and a point entity) and their distance: a
// crossing gives distance 0; then the kernel's minimum distance when its points check out;
// else the best of 300 samples along a. Entities that are neither leave the origin and -11.
void CurveCurveMinDistance(EntData* a, EntData* b, Pt3D* pa, Pt3D* pb, double* distance);
