// Curves turned into other curves: projections keeping the source's kind, simplification,
// merging of neighbours and fairing of control polygons.
#include "curves/curve_convert.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "curves/circles/circle_curve_intersect.h"
#include "curves/curve_class.h"
#include "curves/splines/curve_fit.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
#include "curves/splines/spline_class.h"
#include "curves/splines/spline_fit.h"
#include "math/dpt3d.h"
#include "math/point_geometry.h"
#include "views/view_class.h"

namespace {

// A null entry or an entity that is not a curve gives null, which the callers skip.
CurveClass* CurveOf(qenList* list, int32_t i) {
    return dynamic_cast<CurveClass*>(static_cast<EntData*>(list->GetItem(i)));
}

// The start point of a curve or point entity.
bool StartPoint(CurveClass* curve, Pt3D* p) {
    if (curve->IsType(QEN_POINT)) {
        if (curve->GetNumPts() < 1 || curve->Pts == nullptr)
            return false;
        *p = curve->Pts[0];
        return true;
    }
    return curve->Evaluate(1, 0.0, p, nullptr) != 0;
}

// The projection refitted to the kind of its source, or null when it stays as it came.
BSplClass* RefitToSourceKind(CurveClass* source, CurveClass* projection) {
    // Zero means no refit. A B-spline source asks for its own subtype unless the projection is
    // already a B-spline of that subtype: a source of subtype 2 whose projection came out as
    // subtype 3 is refitted to 2.
    int16_t subtype = 0;
    auto* projectedSpline = dynamic_cast<BSplClass*>(projection);
    if (source->IsType(QEN_BSPLINE)) {
        const int16_t k = source->Header.subtype;
        if (k >= 1 && k <= 4 && !(projectedSpline != nullptr && projection->IsSubType(k)))
            subtype = k;
    } else if (source->IsType(QEN_ACURVE) && source->IsSubType(20)) {
        // For this source a projection of subtype 20, or a B-spline of subtype 3, is accepted as
        // it is. Other results of these two classes are refitted to subtype 3, and a projection of
        // neither class is left alone.
        const bool otherACurve = projection->IsType(QEN_ACURVE) && !projection->IsSubType(20);
        const bool otherSpline = projectedSpline != nullptr && !projection->IsSubType(3);
        if (otherACurve || otherSpline)
            subtype = 3;
    }
    if (subtype == 0)
        return nullptr;
    // Subtypes 2 and 3 take all but the last two points (the slope points of a through-point
    // projection); two points or fewer give nothing to refit.
    if (projection->NumDefPts <= 2 || projection->Pts == nullptr)
        return nullptr;
    return RefitAsBSpline(projection, subtype);
}

}  // namespace

int16_t ProjectCurvesToPlane(qenList* curves, qenList* out, Pt3D planePoint, Pt3D planeNormal,
                             int16_t flag) {
    if (curves == nullptr || out == nullptr)
        return 1;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        CurveClass* source = CurveOf(curves, i);
        if (source == nullptr)
            continue;
        Pt3D start;
        // The normal is this function's own copy, so a flip carries over to later entities but not
        // to the caller. With normal (0,0,1), a start 2 above the plane flips it to (0,0,-1); a
        // later start 3 below then measures as positive and flips it back.
        if (StartPoint(source, &start) && PointPlaneDistance(&start, &planeNormal, &planePoint) > 0.0)
            planeNormal.Negate();
        std::unique_ptr<CurveClass> projection(source->ProjectToPlane(planePoint, planeNormal, flag));
        if (!projection)
            continue;
        // A null refit keeps the projection. Otherwise reset frees the old projection, and the
        // edge id and attributes are set only afterwards so that they land on the entity that
        // survives.
        if (BSplClass* refit = RefitToSourceKind(source, projection.get()))
            projection.reset(refit);
        projection->SetEdgeId(source->GetEdgeId());
        EntData::CopyAttributes(source, projection.get());
        // Ownership passes to the list only when Append reports success; otherwise the unique_ptr
        // frees the projection.
        if (out->Append(projection.get()))
            projection.release();
    }
    return 1;
}

int16_t SimplifyCurve(CurveClass* curve, EntData** out, double tolerance) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (curve == nullptr || curve->IsType(QEN_LINE))
        return 0;
    // The circle is tried first and is the only test given the tolerance. The line is built from
    // the ends at parameters 0 and 1, and if either cannot be evaluated the result is 0.
    EntData* made = CurveAsCircle(curve, tolerance);
    if (made == nullptr && IsStraightCurve(curve)) {
        Pt3D a, b;
        if (curve->Evaluate(1, 0.0, &a, nullptr) && curve->Evaluate(1, 1.0, &b, nullptr))
            made = new LineClass(a, b);
    }
    if (made == nullptr)
        return 0;
    EntData::CopyAttributes(curve, made);
    *out = made;
    return 1;
}

