// Editing of B-splines: adding and removing points by kind, the end slopes by angle, points
// turned into points with handles, and the Hermite data sampled from another curve's edge.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "base/qen_list.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/curve_kernel.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "workplane/cp_class.h"

namespace {

// Each axis is compared on its own, so this is looser than a distance test: points 0.9e-6 apart on
// x, y and z match at 1e-6, though their distance is about 1.56e-6.
bool SameEachCoordinate(const Pt3D& a, const Pt3D& b, double tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// The copy lets callers insert and erase freely and then hand the row to AssignPts. Without points
// it is empty, which the callers' count checks turn away.
std::vector<Pt3D> PointsOf(const EntData* e) {
    if (!e->Pts || e->NumDefPts <= 0)
        return {};
    return std::vector<Pt3D>(e->Pts, e->Pts + e->NumDefPts);
}

void WorkPlaneFrame(Pt3D* x, Pt3D* normal) {
    // The world X and Z axes stand in when there is no work plane.
    x->Set(1, 0, 0);
    normal->Set(0, 0, 1);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(x);
        gWorkPlane->GetNormal(normal);
    }
}

// Fraction of the nearest point of the curve to p.
double ParamOf(CurveClass* curve, const Pt3D& p, Pt3D* tangent = nullptr) {
    double t = 0.0;
    Pt3D foot, along;
    curve->ClosestPoint(0, p, &foot, &along, &t);
    if (tangent)
        *tangent = along;
    return t;
}

}  // namespace

// ---- points ---------------------------------------------------------------------------------------

