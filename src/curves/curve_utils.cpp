// Curve utilities: planes, circles through points, straightness, planarity, coplanarity,
// overlaps and the distance of two curves.
#include "curves/curve_utils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_plane.h"
#include "curves/ellipse_class.h"
#include "curves/splines/spline_class.h"
#include "drafting/poly_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "kernel/ops/body_cover.h"
#include "kernel/kernel_ids.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"
#include "model/gei_queries.h"
#include "workplane/cp_class.h"

namespace {

// Answers geometric questions about curves: which plane they lie in, whether they are straight,
// planar, coplanar or overlapping, how near they come and where they join. Much of it rests on
// sampling points and tangents through Evaluate and dropping points onto curves through
// ClosestPoint, with kernel queries for overlaps, crossings, distances and plane cuts. The
// planarity tests feed the coplanarity tests, and the end tests feed the joins and the collecting
// of connected chains. The work plane supplies a plane where a curve has none of its own, and the
// document supplies the entities searched for neighbours. Failure is reported through return
// values, so callers must check these before using outputs.
Pt3D WorkPlaneNormal() {
    Pt3D n(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&n);
    return n;
}

// The tangent pairs tried for the plane of a free-form curve.
constexpr double kTangentPairs[4][2] = {{0.0, 0.25}, {0.1, 0.3}, {0.3, 0.6}, {0.2, 0.9}};

}  // namespace

int16_t PlaneFromTangents(EntData* entity, double t1, double t2, Pt3D* normal) {
    auto* c = dynamic_cast<CurveClass*>(entity);
    Pt3D p, a, b;
    Pt3D n;
    if (c != nullptr && c->Evaluate(2, t1, &p, &a) && c->Evaluate(2, t2, &p, &b) &&
        a.Normalize() && b.Normalize()) {
        // Both vectors have unit length, so the length of the cross product is the sine of the
        // angle between them. Tangents in opposite directions therefore fail just like parallel
        // ones.
        n = Cross(a, b);
        if (n.Length() >= 1e-14 && n.Normalize()) {
            if (normal)
                *normal = n;
            return 1;
        }
    }
    // The output is written on failure too, so a caller that wants to keep its earlier normal must
    // pass a separate variable.
    if (normal)
        *normal = WorkPlaneNormal();
    return 0;
}

int16_t GetCurvePlane(EntData* curve, Pt3D* normal, Pt3D* origin) {
    // The work plane is the starting answer and the branches overwrite what they know. The result
    // is 1 or 2, never 0, so it cannot be tested as a plain truth value.
    Pt3D n = WorkPlaneNormal(), o;
    if (gWorkPlane)
        gWorkPlane->GetOrigin(&o);
    int16_t result = 2;
    auto* c = dynamic_cast<CurveClass*>(curve);
    auto* circle = dynamic_cast<CircleClass*>(curve);
    auto* ellipse = dynamic_cast<EllipseClass*>(curve);
    auto* spline = dynamic_cast<SplineClass*>(curve);
    if (curve == nullptr) {
    } else if (curve->IsType(QEN_POINT)) {
        if (curve->GetNumPts() > 0)
            curve->GetPts(&o, 0);
    } else if (curve->IsType(QEN_LINE)) {
        const int32_t count = curve->GetNumPts();
        if (count > 0)
            curve->GetPts(&o, 0);
        if (count >= 3 && curve->Pts) {
            const Pt3D* q = curve->Pts;
            Pt3D m = Cross(q[1] - q[0], q[2] - q[1]);
            // The cross product is not normalised yet, so the test depends on size as well as
            // angle: two edges of 0.005 at a right angle give 0.000025, below 0.0001, and the
            // normal is then taken from the whole point list.
            if (m.Length() < kLineTol || !m.Normalize())
                PointsPlaneNormal(q, count, &m);
            n = m;
            result = 1;
        }
    } else if (circle) {
        n = circle->Normal;
        if (circle->GetReverseNormals())
            n.Negate();
        o = circle->Center;
        result = 1;
    } else if (spline) {
        result = spline->PlaneNormal(&n) ? 1 : 2;
        if (spline->ThroughCount() > 0)
            spline->GetPts(&o, 0);
    } else if (ellipse) {
        ellipse->GetGeometry(&o, &n, nullptr, nullptr, nullptr);
        if (ellipse->GetReverseNormal())
            n.Negate();
        result = 1;
    } else if (c) {
        // The pairs are tried in order because one pair can fall on parallel tangents while
        // another does not. The origin is the point at the first parameter of the pair that
        // worked, so success on the second pair puts it at 0.1. The local m keeps the fallback
        // normal of a failed try out of n.
        for (const auto& pair : kTangentPairs) {
            Pt3D m;
            if (PlaneFromTangents(c, pair[0], pair[1], &m)) {
                n = m;
                c->Evaluate(1, pair[0], &o, nullptr);
                result = 1;
                break;
            }
        }
        if (result == 2)
            c->Evaluate(1, 0.2, &o, nullptr);
    }
    if (normal)
        *normal = n;
    if (origin)
        *origin = o;
    return result;
}

