// Circle and arc construction: centre and point, centre and start, three points, tangent arcs and
// fillets, circles tangent to curves, circle-circle and circle-segment intersections, and the
// circle that matches a curve.
#include "curves/circles/circle_construct.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "base/numeric_helpers.h"
#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_curve_intersect.h"
#include "curves/curve_kernel.h"
#include "curves/curve_nearest_points.h"
#include "curves/curve_plane.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"
#include "workplane/cp_class.h"

namespace {

// The plane normal that three points give, or false when they are collinear.
bool ThreePointNormal(const Pt3D pts[3], Pt3D* n) {
    // Only the normal and the collinearity test are wanted here, so the centre and radius are
    // thrown away.
    Pt3D c;
    double r = 0.0;
    return CircleFrom3Points(pts, &c, &r, n) != 0;
}

// Owns the temporary offset curves, so that each way out of the function below frees them, the
// early return included.
struct EntityDeleter {
    void operator()(EntData* e) const { delete e; }
};
using OwnedEntity = std::unique_ptr<EntData, EntityDeleter>;

// The offsets of both curves at distance d on the pick's side, intersected into points.
int32_t IntersectOffsets(CurveClass* const curves[2], double value, double d0, double d1,
                         const Pt3D& n, const Pt3D& pick, Pt3D* points) {
    OwnedEntity o0(curves[0]->Offset(3, value, d0, n, pick));
    OwnedEntity o1(curves[1]->Offset(3, value, d1, n, pick));
    auto* c0 = dynamic_cast<CurveClass*>(o0.get());
    auto* c1 = dynamic_cast<CurveClass*>(o1.get());
    // -1 marks an offset that could not be made. Callers must treat it like zero points: one tests
    // for count <= 0, and the other loops up to the value, which then runs no pass.
    if (!c0 || !c1)
        return -1;
    // The size of points is not passed on, so a caller has to hand in room for
    // kCurveIntersectCapacity entries.
    int32_t count = 0;
    IntersectCurveCurve(c0, c1, 1, points, &count);
    return count;
}

// The normal of the plane both curves lie in; false when they share none (a normal is found
// from the first turn of their samples, so the samples of both are checked against it).
bool PlaneOfTwoCurves(CurveClass* const curves[2], Pt3D* n) {
    if (!curves || !curves[0] || !curves[1])
        return false;
    qenList list;
    list.Append(curves[0]);
    list.Append(curves[1]);
    if (CurveList_GetPlaneNormal(&list, n) == 0)
        return false;
    // Nine samples for each curve, at t = 0, 1/8 and so on up to 1. A sample that fails to
    // evaluate does not advance count, so its slot is taken by the next one and the array stays
    // dense.
    constexpr int kSamples = 8;
    Pt3D samples[2 * (kSamples + 1)];
    int count = 0;
    for (CurveClass* curve : {curves[0], curves[1]})
        for (int k = 0; k <= kSamples; ++k)
            if (curve->Evaluate(1, k / double(kSamples), &samples[count], nullptr))
                ++count;
    if (count == 0)
        return false;
    double extent = 0.0;
    for (int i = 1; i < count; ++i)
        extent = std::max(extent, Distance(samples[i], samples[0]));
    // The tolerance grows with the size of the geometry: samples spread over 999 units may stray
    // by 0.001 from the plane. The added 1 keeps it from shrinking to nothing for tiny curves.
    const double tolerance = 1e-6 * (1.0 + extent);
    // The dot product is the height of a sample above the plane through the first sample, so one
    // curve lying in a parallel plane is caught as well as one that leaves the plane.
    for (int i = 1; i < count; ++i)
        if (std::fabs(Dot(samples[i] - samples[0], *n)) > tolerance)
            return false;
    return true;
}

} // namespace

CircleClass* MakeCircleCenterPoint(const Pt3D pts[2]) {
    if (!pts)
        return nullptr;
    auto* circle = new (std::nothrow) CircleClass();
    if (!circle)
        return nullptr;
    // Two points do not fix a plane, so the normal comes from the work plane and is set before
    // Changed; without a work plane (0,0,1) stays.
    Pt3D n(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&n);
    circle->SetFrame(n);
    circle->SetSubType(2);
    circle->AssignPts(pts, 2);
    circle->SetAngle(360.0);
    circle->SetRadiusField(Pt3DDistance(&pts[0], &pts[1]));
    circle->Changed();
    return circle;
}