void BSplClass::AddPoint(const Pt3D& point) {
    // Each kind finds the insert position on the curve as it is now, edits this copy, stores it
    // with AssignPts and regenerates through Changed.
    std::vector<Pt3D> pts = PointsOf(this);
    const int32_t n = static_cast<int32_t>(pts.size());
    switch (Header.subtype) {
    case 1: {
        // Two through points and two slope points are the least a curve of this kind holds.
        if (n < 4)
            return;
        const int32_t through = n - 2;
        // Only the through points are compared, as a slope point may lie at the new point. A
        // repeated through point would leave a chord of no length.
        for (int32_t i = 0; i < through; ++i)
            if (Pt3DDistance(&pts[static_cast<size_t>(i)], &point) < 1e-6)
                return;
        const double t = ParamOf(this, point);
        if (SlopeStatus.size() < 2)
            SlopeStatus.resize(2, 0);
        int32_t at = -1;
        // A point before the start becomes the new first point. The slope set by the user belonged
        // to the old end, so that end is free again; the other end keeps its status.
        if (t <= 0.0) {
            at = 0;
            SlopeStatus[0] = 0;
        } else if (t >= 1.0) {
            at = through;
            SlopeStatus[1] = 0;
        } else {
            // The new point goes behind the through point with the greatest fraction below t. With
            // fractions 0, 0.4 and 1 and t = 0.6, best goes from -1 to 0 to 0.4 and at ends as 2.
            double best = -1.0;
            for (int32_t i = 0; i < through; ++i) {
                const double ti = ParamOf(this, pts[static_cast<size_t>(i)]);
                if (ti < t && ti > best) {
                    best = ti;
                    at = i + 1;
                }
            }
            if (at < 0)
                return;
        }
        pts.insert(pts.begin() + at, point);
        AssignPts(pts.data(), n + 1);
        // The slope points lie behind the through points and have moved up by one. With three
        // through points they were at 3 and 4 and are now at 4 and 5, which Changed must find in
        // SlopeStart.
        ++SlopeStart;
        Changed();
        return;
    }
    case 3: {
        if (n < 1)
            return;
        int32_t at = -1;
        // A leg counts only when its foot is nearer than this; otherwise the point goes to one end
        // of the row.
        double least = 1e7;
        for (int32_t i = 0; i + 1 < n; ++i) {
            const Pt3D& a = pts[static_cast<size_t>(i)];
            const Pt3D& b = pts[static_cast<size_t>(i + 1)];
            const Pt3D leg = b - a;
            const double ll = leg.Dot(leg);
            // Doubled control points give a leg of no length, which must not reach the division
            // below.
            if (!(ll > 0.0))
                continue;
            // u is the fraction of the leg at the foot of the point. For a leg from (0,0,0) to
            // (10,0,0) and the point (4,3,0) it is 40 / 100 = 0.4, the foot is (4,0,0) and the
            // distance 3.
            const double u = (point - a).Dot(leg) / ll;
            if (u < 0.0 || u > 1.0)
                continue;
            const Pt3D foot = a + leg * u;
            const double d = Pt3DDistance(&foot, &point);
            if (d < least) {
                least = d;
                at = i + 1;
            }
        }
        // No leg has the foot within it, so the point extends the row at its nearer end. Equal
        // distances, as with a single control point, append it.
        if (at < 0)
            at = Pt3DDistance(&point, &pts.front()) < Pt3DDistance(&point, &pts.back()) ? 0 : n;
        pts.insert(pts.begin() + at, point);
        AssignPts(pts.data(), n + 1);
        // The exact knots and weights fit the old number of control points, so they must stop
        // being the definition before the curve is rebuilt.
        S4 = 0;
        Changed();
        return;
    }
    case 4: {
        // Points fill the first half and handles the second, pts[h + i] belonging to pts[i]. An
        // odd last entry belongs to neither half and is dropped when the row is stored.
        const int32_t h = n / 2;
        if (h < 2)
            return;
        std::vector<Pt3D> points(pts.begin(), pts.begin() + h), handles(pts.begin() + h, pts.begin() + 2 * h);
        for (const Pt3D& p : points)
            if (Pt3DDistance(&p, &point) < 1e-6)
                return;
        Pt3D tangent;
        const double t = ParamOf(this, point, &tangent);
        int32_t at = 0;
        double length = 0.0;
        if (t <= 0.0) {
            at = 0;
            length = Pt3DDistance(&point, &points.front());
        } else if (t >= 1.0) {
            // The distance to the old last point, as the start uses the old first one.
            at = h;
            length = Pt3DDistance(&point, &points.back());
        } else {
            // The walk needs rising fractions and stops at the first that does not rise, such as
            // the last point of a closed curve found at 0. With 0, 0.3, 0.6, 0 and t = 0.8, at
            // becomes 3.
            double previous = -1.0;
            at = 1;
            for (int32_t i = 0; i < h; ++i) {
                const double ti = ParamOf(this, points[static_cast<size_t>(i)]);
                if (ti <= previous)
                    break;
                previous = ti;
                if (ti < t)
                    at = i + 1;
            }
            // Keeps both at - 1 and at valid indices for the neighbour distances below.
            at = std::clamp(at, 1, h - 1);
            length = std::min(Pt3DDistance(&point, &points[static_cast<size_t>(at - 1)]),
                              Pt3DDistance(&point, &points[static_cast<size_t>(at)]));
        }
        points.insert(points.begin() + at, point);
        // A handle is stored as a position, not a vector: with a length of 10 it lies 2 from the
        // point along the tangent. It takes the same index as its point, or the later pairs would
        // come apart.
        handles.insert(handles.begin() + at, point + Pt3DScaleToLength(tangent, length / 5.0));
        points.insert(points.end(), handles.begin(), handles.end());
        AssignPts(points.data(), static_cast<int32_t>(points.size()));
        Changed();
        return;
    }
    default:
        return;
    }
}