int16_t CircleThrough3Points(Pt3D normal, Pt3D a, Pt3D b, Pt3D c, Pt3D* centre, double* radius) {
    if (ArePointsCollinear(&a, &b, &c))
        return 0;
    // The centre lies on the bisector planes of a-b and b-c and in the plane of the points.
    Pt3D u = Pt3DSubtract(&b, &a), v = Pt3DSubtract(&c, &b);
    Pt3D n = normal;
    // A zero normal means the caller leaves the plane to the points, and the cross product of the
    // two chords replaces it.
    if (!n.Normalize()) {
        n = u;
        n.CrossWith(v);
        if (!n.Normalize())
            return 0;
    }
    // Work in the plane: project the points onto the plane through a.
    auto toPlane = [&](const Pt3D& p) {
        Pt3D q;
        ProjectPointToPlane(&q, &p, &n, &a);
        return q;
    };
    const Pt3D pa = a, pb = toPlane(b), pc = toPlane(c);
    u = Pt3DSubtract(&pb, &pa);
    v = Pt3DSubtract(&pc, &pa);
    Pt3D uxv = u;
    uxv.CrossWith(v);
    // For a = (0,0,0), b = (2,0,0), c = (0,2,0) and normal (0,0,1), uxv is (0,0,4) and denom 32.
    // With uu = vv = 4, t1 = (8,0,0) and t2 = (0,8,0), m becomes (1,1,0), which is the centre, and
    // the radius is the square root of 2.
    const double denom = 2.0 * (uxv.x * uxv.x + uxv.y * uxv.y + uxv.z * uxv.z);
    // Points that are not collinear in space can still become so by projection, for example when
    // the given normal lies in their plane. This test keeps the divisions below away from zero.
    if (denom < 1e-24)
        return 0;
    const double uu = u.x * u.x + u.y * u.y + u.z * u.z;
    const double vv = v.x * v.x + v.y * v.y + v.z * v.z;
    // centre = a + (|u|^2 (v x (u x v)) + |v|^2 ((u x v) x u)) / (2 |u x v|^2)
    Pt3D t1 = v;
    t1.CrossWith(uxv);
    Pt3D t2 = uxv;
    t2.CrossWith(u);
    const Pt3D m((uu * t1.x + vv * t2.x) / denom, (uu * t1.y + vv * t2.y) / denom,
                 (uu * t1.z + vv * t2.z) / denom);
    const Pt3D ctr(pa.x + m.x, pa.y + m.y, pa.z + m.z);
    if (centre)
        *centre = ctr;
    // m runs from a to the centre, so its length is the radius.
    if (radius)
        *radius = m.Length();
    return 1;
}

// ---- straightness, planarity, coplanarity, overlaps, distance --------------------------------