int16_t MergeCurveList(qenList* in, qenList* out) {
    if (in == nullptr || out == nullptr)
        return 1;
    if (out != in)
        out->Assign(*in);
    bool merged = true;
    // After a join the scan starts again at the first pair, since the new curve may now fit a
    // neighbour: A, B, C becomes AB, C and then ABC. Each join shortens the list by one, so the
    // loop ends.
    while (merged) {
        merged = false;
        for (int32_t i = 0; i + 1 < out->GetCount() && !merged; ++i) {
            CurveClass* a = CurveOf(out, i);
            CurveClass* b = CurveOf(out, i + 1);
            if (a == nullptr || b == nullptr || a->IsType(QEN_POINT) || b->IsType(QEN_POINT))
                continue;
            Pt3D end, start, endTan, startTan;
            // The tests are written as negated "less" and "greater" so that a NaN distance or dot
            // product rejects the pair. Both tangents are normalized first, which makes the dot
            // product the cosine of the angle between them; 0.999 allows roughly 2.5 degrees.
            if (!a->Evaluate(2, 1.0, &end, &endTan) || !b->Evaluate(2, 0.0, &start, &startTan) ||
                !(Pt3DDistance(end, start) < kMergeEndTol) || !endTan.Normalize() ||
                !startTan.Normalize() || !(Dot(endTan, startTan) > kMergeTangentCos))
                continue;
            CurveClass* joined = nullptr;
            if (!JoinCurvesToACurve(a, b, kMergeJoinTol, &joined, 0) || joined == nullptr)
                continue;
            // The list is updated before the deletes, so out holds no pointer to a freed curve in
            // between.
            out->SetAt(i, joined);
            out->RemoveAt(i + 1);
            delete a;
            delete b;
            merged = true;
        }
    }
    return 1;
}

CurveClass* FitSplineForExport(CurveClass* curve) {
    if (curve == nullptr || gCurrentView == nullptr)
        return nullptr;
    // The projection is temporary and is freed on every way out; the spline passes to the caller,
    // who owns it.
    std::unique_ptr<CurveClass> projected(
        curve->ProjectToPlane(gCurrentView->refPt, gCurrentView->ViewDirection(), 0));
    if (!projected)
        return nullptr;
    SplineClass* spline = nullptr;
    if (!SplineFitSampled(projected.get(), &spline))
        return nullptr;
    return spline;
}

int32_t LinePointsForWire(EntData* entity, int32_t* count, std::vector<Pt3D>* points) {
    int32_t local = 0;
    // A null count is redirected to a local, so the code below can write through the pointer
    // without testing it again.
    count = count != nullptr ? count : &local;
    *count = 0;
    if (entity == nullptr || points == nullptr)
        return 0;
    // Clearing drops the points of an earlier call. The early return above comes first, so a null
    // entity leaves the vector as it was.
    points->clear();
    if (entity->IsType(QEN_LINE)) {
        if (entity->Pts != nullptr && entity->GetNumPts() > 0)
            points->assign(entity->Pts, entity->Pts + entity->GetNumPts());
    } else if (entity->DPts != nullptr && entity->NumDPts > 0) {
        // Any entity other than a line that has display points is read here, not only a polygon.
        for (int32_t i = 0; i < entity->NumDPts; ++i)
            points->push_back(Pt3D(entity->DPts[i].x, entity->DPts[i].y, entity->DPts[i].z));
    } else if (entity->IsType(QEN_POLYGON) && entity->Pts != nullptr) {
        // A polygon not displayed yet: its vertices.
        points->assign(entity->Pts, entity->Pts + entity->GetNumPts());
    }
    *count = static_cast<int32_t>(points->size());
    return *count;
}

// The running total belongs to the caller and carries over between calls, so the allowance limits
// the summed path length, not the distance from the starting position.
void MovePointToward(Pt3D* point, const Pt3D& target, double* total, double allowance) {
    if (point == nullptr || total == nullptr || *total >= allowance)
        return;
    const double d = Pt3DDistance(*point, target);
    if (*total + d < allowance) {
        *point = target;
        *total += d;
        return;
    }
    // Only part of the way is left. With allowance 1.0, total 0.7 and distance 0.6, left is 0.3
    // and the point moves half way. The total is then set to the allowance, which blocks later
    // moves. A NaN distance also lands here, and the d > 0 test keeps it out of the point.
    const double left = allowance - *total;
    if (d > 0.0)
        *point = *point + (target - *point) * (left / d);
    *total = allowance;
}