CircleClass* MakeArcCenterStart(const Pt3D pts[2], const Pt3D& n, const Pt3D& x, double sweep,
                                uint8_t quality) {
    if (!pts)
        return nullptr;
    Pt3D xAxis = x;
    Pt3D unitN = n;
    if (!xAxis.Normalize() || !unitN.Normalize())
        return nullptr;
    // For unit vectors this double cross product is n less its part along x. With x = (1,0,0) and
    // n = (0.6,0,0.8) the inner product is (0,0.8,0) and the outer one (0,0,0.8), which normalizes
    // to (0,0,1).
    Pt3D normal = Cross(xAxis, Cross(unitN, xAxis));
    if (!normal.Normalize())
        return nullptr;  // n along x: no plane
    auto* circle = new (std::nothrow) CircleClass();
    if (!circle)
        return nullptr;
    // The quality has to be in place before Changed, so that the first regeneration already uses
    // it.
    circle->Header.displayQuality = quality;
    circle->SetSubType(5);
    circle->AssignPts(pts, 2);
    // SetAngle drops values below 0.0001 in size, so for such a sweep the 360 degrees of the new
    // circle remain.
    circle->SetAngle(sweep);
    circle->SetRadiusField(Pt3DDistance(&pts[0], &pts[1]));
    // The axes are stored directly because SetFrame would pick an X axis of its own, and the one
    // given by the caller must be kept.
    circle->XAxis = xAxis;
    circle->Normal = normal;
    if (!circle->Changed()) {
        delete circle;
        return nullptr;
    }
    return circle;
}

int16_t TangentArcCenter(const Pt3D& a, const Pt3D& b, const Pt3D& t, Pt3D* out) {
    // The centre is the common point of three planes: through a square to t, through the middle of
    // a-b square to b - a, and through a containing both directions. With a = (0,0,0), b = (2,2,0)
    // and t = (1,0,0) these are x = 0, x + y = 2 and z = 0, so the centre is (0,2,0), 2 away from
    // both points.
    const Pt3D v = Pt3DSubtract(&b, &a);
    Pt3D m;
    Pt3DLerp(0.5, &a, &b, &m);
    const Pt3D w = Cross(t, v);
    // Each row holds a plane normal and, as fourth entry, minus its dot product with a point of
    // the plane, so the row reads normal . x + d = 0. For t parallel to v, w is zero and the
    // system has no single solution.
    double r0[4] = {t.x, t.y, t.z, -Dot(t, a)};
    double r1[4] = {v.x, v.y, v.z, -Dot(v, m)};
    double r2[4] = {w.x, w.y, w.z, -Dot(w, a)};
    double* rows[3] = {r0, r1, r2};
    double x[3] = {0, 0, 0};
    if (!SolveLinearSystem(3, rows, x))
        return 0;
    // An almost singular system can still yield infinities or NaN; they are refused before out is
    // written.
    if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2]))
        return 0;
    if (out)
        out->Set(x[0], x[1], x[2]);
    return 1;
}

CircleClass* MakeCircleByMethod(const Pt3D pts[3], int16_t method, CircleClass* reuse,
                                const Pt3D* normal) {
    if (!pts)
        return nullptr;
    if (method == 5) {
        CircleClass* circle = MakeCircleCenterPoint(pts);
        if (circle)
            circle->Changed();
        return circle;
    }
    Pt3D n;
    if (normal) {
        n = *normal;
    } else {
        // This order makes the three points run counterclockwise about n: (1,0,0), (0,1,0),
        // (-1,0,0) give (0,0,2), normalized to (0,0,1). An arc swept from the first point by a
        // positive angle depends on it.
        n = Cross(Pt3DSubtract(&pts[2], &pts[1]), Pt3DSubtract(&pts[0], &pts[1]));
        n.Normalize();
    }
    Pt3D centre;
    double radius = 0.0;
    // Solved before any circle is created or changed, which is what leaves reuse as it was on
    // failure.
    if (!CircleThrough3Points(n, pts[0], pts[1], pts[2], &centre, &radius))
        return nullptr;
    CircleClass* circle = reuse ? reuse : new (std::nothrow) CircleClass();
    if (!circle)
        return nullptr;
    // A method other than 1 and 2 keeps the sweep, the subtype and the definition points that the
    // circle already has; just the frame, centre and radius are set before Changed.
    double sweep = circle->GetAngle();
    if (method == 1) {
        sweep = 360.0;
        circle->AssignPts(pts, 3);
        circle->SetSubType(3);
    } else if (method == 2) {
        sweep = ArcSweepThrough3Points(pts[0], pts[1], pts[2], centre);
        circle->AssignPts(pts, 3);
        circle->SetSubType(8);
    }
    circle->SetFrame(n);
    circle->SetCenter(centre);
    circle->SetAngle(sweep);
    circle->SetRadiusField(radius);
    circle->Changed();
    return circle;
}