namespace {

// The loops using these two counts run up to and including them, so 9 gives ten samples at 0, 1/9
// .. 1, and 299 gives 300. Both ends of the curve are included.
constexpr int kPlaneSamples = 9;
constexpr int kDistanceSamples = 299;
// A crossing point counts when it lies this close to the first curve.
constexpr double kOnCurveTol = 1e-5;
// The kernel's nearest points stand when their feet lie no farther apart than this times the
// distance.
constexpr double kDistanceCheck = 1.05;
// The distance answered when the entities give none.
constexpr double kNoDistance = -11.0;
constexpr int16_t kIntersectCapacity = 50;

// The category is checked before the cast, so an entity of another category gives null whatever
// its class. FootOn and GetCurvePlane cast without that check and can accept more.
CurveClass* AsCurve(EntData* e) {
    return e != nullptr && e->GetCategory() == ENT_CATEGORY_CURVE ? dynamic_cast<CurveClass*>(e)
                                                                  : nullptr;
}

Pt3D PointAt(CurveClass* c, double t) {
    Pt3D p;
    c->Evaluate(1, t, &p, nullptr);
    return p;
}

Pt3D FootOn(EntData* e, const Pt3D& p) {
    Pt3D nearest;
    double t = 0.0;
    if (auto* c = dynamic_cast<CurveClass*>(e))
        c->ClosestPoint(0, p, &nearest, nullptr, &t);
    return nearest;
}

// A cheap way to rule a pair out before the costly tests. Without cached extents for both entities
// the answer is false, meaning that nothing can be ruled out, and rectangles that just touch are
// not apart either.
bool ScreenRectsApart(EntData* a, EntData* b) {
    if (a->Extents == nullptr || b->Extents == nullptr)
        return false;
    const ExtentsCache& x = *a->Extents;
    const ExtentsCache& y = *b->Extents;
    return x.screenRight < y.screenLeft || y.screenRight < x.screenLeft ||
           x.screenBottom < y.screenTop || y.screenBottom < x.screenTop;
}

}  // namespace

int16_t IsStraightCurve(EntData* entity) {
    CurveClass* c = AsCurve(entity);
    if (c == nullptr)
        return 0;
    Pt3D p, t0;
    c->Evaluate(2, 0.0, &p, &t0);
    if (!t0.Normalize())
        return 0;
    // Each tangent is compared with the start tangent and not with its neighbour, so a slow bend
    // adds up: the limit 0.999 allows about 2.6 degrees in total. The dot product keeps its sign,
    // so a curve that doubles back is not straight.
    for (int i = 0; i <= kPlaneSamples; ++i) {
        Pt3D ti;
        c->Evaluate(2, static_cast<double>(i) / kPlaneSamples, &p, &ti);
        if (!ti.Normalize() || ti.Dot(t0) < kStraightCos)
            return 0;
    }
    return 1;
}

int16_t IsCurvePlanar(EntData* entity) {
    CurveClass* c = AsCurve(entity);
    if (c == nullptr)
        return 0;
    if (c->IsType(QEN_LINE) || c->IsType(QEN_CIRCLE) || c->IsType(QEN_CONIC) ||
        c->IsType(QEN_ELLIPSE) || IsStraightCurve(c))
        return 1;
    Pt3D n;
    // The normal needs unit length, because the dot product below is used as a distance from the
    // plane.
    if (!GetEntityNormal(c, &n) || !n.Normalize())
        return 0;
    // The plane is fixed through the start point, so deviations on either side are measured from
    // there and not from a best fit.
    const Pt3D p0 = PointAt(c, 0.0);
    for (int i = 0; i <= kPlaneSamples; ++i) {
        const Pt3D p = PointAt(c, static_cast<double>(i) / kPlaneSamples);
        if (std::fabs(n.Dot(p - p0)) > kPlanarCurveTol)
            return 0;
    }
    return 1;
}

void HighlightCurve(EntData* curve) {
    if (curve == nullptr)
        return;
    // The pen is a reference into the entity itself, so the doubled scale is visible to anyone
    // reading the entity until it is put back. Anything added between the two SetScale calls must
    // not return early.
    dsLineFont& pen = curve->Header.lineStyle;
    const float scale = pen.GetScale();
    pen.SetScale(scale * 2.0f);
    curve->Draw(1);
    pen.SetScale(scale);
}

int16_t CurvesOverlap(EntData* a, EntData* b) {
    if (AsCurve(a) == nullptr || AsCurve(b) == nullptr || a == b || ScreenRectsApart(a, b))
        return 0;
    BodyData* wireA = GEI_EnsureEntity(a);
    BodyData* wireB = GEI_EnsureEntity(b);
    if (wireA == nullptr || wireB == nullptr)
        return 0;
    // Kernel edges are numbered from 1, so the loop includes the count itself. The test runs from
    // both sides, because an edge can miss the other curve at its own samples and still overlap
    // it.
    for (int32_t i = 1; i <= KernelCount(wireA, KernelKind::Edge); ++i)
        if (KernelEdgeOverlapsBody(KernelRef{wireA, KernelKind::Edge, i}, wireB))
            return 1;
    // A short curve lying inside a long one between its samples.
    for (int32_t i = 1; i <= KernelCount(wireB, KernelKind::Edge); ++i)
        if (KernelEdgeOverlapsBody(KernelRef{wireB, KernelKind::Edge, i}, wireA))
            return 1;
    return 0;
}