// The point is matched by its coordinates, so it has to be a stored point and not just a place
// near the curve. When nothing matches, or too few points would remain, the curve's points stay as
// they are.
void BSplClass::RemovePoint(const Pt3D& point) {
    std::vector<Pt3D> pts = PointsOf(this);
    const int32_t n = static_cast<int32_t>(pts.size());
    switch (Header.subtype) {
    case 1: {
        // Five entries are three through points and two slopes, the smallest curve that can lose a
        // point and keep two.
        if (n <= 4)
            return;
        const int32_t through = n - 2;
        for (int32_t i = 0; i < through; ++i) {
            if (!SameEachCoordinate(pts[static_cast<size_t>(i)], point, 1e-6))
                continue;
            if (SlopeStatus.size() < 2)
                SlopeStatus.resize(2, 0);
            // A slope status belongs to the end point being removed; the point that becomes the
            // new end starts free.
            if (i == 0)
                SlopeStatus[0] = 0;
            if (i == through - 1)
                SlopeStatus[1] = 0;
            // Erasing shifts the later indices, so the loop is left after this one match.
            pts.erase(pts.begin() + i);
            AssignPts(pts.data(), n - 1);
            --SlopeStart;
            Changed();
            return;
        }
        return;
    }
    case 3: {
        // A second point that is stored twice counts once, which raises the least count from 4 to
        // 5.
        const bool doubled = n >= 3 && SameEachCoordinate(pts[1], pts[2], 1e-6);
        if (n <= (doubled ? 5 : 4))
            return;
        std::vector<Pt3D> kept;
        // Every control point at the place goes, so a doubled one loses both its copies.
        for (const Pt3D& p : pts)
            if (!SameEachCoordinate(p, point, 1e-6))
                kept.push_back(p);
        if (static_cast<int32_t>(kept.size()) == n)
            return;
        // Three points are too few for a cubic, so the middle one is doubled: A, B, C become A, B,
        // B, C.
        if (kept.size() == 3)
            kept = {kept[0], kept[1], kept[1], kept[2]};
        if (kept.size() < 3)
            return;  // nothing sensible is left of the curve
        AssignPts(kept.data(), static_cast<int32_t>(kept.size()));
        S4 = 0;
        Changed();
        return;
    }
    case 4: {
        // With six entries, three points and their handles, removing one pair still leaves two
        // points.
        if (n <= 5)
            return;
        const int32_t h = n / 2;
        for (int32_t i = 0; i < h; ++i) {
            // Either the point or its handle may be given; the pair is removed together.
            if (!SameEachCoordinate(pts[static_cast<size_t>(i)], point, 1e-6) &&
                !SameEachCoordinate(pts[static_cast<size_t>(h + i)], point, 1e-6))
                continue;
            std::vector<Pt3D> kept;
            // Points are gathered first and handles after them, to keep the two halves in step.
            for (int32_t j = 0; j < h; ++j)
                if (j != i)
                    kept.push_back(pts[static_cast<size_t>(j)]);
            for (int32_t j = 0; j < h; ++j)
                if (j != i)
                    kept.push_back(pts[static_cast<size_t>(h + j)]);
            AssignPts(kept.data(), static_cast<int32_t>(kept.size()));
            Changed();
            return;
        }
        return;
    }
    default:
        return;
    }
}

// ---- slopes -----------------------------------------------------------------------------------------

void BSplClass::ClearSlopeStatus(int32_t index, bool regenerate) {
    if (SlopeStatus.size() < 2)
        SlopeStatus.resize(2, 0);
    if (index == SlopeStart)
        SlopeStatus[0] = 0;
    else if (index == SlopeStart + 1)
        SlopeStatus[1] = 0;
    // Without regeneration the edge still shows the old slope until the next Changed, so a caller
    // can make several edits first.
    if (regenerate)
        Changed();
}

namespace {

// The base and slope point indices of one end of a through-point curve; false when the
// curve has none.
bool SlopeIndices(const BSplClass& b, bool start, int32_t* base, int32_t* slope) {
    const int32_t n = b.Pts ? b.NumDefPts : 0;
    const int32_t s = b.SlopeStart;
    // SlopeStart below 1 means that the slopes are not placed yet, and both slope points must lie
    // inside the row. With five points and SlopeStart 3, the start pairs 0 with 3 and the end
    // pairs 2 with 4.
    if (s < 1 || s + 1 >= n)
        return false;
    *base = start ? 0 : s - 1;
    *slope = start ? s : s + 1;
    return true;
}

// The result 0 means either a slope along the X axis or a curve without slope points.
double SlopeAngle(const BSplClass& b, bool start) {
    int32_t base = 0, slope = 0;
    if (!SlopeIndices(b, start, &base, &slope))
        return 0.0;
    Pt3D x, normal;
    WorkPlaneFrame(&x, &normal);
    const Pt3D origin;
    const Pt3D v = b.Pts[slope] - b.Pts[base];
    return AngleAroundAxis(&x, &origin, &v, &normal);
}

// Moves the slope point and marks it as set by the user, but does not regenerate: the edge follows
// at the next Changed.
void SetSlope(BSplClass& b, bool start, double angle) {
    int32_t base = 0, slope = 0;
    if (!SlopeIndices(b, start, &base, &slope))
        return;
    Pt3D x, normal;
    WorkPlaneFrame(&x, &normal);
    const Pt3D origin;
    Matrix3D turn;
    MakeAxisRotation(&origin, normal, angle, &turn);
    const Pt3D direction = TransformPoint(&x, &turn);
    // Only the direction changes and the slope keeps its length. From a base at the origin, a
    // slope point (3,4,0) set to angle 0 moves to (5,0,0) when X is the world axis.
    const double length = Pt3DDistance(&b.Pts[base], &b.Pts[slope]);
    b.Pts[slope] = b.Pts[base] + Pt3DScaleToLength(direction, length);
    if (b.SlopeStatus.size() < 2)
        b.SlopeStatus.resize(2, 0);
    b.SlopeStatus[start ? 0 : 1] = 1;
}

}  // namespace