CurveClass* MakeCircleTangent3Curves(CurveClass* const curves[3], Pt3D picks[3], int16_t arc) {
    if (!curves || !picks || !curves[0] || !curves[1] || !curves[2])
        return nullptr;
    EntData* const asEntities[3] = {curves[0], curves[1], curves[2]};
    Pt3D centre, touch[3];
    // The iterative fit is tried first. Its touching points, not the picks, become the definition
    // points, while the plane is taken from the picks.
    if (CircleTangentToThreeCurves(asEntities, picks, &centre, touch)) {
        Pt3D n = Cross(Pt3DSubtract(&picks[0], &picks[1]), Pt3DSubtract(&picks[2], &picks[1]));
        n.Normalize();
        auto* circle = new (std::nothrow) CircleClass();
        if (!circle)
            return nullptr;
        circle->AssignPts(touch, 3);
        circle->SetSubType(arc ? 4 : 3);
        // SetAxesFrom reads entries 0 and 2 only; entry 1, the Y axis, is filled because the frame
        // function yields it too.
        Pt3D frame[3];
        MakeFrameFromNormal(n, &frame[0], &frame[1]);
        frame[2] = n;
        circle->SetAxesFrom(frame);
        circle->Changed();
        return circle;
    }
    EntData* made = nullptr;
    if (!GEI_ArcTangentTo3Curves(curves[0], curves[1], curves[2], picks[0], picks[1], picks[2],
                                 &made) ||
        !made)
        return nullptr;
    auto* curve = dynamic_cast<CurveClass*>(made);
    // The kernel hands over a new entity, so one that is not a curve must be deleted here. A curve
    // that is no CircleClass is returned as it is, with the picks left alone.
    if (!curve) {
        delete made;
        return nullptr;
    }
    // The kernel makes an arc through its touching points: honour the arc flag as the fit does,
    // and move the picks onto the curves there.
    auto* circle = dynamic_cast<CircleClass*>(curve);
    if (circle && circle->NumDefPts >= 3 && circle->Pts) {
        for (int i = 0; i < 3; ++i)
            picks[i] = circle->Pts[i];
        // The three touching points stay as they are; changing the subtype and regenerating turns
        // the arc into the full circle through them.
        if (!arc) {
            circle->SetSubType(3);
            circle->Changed();
        }
    }
    return curve;
}

CircleClass* MakeTangentArc(double d, CurveClass* const curves[2], const Pt3D& pick, int16_t arc) {
    Pt3D n;
    if (!PlaneOfTwoCurves(curves, &n))
        return nullptr;
    Pt3D points[kCurveIntersectCapacity];
    // The centre of a circle of radius d that touches both curves lies at distance d from each,
    // hence where their offsets cross. With several crossings the one nearest to the pick is used.
    const int32_t count = IntersectOffsets(curves, 0.01, d, d, n, pick, points);
    if (count <= 0)
        return nullptr;
    Pt3D c;
    FindNearestPoint(&pick, points, count, &c);
    Pt3D t0, t1;
    curves[0]->ClosestPoint(1, c, &t0, nullptr, nullptr);
    curves[1]->ClosestPoint(1, c, &t1, nullptr, nullptr);
    const double r = Pt3DDistance(&t0, &c);
    // The middle of the chord t0-t1, pushed out from the centre to the radius, lies on the shorter
    // arc between the feet and makes method 2 choose that arc. For centre (0,0), t0 = (5,0) and t1
    // = (0,5) the middle (2.5,2.5) moves to about (3.54,3.54).
    Pt3D m;
    Pt3DLerp(0.5, &t0, &t1, &m);
    Pt3D toMid = Pt3DSubtract(&m, &c);
    const Pt3D mid = c + toMid.SetLength(r);
    const Pt3D pts[3] = {t0, mid, t1};
    return MakeCircleByMethod(pts, arc ? 2 : 1, nullptr, &n);
}