int16_t AreCurvesCoplanar(qenList* curves, int16_t highlight) {
    if (curves == nullptr || curves->GetCount() == 0)
        return 0;
    int16_t result = 1;
    EntData* last = nullptr;
    // Polygons lie in their own plane: they take part with that plane and their first point.
    std::vector<PolyClass*> polygons;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(curves->GetItem(i));
        if (auto* polygon = dynamic_cast<PolyClass*>(e); polygon && polygon->NumDefPts > 0) {
            polygons.push_back(polygon);
            continue;
        }
        if (AsCurve(e) == nullptr)
            continue;
        last = e;
        // The loop goes on after a failure so that with highlight each curve that is not planar
        // gets drawn, not just the first.
        if (!IsCurvePlanar(e)) {
            if (highlight)
                HighlightCurve(e);
            result = 0;
        }
    }
    Pt3D n;
    // Once a curve has failed its own planarity test the function ends here, so the highlighting
    // below happens only when the curves are each planar.
    if (!result || (last == nullptr && polygons.empty()) || !CurveList_GetPlaneNormal(curves, &n) ||
        !n.Normalize())
        return 0;
    // The common plane needs a point as well as a normal: the middle of the last curve, or the
    // first polygon's first point when the list has no curve.
    Pt3D origin;
    if (last != nullptr)
        origin = PointAt(AsCurve(last), 0.5);
    else
        polygons.front()->GetPts(&origin, 0);
    for (PolyClass* polygon : polygons) {
        Pt3D own, corner;
        polygon->GetNormal(&own);
        polygon->GetPts(&corner, 0);
        // The absolute value lets a polygon that faces the other way share the plane. The second
        // test is still needed, since a parallel plane at another height has the same normal.
        if (!own.Normalize() || std::fabs(own.Dot(n)) < kStraightCos ||
            std::fabs(n.Dot(corner - origin)) > kCoplanarTol) {
            if (highlight)
                HighlightCurve(polygon);
            result = 0;
        }
    }
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        CurveClass* c = AsCurve(static_cast<EntData*>(curves->GetItem(i)));
        if (c == nullptr)
            continue;
        for (int k = 0; k <= kPlaneSamples; ++k)
            if (std::fabs(n.Dot(PointAt(c, static_cast<double>(k) / kPlaneSamples) - origin)) >
                kCoplanarTol) {
                if (highlight)
                    HighlightCurve(c);
                result = 0;
                // One sample off the plane settles this curve, so it is highlighted once and the
                // outer loop moves on to the next.
                break;
            }
    }
    return result;
}

int16_t HighlightOverlappingCurves(qenList* curves, int16_t draw) {
    if (curves == nullptr)
        return 0;
    int16_t found = 0;
    const int32_t n = curves->GetCount();
    // Ordered pairs are visited, so with draw both curves of an overlapping pair are highlighted,
    // each when its turn as b comes. A curve that overlaps two others is drawn twice.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            if (i == j)
                continue;
            auto* a = static_cast<EntData*>(curves->GetItem(i));
            auto* b = static_cast<EntData*>(curves->GetItem(j));
            if (!CurvesOverlap(a, b))
                continue;
            if (!draw)
                return 1;
            HighlightCurve(b);
            found = 1;
        }
    return found;
}