double BSplClass::GetStartSlopeAngle() { return SlopeAngle(*this, true); }
double BSplClass::GetEndSlopeAngle() { return SlopeAngle(*this, false); }
void BSplClass::SetStartSlope(double angle) { SetSlope(*this, true, angle); }
void BSplClass::SetEndSlope(double angle) { SetSlope(*this, false, angle); }

// ---- points with handles ----------------------------------------------------------------------------

bool BSpl_FitThroughPoints(BSplClass* spline, bool store, std::vector<Pt3D>* handlesOut) {
    if (!spline || !spline->Pts || spline->NumDefPts < 2)
        return false;
    // A copy, because storing the result replaces the spline's own points.
    const std::vector<Pt3D> pts = PointsOf(spline);
    const int32_t n = static_cast<int32_t>(pts.size());
    BSplClass* fit = nullptr;
    // fit is null here, so a new B-spline is made; it serves only to give tangents and is deleted
    // on return.
    if (!SetBSplineFromPoints(pts.data(), n, 1, &fit) || !fit)
        return false;
    std::unique_ptr<BSplClass> temporary(fit);
    std::vector<Pt3D> handles(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        Pt3D tangent;
        ParamOf(fit, pts[static_cast<size_t>(i)], &tangent);
        // An end has one neighbouring chord, an inner point takes the shorter of two. For points
        // at 0, 4 and 10 on a line the chords are 4, 4 and 6, so the handles lie 2, 2 and 3
        // further on.
        double chord = 0.0;
        if (i == 0)
            chord = Pt3DDistance(&pts[0], &pts[1]);
        else if (i == n - 1)
            chord = Pt3DDistance(&pts[static_cast<size_t>(n - 2)], &pts[static_cast<size_t>(n - 1)]);
        else
            chord = std::min(Pt3DDistance(&pts[static_cast<size_t>(i - 1)], &pts[static_cast<size_t>(i)]),
                             Pt3DDistance(&pts[static_cast<size_t>(i)], &pts[static_cast<size_t>(i + 1)]));
        handles[static_cast<size_t>(i)] = pts[static_cast<size_t>(i)] + Pt3DScaleToLength(tangent, chord / 2.0);
    }
    if (handlesOut)
        *handlesOut = handles;
    // The spline is changed only here, after everything that can fail, and it is not regenerated:
    // that is left to the caller.
    if (store) {
        std::vector<Pt3D> all(pts);
        all.insert(all.end(), handles.begin(), handles.end());
        spline->AssignPts(all.data(), 2 * n);
    }
    return true;
}

// ---- Hermite data from another curve ------------------------------------------------------------------