void MakeCirclesTangent2Curves(double d, CurveClass* const curves[2], const Pt3D& pick,
                               CircleClass** out, int32_t capacity, int32_t* count) {
    Pt3D n;
    if (!count || !out || !PlaneOfTwoCurves(curves, &n))
        return;
    *count = 0;
    // Adds the circles centred on the crossings of one pair of offsets. The count carries over
    // from pair to pair, so capacity limits the total; a failed offset (-1) adds nothing.
    const auto tryPair = [&](double d0, double d1) {
        Pt3D points[kCurveIntersectCapacity];
        const int32_t found = IntersectOffsets(curves, 1e-14, d0, d1, n, pick, points);
        for (int32_t i = 0; i < found && *count < capacity; ++i) {
            auto* circle = new (std::nothrow) CircleClass(points[i], d, n);
            if (circle)
                out[(*count)++] = circle;
        }
    };
    tryPair(d, d);
    auto* c0 = dynamic_cast<CircleClass*>(curves[0]);
    auto* c1 = dynamic_cast<CircleClass*>(curves[1]);
    // Circles can also be enclosed by the new circle. Offsetting radius r outwards by d - 2r gives
    // d - r, the distance between the centres when a circle of radius d touches from around: r = 3
    // and d = 10 give 3 + 4 = 7. The three pairs enclose both circles, the second one, and the
    // first one.
    if (c0 && c1) {
        const double r0 = c0->GetRadius(), r1 = c1->GetRadius();
        tryPair(d - 2.0 * r0, d - 2.0 * r1);
        tryPair(d, d - 2.0 * r1);
        tryPair(d - 2.0 * r0, d);
    }
}

CircleClass* MakeCircleTangentCurve2Points(CurveClass* curve, const Pt3D pts[3], int16_t arc) {
    Pt3D n;
    if (!curve || !pts || !ThreePointNormal(pts, &n))
        return nullptr;
    auto* circle = new (std::nothrow) CircleClass();
    if (!circle)
        return nullptr;
    // The first circle runs through the guide point itself. The foot of its centre on the curve
    // then takes the place of the guide point, while pts[1] and pts[2] stay fixed.
    circle->SetSubType(3);
    circle->AssignPts(pts, 3);
    if (circle->Changed()) {
        Pt3D centre, touch;
        circle->GetCenter(&centre);
        curve->ClosestPoint(1, centre, &touch, nullptr, nullptr);
        const Pt3D next[3] = {touch, pts[1], pts[2]};
        // The foot may fall on the line through the other two points, where no circle exists, so
        // the new set is tested again.
        if (ThreePointNormal(next, &n)) {
            circle->AssignPts(next, 3);
            circle->SetSubType(arc ? 4 : 3);
            if (circle->Changed())
                return circle;
        }
    }
    // Reached by each failure after the allocation, so the unfinished circle is freed here.
    delete circle;
    return nullptr;
}

CircleClass* MakeCircleTangent2CurvesPoint(CurveClass* a, CurveClass* b, const Pt3D pts[3],
                                           int16_t arc) {
    Pt3D n;
    if (!a || !b || !pts || !ThreePointNormal(pts, &n))
        return nullptr;
    auto* circle = new (std::nothrow) CircleClass();
    if (!circle)
        return nullptr;
    circle->SetSubType(3);
    circle->AssignPts(pts, 3);
    if (!circle->Changed()) {
        delete circle;
        return nullptr;
    }
    // Each pass moves the first point to the foot of the current centre on a, then the last point
    // to the foot of the new centre on b; the middle point never moves. It ends as soon as both
    // points are feet of the same centre, and gives up after 10 passes.
    for (int iteration = 0; iteration < 10; ++iteration) {
        Pt3D c, t0, t2;
        circle->GetCenter(&c);
        if (!CurveFootToward(a, c, pts[0], &t0))
            break;
        // The point is written straight into the definition points, so Changed must run before the
        // centre is read again; otherwise the foot on b would belong to the old circle.
        circle->Pts[0] = t0;
        circle->Changed();
        circle->GetCenter(&c);
        if (!CurveFootToward(b, c, pts[2], &t2))
            break;
        circle->Pts[2] = t2;
        circle->SetSubType(arc ? 4 : 3);
        if (circle->Changed() && IsTangentCircle(circle, a, b))
            return circle;
    }
    // Without convergence, or when a curve gives no foot, nothing is returned rather than a circle
    // that only nearly touches.
    delete circle;
    return nullptr;
}