void CurveCurveMinDistance(EntData* a, EntData* b, Pt3D* pa, Pt3D* pb, double* distance) {
    Pt3D p, q;
    double d = kNoDistance;
    // Each way out goes through this helper, so the outputs that were passed are written even when
    // nothing was found. A negative distance is then the sign of failure.
    auto finish = [&]() {
        if (pa)
            *pa = p;
        if (pb)
            *pb = q;
        if (distance)
            *distance = d;
    };
    const bool pointA = a != nullptr && a->IsType(QEN_POINT);
    const bool pointB = b != nullptr && b->IsType(QEN_POINT);
    if ((pointA || pointB) && a != nullptr && b != nullptr && a->HasPts() && b->HasPts()) {
        EntData* point = pointA ? a : b;
        EntData* other = pointA ? b : a;
        Pt3D at;
        point->GetPts(&at, 0);
        const Pt3D foot = FootOn(other, at);
        // The search runs from the point to the other entity, so the results are put back in
        // argument order here: pa belongs to a and pb to b, whichever was the point.
        p = pointA ? at : foot;
        q = pointA ? foot : at;
        d = Pt3DDistance(at, foot);
        finish();
        return;
    }
    CurveClass* ca = AsCurve(a);
    CurveClass* cb = AsCurve(b);
    if (ca == nullptr || cb == nullptr) {
        finish();
        return;
    }
    Pt3D crossings[kIntersectCapacity];
    int16_t count = 0;
    // A reported crossing is believed only after it has been dropped onto the first curve again.
    // If it lies off that curve, the distance methods below decide instead.
    if (GEI_IntersectCurves(ca, cb, 0, crossings, &count) && count > 0 &&
        Pt3DDistance(FootOn(ca, crossings[0]), crossings[0]) <= kOnCurveTol) {
        p = q = crossings[0];
        d = 0.0;
        finish();
        return;
    }
    Pt3D kp, kq;
    double kd = 0.0;
    // The kernel's two points are dropped back onto the curves and the gap between the feet is
    // compared with the reported distance. For a distance of 2 the feet may lie up to 2.1 apart; a
    // wider gap sends the pair on to sampling.
    if (GEI_Distance(ca, cb, &kp, &kq, &kd) &&
        Pt3DDistance(FootOn(ca, kp), FootOn(cb, kq)) <= kDistanceCheck * kd) {
        p = kp;
        q = kq;
        d = kd;
        finish();
        return;
    }
    for (int i = 0; i <= kDistanceSamples; ++i) {
        const Pt3D s = PointAt(ca, static_cast<double>(i) / kDistanceSamples);
        const Pt3D f = FootOn(cb, s);
        const double gap = Pt3DDistance(s, f);
        // The distance starts at -11, so the negative test makes the first sample the initial
        // best. Only a is sampled while b is searched by its nearest point, so swapping the curves
        // can change the result slightly.
        if (d < 0.0 || gap < d) {
            p = s;
            q = f;
            d = gap;
        }
    }
    finish();
}

// ---- axes, coplanarity, coincidence, joins and plane cuts -------------------------------------

int16_t GetStraightCurveAxis(EntData* entity, Pt3D* direction, Pt3D* middle) {
    CurveClass* c = AsCurve(entity);
    if (c == nullptr || !(c->IsType(QEN_LINE) || IsStraightCurve(c)))
        return 0;
    Pt3D a, b, m;
    if (!c->Evaluate(1, 0.0, &a, nullptr) || !c->Evaluate(1, 1.0, &b, nullptr) ||
        !c->Evaluate(1, 0.5, &m, nullptr))
        return 0;
    // A straight curve whose ends meet has no direction and gives 0. The outputs are written after
    // the last check, which keeps them untouched on failure.
    Pt3D d = b - a;
    if (!d.Normalize())
        return 0;
    if (direction)
        *direction = d;
    if (middle)
        *middle = m;
    return 1;
}

double PointLineDistance(const Pt3D& p, const Pt3D& q, const Pt3D& v) {
    if (v.Length() < kLineTol)
        return Pt3DDistance(p, q);
    Pt3D u = v;
    u.Normalize();
    // Taking away the part of w along the line leaves the perpendicular part. For p = (3,4,0), q
    // at the origin and v = (2,0,0), the part along is 3, what remains is (0,4,0) and the distance
    // is 4.
    const Pt3D w = p - q;
    return (w - u * Dot(w, u)).Length();
}

double LineLineDistance(const Pt3D& u, const Pt3D& p, const Pt3D& v, const Pt3D& q) {
    if (u.Length() >= kLineTol && v.Length() >= kLineTol) {
        Pt3D a = u, b = v;
        a.Normalize();
        b.Normalize();
        // Nearly parallel directions would bring den close to zero; at this limit it is still
        // about 0.0001.
        if (std::fabs(Dot(a, b)) <= kParallelCos) {
            // The common perpendicular: closest points p + s a and q + t b.
            const Pt3D w = p - q;
            // Example: a = (1,0,0) through p = (1,0,0) and b = (0,1,0) through q = (0,2,5). Then
            // ab = 0, aw = 1 and bw = -2, so sParam is -1 and tParam is -2. The closest points are
            // (0,0,0) and (0,0,5), at distance 5.
            const double ab = Dot(a, b), aw = Dot(a, w), bw = Dot(b, w);
            const double den = 1.0 - ab * ab;
            const double sParam = (ab * bw - aw) / den;
            const double tParam = (bw - ab * aw) / den;
            return Pt3DDistance(p + a * sParam, q + b * tParam);
        }
    }
    return PointLineDistance(p, q, v);
}