void FairPass(std::vector<Pt3D>& p, std::vector<double>& totals, double allowance) {
    const size_t n = p.size();
    if (n < 3 || totals.size() < n)
        return;
    // The mean of the two third-way points equals the centroid of the three inputs: for 0, 3, 9
    // they are 1 and 7, and their mean 4 is (0 + 3 + 9) / 3.
    auto centroidTarget = [](const Pt3D& end, const Pt3D& self, const Pt3D& next) {
        const Pt3D a = end + (self - end) * (1.0 / 3.0);
        const Pt3D b = next + (self - next) * (1.0 / 3.0);
        return (a + b) * 0.5;
    };
    MovePointToward(&p[1], centroidTarget(p[0], p[1], p[2]), &totals[1], allowance);
    // With three points p[n - 2] is p[1], which has already moved in this pass.
    if (n > 3)
        MovePointToward(&p[n - 2], centroidTarget(p[n - 1], p[n - 2], p[n - 3]), &totals[n - 2],
                        allowance);
    // Each side is extended a third of its segment beyond the near neighbour, and the target lies
    // midway. For neighbours 0, 3 and 9, 12 the extensions reach 4 and 8, so the target is 6.
    // Points are updated in place, so p[i - 1] already has its new position.
    for (size_t i = 2; i + 2 < n; ++i) {
        const Pt3D from = p[i - 2] + (p[i - 1] - p[i - 2]) * (4.0 / 3.0);
        const Pt3D back = p[i + 2] + (p[i + 1] - p[i + 2]) * (4.0 / 3.0);
        MovePointToward(&p[i], (from + back) * 0.5, &totals[i], allowance);
    }
}

int16_t ControlPolygonCrossesCurve(CurveClass* curve, const std::vector<Pt3D>& points) {
    if (curve == nullptr)
        return 0;
    std::vector<Pt3D> hits(kCurveIntersectCapacity);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // A segment of zero length has no direction to intersect along, so repeated control points
        // are passed over.
        if (Pt3DDistance(points[i], points[i + 1]) <= 0.0)
            continue;
        LineClass segment(points[i], points[i + 1]);
        segment.Changed();
        int32_t count = 0;
        IntersectCurveCurve(&segment, curve, 0, hits.data(), &count);
        // The count is limited to the buffer size before hits is read. Hits near either end of the
        // segment are ignored, so a polygon that merely touches the curve at a control point does
        // not count as crossing.
        for (int32_t k = 0; k < std::min(count, kCurveIntersectCapacity); ++k)
            if (Pt3DDistance(hits[k], points[i]) > kPolygonCrossingTol &&
                Pt3DDistance(hits[k], points[i + 1]) > kPolygonCrossingTol)
                return 1;
    }
    return 0;
}

int16_t FairControlPolygon(CurveClass* curve, double allowance) {
    auto* spline = dynamic_cast<BSplClass*>(curve);
    auto* nurbs = dynamic_cast<ACurveClass*>(curve);
    std::vector<Pt3D> points;
    // The points are copied out, faired in the vector and written back after each pass. Their
    // number never changes, which is what lets the copies below fill the existing arrays exactly.
    if (spline != nullptr && spline->IsSubType(3) && spline->NumDefPts > 0 && spline->Pts)
        points.assign(spline->Pts, spline->Pts + spline->NumDefPts);
    else if (nurbs != nullptr && nurbs->IsSubType(20) && nurbs->Nurbs != nullptr &&
             nurbs->Nurbs->numCtrlPts > 0)
        points.assign(nurbs->Nurbs->ctrlPts, nurbs->Nurbs->ctrlPts + nurbs->Nurbs->numCtrlPts);
    else
        return 0;
    // Written as a negation so that a NaN allowance also returns here, with the curve untouched.
    if (!(allowance > 0.0))
        return 1;  // nothing may move
    // The totals live outside the loop, so the allowance covers all passes together; resetting
    // them per pass would let a point drift up to kFairPasses times as far.
    std::vector<double> totals(points.size(), 0.0);
    for (int32_t pass = 0; pass < kFairPasses; ++pass) {
        FairPass(points, totals, allowance);
        const int32_t n = static_cast<int32_t>(points.size());
        if (spline != nullptr) {
            std::copy(points.begin(), points.end(), spline->Pts);
        } else {
            // For a NURBS curve the points go both into the control array and through AssignPts,
            // while a B-spline needs only its own array.
            std::copy(points.begin(), points.end(), nurbs->Nurbs->ctrlPts);
            nurbs->AssignPts(points.data(), n);
        }
        // The curve is told of its new points before the crossing test, which has to see the shape
        // they give. The test follows the pass, so one pass runs even if the polygon did not cross
        // the curve to begin with.
        curve->Changed();
        if (!ControlPolygonCrossesCurve(curve, points))
            break;
    }
    return 1;
}