int16_t CurveFootToward(CurveClass* curve, const Pt3D& c, const Pt3D& pick, Pt3D* out) {
    if (!curve || !out)
        return 0;
    Pt3D t;
    if (!curve->ClosestPoint(0, c, &t, nullptr, nullptr))
        return 0;
    if (auto* circle = dynamic_cast<CircleClass*>(curve)) {
        Pt3D kc;
        circle->GetCenter(&kc);
        // A line from c through the centre of a circle meets it square at two points, the foot t
        // and its mirror image o. For centre (0,0) and t = (5,0), o is (-5,0). Choosing by the
        // pick lets the new circle touch on the far side as well.
        const Pt3D o(2.0 * kc.x - t.x, 2.0 * kc.y - t.y, 2.0 * kc.z - t.z);
        Pt3D onArc;
        // On an arc the mirrored point may lie in the open part. Its own closest point then lies
        // elsewhere, and o is taken only when the two are within 0.005.
        circle->ClosestPoint(0, o, &onArc, nullptr, nullptr);
        if (Pt3DDistance(&onArc, &o) <= 0.005 && Pt3DDistance(&o, &pick) < Pt3DDistance(&t, &pick))
            t = o;
    }
    *out = t;
    return 1;
}

bool IsTangentCircle(CircleClass* circle, CurveClass* a, CurveClass* b) {
    if (!circle || circle->NumDefPts < 3 || !circle->Pts)
        return false;
    Pt3D c, f0, f2;
    circle->GetCenter(&c);
    // The definition points serve as their own picks, so on a circle the foot is sought on the
    // side where the point already lies. The first point belongs to a and the last to b; swapping
    // the curves changes the answer.
    if (!CurveFootToward(a, c, circle->Pts[0], &f0) || !CurveFootToward(b, c, circle->Pts[2], &f2))
        return false;
    return Pt3DDistance(&f0, &circle->Pts[0]) <= 0.00001 &&
           Pt3DDistance(&f2, &circle->Pts[2]) <= 0.00001;
}

int16_t IntersectCircleCircle(CircleClass* a, CircleClass* b, int16_t* count, Pt3D out[2]) {
    int16_t localCount = 0;
    count = count ? count : &localCount;
    *count = 0;
    if (!a || !b || !out)
        return 0;
    Pt3D na, nb, ca, cb;
    a->GetNormal(&na);
    b->GetNormal(&nb);
    a->GetCenter(&ca);
    b->GetCenter(&cb);
    // Normals up to about 0.8 degrees apart count as parallel, and the absolute value accepts
    // opposite ones.
    if (std::fabs(Dot(na, nb)) < 0.9999)
        return -1;
    Pt3D xAxis, yAxis;
    MakeFrameFromNormal(na, &xAxis, &yAxis);
    const Pt3D rel = Pt3DSubtract(&cb, &ca);
    const double x = Dot(rel, xAxis), y = Dot(rel, yAxis);
    const double d2 = x * x + y * y;
    // Centres closer than about 0.0003 count as concentric; this also keeps the divisions by d2
    // below away from zero.
    if (d2 < 1e-7)
        return 0;
    const double ra = a->GetRadius(), rb = b->GetRadius();
    // f is the position along the line of centres and h the height beside it, both as fractions of
    // the centre distance. Radii 5 and 5 with centres 6 apart along X give f = 0.5 and h = 2/3, so
    // the points are (3,4) and (3,-4).
    const double f = ((ra * ra - rb * rb) / d2 + 1.0) / 2.0;
    const double h = SafeSqrt(ra * ra / d2 - f * f);
    const auto toModel = [&](double px, double py) {
        return ca + ((xAxis * px) + (yAxis * py));
    };
    const Pt3D p1 = toModel(f * x - h * y, h * x + f * y);
    const Pt3D p2 = toModel(f * x + h * y, f * y - h * x);
    const double d = std::sqrt(d2);
    // Circles touching from outside within 1e-6 skip the rejection, so rounding cannot lose the
    // contact. Otherwise radii 2 and 3 at distance 6 are apart, since 2 < 6 - 3, and a circle b
    // wholly inside a is refused too.
    if (!(std::fabs(ra + rb - d) < 1e-6)) {
        if (ra + 1e-7 < d - rb || d + rb < ra - 1e-7)
            return 0;
    }
    const bool first = a->IsPointOnArc(p1, nullptr, 1) && b->IsPointOnArc(p1, nullptr, 1);
    if (first)
        out[(*count)++] = p1;
    // Touching circles give the same point twice; points within 0.0001 of each other are reported
    // once.
    if (Pt3DDistance(&p1, &p2) > 0.0001 && a->IsPointOnArc(p2, nullptr, 1) &&
        b->IsPointOnArc(p2, nullptr, 1))
        out[(*count)++] = p2;
    return 1;
}