int16_t LineInPlane(const Pt3D& direction, const Pt3D& point, const Pt3D& normal,
                    const Pt3D& planePoint) {
    // The direction must be of unit length like the normal, since the first product is then the
    // sine of the angle to the plane. The second compares the offsets of the two points along the
    // normal.
    return std::fabs(Dot(direction, normal)) < kLineTol &&
                   std::fabs(Dot(normal, planePoint) - Dot(normal, point)) < kLineTol
               ? 1
               : 0;
}

int16_t AreTwoCurvesCoplanar(EntData* a, EntData* b) {
    if (!IsCurvePlanar(a) || !IsCurvePlanar(b))
        return 0;
    Pt3D da, ma, db, mb;
    const bool straightA = GetStraightCurveAxis(a, &da, &ma) != 0;
    const bool straightB = GetStraightCurveAxis(b, &db, &mb) != 0;
    // Parallel lines always share a plane, so the distance is computed just for the others, which
    // share one only where they meet.
    if (straightA && straightB)
        return std::fabs(Dot(da, db)) > kParallelCos || LineLineDistance(da, ma, db, mb) < kLineTol
                   ? 1
                   : 0;
    if (!straightA && !straightB) {
        Pt3D na, pa, nb, pb;
        GetCurvePlane(a, &na, &pa);
        GetCurvePlane(b, &nb, &pb);
        if (!na.Normalize() || !nb.Normalize() || std::fabs(Dot(na, nb)) <= kParallelCos)
            return 0;
        // Both offsets are measured along na, so normals pointing in opposite directions do not
        // upset the comparison.
        return std::fabs(Dot(na, pa) - Dot(na, pb)) < kLineTol ? 1 : 0;
    }
    // One straight: it must lie in the other's plane.
    Pt3D n, o;
    GetCurvePlane(straightA ? b : a, &n, &o);
    if (!n.Normalize())
        return 0;
    return straightA ? LineInPlane(da, ma, n, o) : LineInPlane(db, mb, n, o);
}

int16_t CurvesCoincide(EntData* a, EntData* b) {
    CurveClass* ca = AsCurve(a);
    CurveClass* cb = AsCurve(b);
    if (ca == nullptr || cb == nullptr || a == b || a->Header.typeCode != b->Header.typeCode ||
        a->Header.lineStyle.GetPattern() != b->Header.lineStyle.GetPattern() ||
        ScreenRectsApart(a, b))
        return 0;
    // The test runs one way: points of b are dropped onto a, never the reverse. The order of the
    // arguments therefore matters when one curve covers only part of the other.
    for (double t : {0.0, 0.25, 0.5, 0.75}) {
        Pt3D p;
        if (!cb->Evaluate(1, t, &p, nullptr) || Pt3DDistance(FootOn(ca, p), p) > kPointOnCurveTol)
            return 0;
    }
    return 1;
}

int16_t ListHasCoincidentCurve(qenList* curves, EntData* curve) {
    if (curves == nullptr)
        return 0;
    // The list's curve goes in as the first argument, so the question is whether the given curve
    // lies on it.
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        if (CurvesCoincide(static_cast<EntData*>(curves->GetItem(i)), curve))
            return 1;
    return 0;
}

EntData* FindMatchingCurve(EntData* entity, qenList* curves) {
    if (entity == nullptr || curves == nullptr)
        return nullptr;
    auto* source = dynamic_cast<CurveClass*>(entity);
    // An entity that is not a curve is treated like a curve without an edge id.
    const int32_t id = source != nullptr ? source->GetEdgeId() : 0;
    auto considered = [&](int32_t i) -> CurveClass* {
        CurveClass* c = AsCurve(static_cast<EntData*>(curves->GetItem(i)));
        // A nonzero loopMark takes a curve out of both searches below.
        return c != nullptr && c->Header.loopMark == 0 ? c : nullptr;
    };
    if (id == 0)
        for (int32_t i = 0; i < curves->GetCount(); ++i)
            if (CurveClass* c = considered(i); c && c->GetEdgeId() == 0 && CurvesCoincide(c, entity))
                return c;
    // This pass also runs for id 0 when no curve coincided, and then returns the first unmarked
    // curve that has no edge id either, whatever its shape.
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        if (CurveClass* c = considered(i); c && c->GetEdgeId() == id)
            return c;
    return nullptr;
}

