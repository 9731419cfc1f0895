// Curves turned into other curves: projections of a list onto a plane keeping each source's
// kind, the replacement of a curve by a line or circle when it is one, the merging of
// tangent-continuous neighbours into one curve, and the fairing of a control polygon.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

class CurveClass;
class EntData;
class qenList;

// Neighbours whose ends are closer than this and whose unit tangents there have a dot product
// above kMergeTangentCos are merged into one curve.
inline constexpr double kMergeEndTol = 0.0001;
inline constexpr double kMergeTangentCos = 0.999;
inline constexpr double kMergeJoinTol = 0.001;
// The most fairing passes of one call.
inline constexpr int32_t kFairPasses = 11;
// A control polygon segment meets the curve away from its ends when the meeting point lies
// farther than this from both ends.
inline constexpr double kPolygonCrossingTol = 0.001;

// Each curve or point entity of the list projected onto the plane (the normal turned round for
// this and the following entities when an entity starts on its positive side), refitted to the
// kind of its source where a B-spline or NURBS curve came out as another kind (a projection
// that a refit cannot take, or whose refit fails, is kept as it came), with the source's edge
// id and display attributes, appended to out (new entities, not in the document). 1.
int16_t ProjectCurvesToPlane(qenList* curves, qenList* out, Pt3D planePoint, Pt3D planeNormal,
                             int16_t flag);
// A circle or arc matching the curve within the tolerance, else a line for a straight curve,
// with the curve's display attributes: 1 with the new entity in *out (not in the document).
// A line is left alone: 0 with *out null.
int16_t SimplifyCurve(CurveClass* curve, EntData** out, double tolerance);
// Copies the list into out, then joins neighbours that meet end to start with matching
// tangents (JoinCurvesToACurve) until no pass joins anything; the curves joined are deleted
// (the list must hold curves that nothing else owns). 1.
int16_t MergeCurveList(qenList* in, qenList* out);

// The curve projected onto the current view's plane and fitted with a spline (SplineFitSampled):
// a new spline (not in the document), or null without a current view or a fit.
CurveClass* FitSplineForExport(CurveClass* curve);
// The points of a kernel wire for a line (its definition points) or a polygon (its display
// points) into *points (owned by the caller); the count, also in *count (0 without points).
int32_t LinePointsForWire(EntData* entity, int32_t* count, std::vector<Pt3D>* points);

// One fairing pass over the points: the ends stay; the second and the last but one move toward
// the centroid of themselves and their neighbours, every other point toward the middle of its
// neighbours' extrapolations, in order and in place; no point's total movement (totals, one
// per point) passes the allowance. Fewer than three points: nothing moves.
void FairPass(std::vector<Pt3D>& points, std::vector<double>& totals, double allowance);
// Moves the point toward the target, no further than what is left of the allowance.
void MovePointToward(Pt3D* point, const Pt3D& target, double* total, double allowance);
// 1 when a segment of the polygon meets the curve farther than kPolygonCrossingTol from both
// of its ends.
int16_t ControlPolygonCrossesCurve(CurveClass* curve, const std::vector<Pt3D>& points);
// Fairs the control polygon of a control-point B-spline or a NURBS curve until it no longer
// crosses the curve or 11 passes ran; the ends stay and no point moves more than the allowance
// in total. 1 when the curve was faired, 0 when it has no control points.
int16_t FairControlPolygon(CurveClass* curve, double allowance);