int16_t IntersectCircleSegment(CircleClass* circle, const Pt3D seg[2], int16_t lineFlag,
                               int16_t* count, Pt3D out[2]) {
    int16_t localCount = 0;
    count = count ? count : &localCount;
    *count = 0;
    if (!circle || !seg || !out)
        return 0;
    Pt3D n, c;
    circle->GetNormal(&n);
    circle->GetCenter(&c);
    const double r = circle->GetRadius();
    // The plane geometry below holds only when both ends lie within 1e-5 of the circle's plane.
    if (std::fabs(PointPlaneDistance(&seg[0], &n, &c)) < 1e-5 &&
        std::fabs(PointPlaneDistance(&seg[1], &n, &c)) < 1e-5) {
        Pt3D xAxis, yAxis;
        MakeFrameFromNormal(n, &xAxis, &yAxis);
        const Pt3D r0 = Pt3DSubtract(&seg[0], &c), r1 = Pt3DSubtract(&seg[1], &c);
        const double x0 = Dot(r0, xAxis), y0 = Dot(r0, yAxis);
        const double x1 = Dot(r1, xAxis), y1 = Dot(r1, yAxis);
        if (std::hypot(x1 - x0, y1 - y0) < 1e-6)
            return 0;
        double px[2], py[2];
        if (std::fabs(x1 - x0) < 1e-7) {
            const double rad = r * r - x0 * x0;
            // A line that misses the circle gives a negative value, and k = 0 then leaves both
            // points at the foot of the centre. For a segment the radius check in IsPointOnArc
            // discards that foot, as it lies off the circle.
            const double k = rad > 0.0 ? std::sqrt(rad) : 0.0;
            px[0] = px[1] = x0;
            py[0] = k;
            py[1] = -k;
        } else {
            const double len = std::hypot(x1 - x0, y1 - y0);
            const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
            // Finds the foot of the centre on the line, then steps half a chord to each side. For
            // radius 5 and the segment (-6,3) to (6,3), along is 6, the foot (0,3) and k = sqrt(25
            // - 9) = 4, so the points are (4,3) and (-4,3).
            const double along = -(x0 * ux + y0 * uy);
            const double fx = x0 + along * ux, fy = y0 + along * uy;
            const double rad = r * r - (fx * fx + fy * fy);
            const double k = rad > 0.0 ? std::sqrt(rad) : 0.0;
            px[0] = fx + k * ux;
            py[0] = fy + k * uy;
            px[1] = fx - k * ux;
            py[1] = fy - k * uy;
        }
        Pt3D pts[2];
        for (int i = 0; i < 2; ++i)
            pts[i] = c + ((xAxis * px[i]) + (yAxis * py[i]));
        if (lineFlag) {
            out[0] = pts[0];
            out[1] = pts[1];
            *count = 2;
            return 1;
        }
        // A point counts only when it lies between the segment's ends, its fraction t being 0 to
        // 1, and also on the arc.
        const auto counts = [&](const Pt3D& p) {
            Pt3D foot;
            const double t = ProjectPointOnLine(&p, &seg[0], &seg[1], &foot);
            return t >= 0.0 && t <= 1.0 && circle->IsPointOnArc(p, nullptr, 1);
        };
        if (counts(pts[0]))
            out[(*count)++] = pts[0];
        // A tangent segment yields two equal points, of which the second is dropped.
        if (!Pt3DIsEqual(&pts[0], &pts[1]) && counts(pts[1]))
            out[(*count)++] = pts[1];
        return *count != 0 ? 1 : 0;
    }
    // Not in the circle's plane: the kernel intersects a temporary line with the circle.
    LineClass line(seg[0], seg[1]);
    Pt3D found[kCurveIntersectCapacity];
    // Passed in as the capacity of found and read back as the number of points. The loop stops at
    // two because out has room for no more.
    int16_t n2 = static_cast<int16_t>(kCurveIntersectCapacity);
    GEI_IntersectCurves(circle, &line, 0, found, &n2);
    for (int16_t i = 0; i < n2 && *count < 2; ++i)
        out[(*count)++] = found[i];
    return *count != 0 ? 1 : 0;
}