namespace {

// The two ends of an entity: a point entity's position twice, else the curve at 0 and 1.
bool EndsOf(EntData* e, Pt3D ends[2]) {
    if (e == nullptr)
        return false;
    if (e->IsType(QEN_POINT)) {
        if (e->GetNumPts() < 1)
            return false;
        e->GetPts(&ends[0], 0);
        // Filling both slots lets the pair loops treat a point entity like a curve whose ends
        // meet.
        ends[1] = ends[0];
        return true;
    }
    auto* c = dynamic_cast<CurveClass*>(e);
    return c != nullptr && c->Evaluate(1, 0.0, &ends[0], nullptr) &&
           c->Evaluate(1, 1.0, &ends[1], nullptr);
}

int16_t EndToEndJoin(EntData* a, EntData* b, const Pt3D* pick, double* t, Pt3D* point,
                     double tolerance) {
    Pt3D ea[2], eb[2];
    if (!EndsOf(a, ea) || !EndsOf(b, eb))
        return 0;
    bool found = false;
    double best = 100000.0;
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) {
            const double gap = Pt3DDistance(ea[i], eb[k]);
            if (!(gap < tolerance))
                continue;
            // The tolerance decides which pairs qualify and the rank decides which of them wins.
            // With gaps of 0.002 and 0.0005 under a tolerance of 0.01 the second pair wins, but a
            // pick next to a's end in the first pair makes that one win.
            const double rank = pick ? Pt3DDistance(ea[i], *pick) : gap;
            if (!found || rank < best) {
                best = rank;
                found = true;
                // The index of the end, 0 or 1, is also a's parameter there.
                if (t)
                    *t = i;
                if (point)
                    *point = ea[i];
            }
        }
    return found ? 1 : 0;
}