int16_t BSpl_DataFromEdge(CurveClass* curve, std::vector<Pt3D>* points, std::vector<Pt3D>* offsets) {
    if (!curve || !points || !offsets)
        return 0;
    points->clear();
    offsets->clear();
    int16_t degree = 0, rational = 0;
    qenList poles(sizeof(Pt3D), 16), weights(sizeof(double), 16), knots(sizeof(double), 16);
    if (!GEI_GetCurveSplineLists(curve, &degree, &rational, &poles, &weights, &knots))
        return 0;
    const int32_t nc = poles.GetCount();
    const int32_t m = knots.GetCount();
    std::vector<double> k;
    for (int32_t i = 0; i < m; ++i)
        k.push_back(*static_cast<const double*>(knots.GetItem(i)));
    int32_t from = degree, to = nc;
    // A full knot row has nc + degree + 1 entries and its range runs from k[degree] to k[nc]. The
    // short form leaves out the first and last knot, so both indices drop by one: a cubic with
    // four poles uses 3 and 4 of eight knots, or 2 and 3 of six.
    if (m == nc + degree - 1) {
        from = degree - 1;
        to = nc - 1;
    }
    from = std::clamp<int32_t>(from, 0, m - 1);
    to = std::clamp<int32_t>(to, from, m - 1);
    if (m < 2 || to <= from)
        return 0;
    // The distinct knots of the curve's range (closer than 0.001 count as one).
    std::vector<double> distinct;
    for (int32_t i = from; i <= to; ++i)
        if (distinct.empty() || k[static_cast<size_t>(i)] - distinct.back() >= 0.001)
            distinct.push_back(k[static_cast<size_t>(i)]);
    const double first = k[static_cast<size_t>(from)], last = k[static_cast<size_t>(to)];
    const double span = last - first;
    // Guards the divisions by span, and the step back to i - 1 at the last sample, which needs two
    // knots.
    if (distinct.size() < 2 || !(span > 0.0))
        return 0;
    if (rational) {
        // The kernel keeps conics as exact rational pieces of a few wide spans whose parameter
        // does not run evenly along the curve: such a curve is sampled at equal fractions, eight
        // to a span, so that every polynomial piece covers an equal share.
        const size_t count = 8 * (distinct.size() - 1);
        // The step count had to be taken before this clear. Two spans give 16 steps and so 17
        // samples.
        distinct.clear();
        for (size_t i = 0; i <= count; ++i)
            distinct.push_back(first + span * static_cast<double>(i) / static_cast<double>(count));
    }
    for (size_t i = 0; i < distinct.size(); ++i) {
        // Turns a knot into a fraction of the range: with knots from 2 to 6, the knot 3 gives
        // 0.25. The clamp takes off rounding at the ends.
        const double t = std::clamp((distinct[i] - first) / span, 0.0, 1.0);
        Pt3D p, d;
        // Samples already added stay in the lists, so these are usable only when the result is 1.
        if (!GEI_CurvePointAt(curve, t, &p, &d))
            return 0;
        // The last sample has no gap after it and uses the one before.
        const double gap = std::max(rational ? 0.0 : 0.001,
                                    i + 1 < distinct.size() ? distinct[i + 1] - distinct[i]
                                                            : distinct[i] - distinct[i - 1]);
        // The derivative along the fraction, scaled to the fraction's share of the gap.
        points->push_back(p);
        // With a range of 4 and a gap of 1 the factor is 1 / 4 / 2 = 0.125, half the way the
        // derivative covers over the gap.
        offsets->push_back(d * (gap / span / 2.0));
    }
    return 1;
}

int16_t BSpl_FromEdgeEntity(CurveClass* curve, BSplClass** result) {
    if (!result)
        return 0;
    *result = nullptr;
    std::vector<Pt3D> points, offsets;
    if (!BSpl_DataFromEdge(curve, &points, &offsets))
        return 0;
    const size_t n = points.size();
    std::vector<Pt3D> all(points);
    // Subtype 4 stores handles as positions behind the points, so each offset is added to its
    // point.
    for (size_t i = 0; i < n; ++i)
        all.push_back(points[i] + offsets[i]);
    std::unique_ptr<BSplClass> made(new (std::nothrow) BSplClass());
    if (!made)
        return 0;
    made->SetSubType(4);
    made->AssignPts(all.data(), static_cast<int32_t>(all.size()));
    // A short count means that the points were not all taken. Either failure deletes the new
    // B-spline and leaves *result null.
    if (made->NumDefPts != static_cast<int32_t>(all.size()) || !made->Changed())
        return 0;
    *result = made.release();
    return 1;
}