CircleClass* CurveAsCircle(CurveClass* curve, double tol) {
    if (!curve)
        return nullptr;
    const auto at = [curve](double t) {
        Pt3D p;
        curve->Evaluate(1, t, &p, nullptr);
        return p;
    };
    // The circle is fitted at 0, 0.3 and 0.6 and not at the end, because on a closed curve the end
    // falls on the start and three different points are needed.
    const Pt3D e0 = at(0.0), e3 = at(0.3), e6 = at(0.6), e1 = at(1.0);
    const bool closed = Pt3DDistance(&e0, &e1) < 0.0001;
    Pt3D n;
    NormalOfThreePoints(&n, &e0, &e3, &e6);
    Pt3D centre;
    double radius = 0.0;
    if (!CircleThrough3Points(n, e0, e3, e6, &centre, &radius))
        return nullptr;
    // The samples run from i/49 = 0 to 1, so both ends are tested too; one sample off the radius
    // by more than tol rejects the curve.
    for (int i = 0; i < 50; ++i) {
        const Pt3D p = at(i / 49.0);
        if (std::fabs(Pt3DDistance(&p, &centre) - radius) > tol)
            return nullptr;
    }
    auto* circle = new (std::nothrow) CircleClass();
    if (!circle)
        return nullptr;
    circle->SetFrame(n);
    if (closed) {
        circle->SetSubType(2);
        const Pt3D pts[2] = {centre, e0};
        circle->AssignPts(pts, 2);
    } else {
        circle->SetSubType(8);
        // The last point is the curve's end, not the sample at 0.6, so the arc spans the whole
        // curve; e3 tells which way round it goes.
        const Pt3D pts[3] = {e0, e3, e1};
        circle->AssignPts(pts, 3);
    }
    circle->Changed();
    return circle;
}

int16_t CircleClass::GetStartEndAngles(const CircleClass* circle, double* start, double* end) {
    // A null circle leaves both outputs unwritten, and either output may be null when it is not
    // wanted.
    if (!circle)
        return 0;
    if (start)
        *start = circle->StartAngle;
    if (end)
        *end = circle->EndAngle;
    return 1;
}

Pt3D SnapDirectionToAxis(const Pt3D& v) {
    // Meant for unit vectors, where at most one component can pass the limit, about 0.26 degrees
    // from an axis: (0.003, 0, 0.9999955) becomes (0,0,1). The tests read v and not r, so for a
    // longer vector that passes several of them the last one decides.
    Pt3D r = v;
    if (v.z > 0.99999)
        r.Set(0, 0, 1);
    if (v.y > 0.99999)
        r.Set(0, 1, 0);
    if (v.x > 0.99999)
        r.Set(1, 0, 0);
    if (v.z < -0.99999)
        r.Set(0, 0, -1);
    if (v.y < -0.99999)
        r.Set(0, -1, 0);
    if (v.x < -0.99999)
        r.Set(-1, 0, 0);
    return r;
}