int16_t EndOnCurveJoin(EntData* a, EntData* b, double* t, Pt3D* point, double tolerance) {
    CurveClass* ca = AsCurve(a);
    CurveClass* cb = AsCurve(b);
    Pt3D ea[2], eb[2];
    if (ca == nullptr || cb == nullptr || !EndsOf(ca, ea) || !EndsOf(cb, eb))
        return 0;
    // The ends of b are usable only when they are distinct. A closed b goes to the other branch,
    // where the ends of a are tested against its body.
    if (Pt3DDistance(eb[0], eb[1]) > 0.001) {
        for (const Pt3D& end : eb) {
            Pt3D foot;
            double u = 0.0;
            ca->ClosestPoint(0, end, &foot, nullptr, &u);
            // Being on a is not enough, the foot must also be near one of a's ends: u = 0.00005 or
            // 0.99995 passes, while u = 0.3 is refused.
            if (Pt3DDistance(foot, end) <= tolerance &&
                (u < kJoinEndFraction || u > 1.0 - kJoinEndFraction)) {
                if (t)
                    *t = u;
                if (point)
                    *point = foot;
                return 1;
            }
        }
    } else if (Pt3DDistance(ea[0], ea[1]) > kJoinEndFraction) {
        // Here t is a's own end but the point is the foot on b, so the two can differ by up to the
        // tolerance.
        for (int i = 0; i < 2; ++i) {
            const Pt3D foot = FootOn(cb, ea[i]);
            if (Pt3DDistance(foot, ea[i]) <= tolerance) {
                if (t)
                    *t = i;
                if (point)
                    *point = foot;
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace

int16_t CurvesShareEnd(EntData* a, EntData* b) {
    Pt3D ea[2], eb[2];
    if (!EndsOf(a, ea) || !EndsOf(b, eb))
        return 0;
    for (const Pt3D& p : ea)
        for (const Pt3D& q : eb)
            if (Pt3DDistance(p, q) <= kSharedEndTol)
                return 1;
    return 0;
}

EntData* FindNextConnectedCurve(EntData* curve, qenList* list) {
    EntListClass* entities = DocEntities();
    if (curve == nullptr || entities == nullptr)
        return nullptr;
    // Without an active drawing view the id is 0, so curves that belong to a view are passed over.
    // With one, only that view's curves qualify.
    const int32_t viewId =
        gDocument && gDocument->activeDrawingView ? gDocument->activeDrawingView->GetId() : 0;
    for (EntListElement* e = entities->GetFirst(); e != nullptr; e = e->GetNext()) {
        EntData* other = e->GetEnt();
        if (other == nullptr || other == curve || AsCurve(other) == nullptr ||
            !other->IsDisplayable() || other->Header.drawingViewId != viewId ||
            (list != nullptr && list->Find(other)) || !CurvesShareEnd(curve, other))
            continue;
        return other;
    }
    return nullptr;
}

int16_t CollectConnectedCurves(EntData* curve, qenList* list) {
    if (curve == nullptr || list == nullptr)
        return 1;
    list->Append(curve);
    // Curves connected to any curve collected so far, so that a chain grows from both ends of
    // the first curve and through branches.
    bool grown = true;
    // Each round adds at most one curve and then starts again from the front of the list. It ends
    // because curves already in the list are never offered again, so a closed chain does not run
    // round forever.
    while (grown) {
        grown = false;
        for (int32_t i = 0; i < list->GetCount() && !grown; ++i)
            if (EntData* next = FindNextConnectedCurve(static_cast<EntData*>(list->GetItem(i)), list)) {
                list->Append(next);
                grown = true;
            }
    }
    return 1;
}

int16_t CurveEndJoin(EntData* a, EntData* b, const Pt3D* pick, double* t, Pt3D* point,
                     double tolerance) {
    // A meeting of two ends takes precedence. The pick plays a part only here, not in the test of
    // an end against a body.
    if (EndToEndJoin(a, b, pick, t, point, tolerance))
        return 1;
    return EndOnCurveJoin(a, b, t, point, tolerance);
}

int16_t SliceCurveWithPlane(EntData* curve, const Pt3D& planePoint, const Pt3D& planeNormal,
                            Pt3D* out, int16_t* count) {
    if (count == nullptr)
        return 0;
    // Only a negative value is read as a capacity: -25 means room for 25 points, while 0 and
    // positive values mean 10. The array behind out must hold that many.
    const int16_t capacity = *count < 0 ? static_cast<int16_t>(-*count) : kSliceDefaultCapacity;
    *count = 0;
    if (curve == nullptr || out == nullptr)
        return 0;
    // The kernel query is given its capacity in the same negated form, and the clamp below bounds
    // what it reports.
    int16_t found = static_cast<int16_t>(-capacity);
    if (!GEI_PlanarSliceVertices(curve, planePoint, planeNormal, out, &found))
        return 0;
    *count = std::clamp<int16_t>(found, 0, capacity);
    return *count > 0 ? 1 : 0;
}

int16_t NearestPlaneCrossing(EntData* a, EntData* b, int16_t keep) {
    CurveClass* ca = AsCurve(a);
    CurveClass* cb = AsCurve(b);
    Pt3D start, tangent;
    // The unit tangent at a's start serves as the normal of the cutting plane, so a start without
    // a direction gives 0.
    if (ca == nullptr || cb == nullptr || !ca->Evaluate(2, 0.0, &start, &tangent) ||
        !tangent.Normalize())
        return 0;
    Pt3D cuts[kSliceDefaultCapacity];
    // Zero asks for the default capacity, which is the size of the array above.
    int16_t count = 0;
    if (!SliceCurveWithPlane(cb, start, tangent, cuts, &count))
        return 0;
    Pt3D nearest;
    FindNearestPoint(&start, cuts, count, &nearest);
    Pt3D foot;
    double u = 0.0;
    cb->ClosestPoint(0, nearest, &foot, nullptr, &u);
    // The parameter on b tells which half the cut is in: 0.2 goes on to the result 1, while 0.5 or
    // more leaves b as it is and gives 0.
    if (u >= 0.5)
        return 0;
    // Reversing changes b itself, so its parameters run the other way for the caller afterwards.
    // With keep set, the result 1 is the only sign that the cut lies in the first half.
    if (!keep)
        cb->Reverse(0);
    return 1;
}
