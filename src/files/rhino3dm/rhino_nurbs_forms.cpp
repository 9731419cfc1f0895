// NURBS forms of arcs, lines, plane, sum and revolution surfaces, stored as the file stores NURBS
// curves and surfaces (knots without the end repeats, homogeneous control points when rational).
#include "files/rhino3dm/rhino_nurbs_forms.h"

#include <cmath>

namespace rhino3dm {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Used twice: a sweep may exceed a full turn by this much, and a quotient just above a whole
// number of quarter turns does not gain an extra span.
constexpr double kAngleTolerance = 1e-9;

bool Finite(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

Point3 Plus(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 Minus(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 Times(const Point3& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
double Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3 Cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const Point3& a) { return std::sqrt(Dot(a, a)); }

// Control point i of the curve as a point and its weight.
void CurvePoint(const NurbsCurveData& c, int32_t i, Point3* p, double* w) {
    double x, y, z;
    c.Cv(i, &x, &y, &z, w);
    // A weight that is zero, negative or NaN counts as 1, so the division below cannot blow up on
    // it.
    if (!(*w > 0.0))
        *w = 1.0;
    *p = {x / *w, y / *w, z / *w};
}

// Checks the shape only: enough control points for the order, the exact knot count and enough
// stored values for Cv to read. Non-finite coordinates pass here; the surface builders test each
// point they compute.
bool UsableCurve(const NurbsCurveData& c) {
    return c.order >= 2 && c.cvCount >= c.order &&
           c.knots.size() == static_cast<size_t>(c.order + c.cvCount - 2) &&
           c.cvs.size() >= static_cast<size_t>(c.cvCount) * (c.dim + (c.isRational ? 1 : 0));
}

// Stores the surface's control point (i, j) from a point and its weight.
void SetSurfacePoint(NurbsSurfaceData* s, int32_t i, int32_t j, const Point3& p, double w) {
    const size_t size = static_cast<size_t>(s->dim + (s->isRational ? 1 : 0));
    // The second index runs fastest. With cvCount[1] = 3 and four values per rational point, point
    // (1, 2) starts at (1 * 3 + 2) * 4 = 20.
    double* at = s->cvs.data() + (static_cast<size_t>(i) * s->cvCount[1] + j) * size;
    const double f = s->isRational ? w : 1.0;
    at[0] = p.x * f;
    at[1] = p.y * f;
    at[2] = p.z * f;
    if (s->isRational)
        at[3] = w;
}

// Discards whatever the surface held and sizes the control points, which SetSurfacePoint needs
// before its first call. The knots stay empty, so the caller must fill both directions.
void PrepareSurface(NurbsSurfaceData* s, bool rational, int32_t orderU, int32_t orderV,
                    int32_t nu, int32_t nv) {
    *s = NurbsSurfaceData();
    s->dim = 3;
    s->isRational = rational ? 1 : 0;
    s->order[0] = orderU;
    s->order[1] = orderV;
    s->cvCount[0] = nu;
    s->cvCount[1] = nv;
    s->cvs.assign(static_cast<size_t>(nu) * nv * (rational ? 4 : 3), 0.0);
}

}  // namespace

bool ArcNurbsForm(const PlaneFrame& frame, double radius, double a0, double a1, double t0,
                  double t1, int32_t dim, NurbsCurveData* out) {
    const double sweep = a1 - a0;
    if (!out || !(radius > 0.0) || !std::isfinite(radius) || !(sweep > 0.0) ||
        sweep > 2 * kPi + kAngleTolerance || !std::isfinite(a0) || !(t1 > t0) ||
        !std::isfinite(t0) || !std::isfinite(t1) || (dim != 2 && dim != 3) ||
        !Finite(frame.origin) || !Finite(frame.xaxis) || !Finite(frame.yaxis))
        return false;
    // One span covers at most a quarter turn: a sweep of 100 degrees gives ceil(1.11) = 2 spans of
    // 50 degrees, a half turn 2, a full turn 4. A sweep so tiny that the tolerance takes it to
    // zero still gets one span.
    int32_t spans = static_cast<int32_t>(std::ceil(sweep / (kPi / 2) - kAngleTolerance));
    spans = spans < 1 ? 1 : spans > 4 ? 4 : spans;
    const double step = sweep / spans;
    // Half a step is at most about 45 degrees, so this cosine stays near 0.707 or above and can be
    // divided by below.
    const double middleWeight = std::cos(step / 2);
    NurbsCurveData& c = *out;
    c = NurbsCurveData();
    c.dim = dim;
    c.isRational = 1;
    c.order = 3;
    c.cvCount = 2 * spans + 1;
    // Every span boundary is a double knot, which gives 2 * spans + 2 knots, the order + cvCount -
    // 2 that UsableCurve demands. Two spans over 0 to 1 give 0 0 0.5 0.5 1 1. The last pair takes
    // t1 itself, so rounding cannot shift the end of the domain.
    for (int32_t k = 0; k <= spans; ++k) {
        const double t = k == spans ? t1 : t0 + (t1 - t0) * k / spans;
        c.knots.push_back(t);
        c.knots.push_back(t);
    }
    auto put = [&](double angle, double scale, double w) {
        const Point3 p = Plus(frame.origin, Plus(Times(frame.xaxis, radius * scale * std::cos(angle)),
                                                 Times(frame.yaxis, radius * scale * std::sin(angle))));
        c.cvs.push_back(p.x * w);
        c.cvs.push_back(p.y * w);
        if (dim == 3)
            c.cvs.push_back(p.z * w);
        c.cvs.push_back(w);
    };
    // Each span adds its start point and the corner where the tangents at its two ends meet; the
    // next span's start, or the final point after the loop, closes it. On a unit circle's first
    // quarter the corner is at radius 1 / 0.707, that is (1, 1), with weight 0.707.
    for (int32_t k = 0; k < spans; ++k) {
        put(a0 + k * step, 1.0, 1.0);
        put(a0 + (k + 0.5) * step, 1.0 / middleWeight, middleWeight);
    }
    put(a1, 1.0, 1.0);
    return true;
}

bool LineNurbsForm(const LineCurveData& line, NurbsCurveData* out) {
    if (!out || !Finite(line.from) || !Finite(line.to) || !(line.t1 > line.t0) ||
        !std::isfinite(line.t0) || !std::isfinite(line.t1))
        return false;
    NurbsCurveData& c = *out;
    c = NurbsCurveData();
    c.dim = 3;
    c.order = 2;
    c.cvCount = 2;
    c.knots = {line.t0, line.t1};
    c.cvs = {line.from.x, line.from.y, line.from.z, line.to.x, line.to.y, line.to.z};
    return true;
}

// du and dv are the parameter domains and must increase; ex and ey are the extents along the
// frame's axes and only need to differ, so a decreasing extent mirrors the plane. With du 0 to 1
// and ex 0 to 10, parameter 0.5 lies at 5 along the x axis.
bool PlaneNurbsForm(const PlaneFrame& frame, const double du[2], const double dv[2],
                    const double ex[2], const double ey[2], NurbsSurfaceData* out) {
    if (!out || !Finite(frame.origin) || !Finite(frame.xaxis) || !Finite(frame.yaxis))
        return false;
    for (const double* interval : {du, dv, ex, ey})
        if (!std::isfinite(interval[0]) || !std::isfinite(interval[1]))
            return false;
    if (!(du[1] > du[0]) || !(dv[1] > dv[0]) || ex[0] == ex[1] || ey[0] == ey[1])
        return false;
    PrepareSurface(out, false, 2, 2, 2, 2);
    out->knots[0] = {du[0], du[1]};
    out->knots[1] = {dv[0], dv[1]};
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 2; ++j)
            SetSurfacePoint(out, i, j,
                            Plus(frame.origin, Plus(Times(frame.xaxis, ex[i]), Times(frame.yaxis, ey[j]))),
                            1.0);
    return true;
}

// The point at (u, v) is a(u) + b(v) + base. Adding control points pairwise and multiplying their
// weights gives this exactly, because the denominator of the product form splits into those of the
// two curves.
bool SumNurbsForm(const NurbsCurveData& a, const NurbsCurveData& b, const Point3& base,
                  NurbsSurfaceData* out) {
    if (!out || !UsableCurve(a) || !UsableCurve(b) || !Finite(base))
        return false;
    PrepareSurface(out, a.isRational || b.isRational, a.order, b.order, a.cvCount, b.cvCount);
    out->knots[0] = a.knots;
    out->knots[1] = b.knots;
    for (int32_t i = 0; i < a.cvCount; ++i) {
        Point3 p;
        double wp = 1.0;
        CurvePoint(a, i, &p, &wp);
        for (int32_t j = 0; j < b.cvCount; ++j) {
            Point3 q;
            double wq = 1.0;
            CurvePoint(b, j, &q, &wq);
            const Point3 s = Plus(Plus(p, q), base);
            // By now the surface is partly filled, so its contents count only when the result is
            // true.
            if (!Finite(s))
                return false;
            SetSurfacePoint(out, i, j, s, wp * wq);
        }
    }
    return true;
}

// The angles a0 to a1 are spread over the parameters t0 to t1. Within a span the rational
// quadratic does not move at constant angular speed, so a parameter there generally differs from
// the true angle, while the span ends agree.
bool RevolutionNurbsForm(const NurbsCurveData& profile, const Point3& from, const Point3& to,
                         double a0, double a1, double t0, double t1, bool transposed,
                         NurbsSurfaceData* out) {
    if (!out || !UsableCurve(profile) || !Finite(from) || !Finite(to))
        return false;
    const Point3 axis = Minus(to, from);
    const double axisLength = Length(axis);
    if (!(axisLength > 0.0) || !std::isfinite(axisLength))
        return false;
    // The turn as an arc of the unit circle; its control points turn and stretch the profile's.
    NurbsCurveData arc;
    const PlaneFrame unit{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (!ArcNurbsForm(unit, 1.0, a0, a1, t0, t1, 2, &arc))
        return false;
    const Point3 z = Times(axis, 1.0 / axisLength);
    // The helper must not be nearly parallel to the axis, or the cross product would vanish and
    // its normalising fail. An axis along x takes the y helper.
    const Point3 helper = std::fabs(z.x) < 0.9 ? Point3{1, 0, 0} : Point3{0, 1, 0};
    Point3 x = Cross(helper, z);
    x = Times(x, 1.0 / Length(x));
    // Any x perpendicular to the axis would do, since the profile is measured in this frame and
    // turned within it. The right-handed order makes positive angles turn counter-clockwise about
    // the direction from "from" to "to".
    const Point3 y = Cross(z, x);
    const int32_t na = arc.cvCount, np = profile.cvCount;
    // The transposed form puts the profile in the first direction. Knots, orders and counts swap
    // here, and the indices in the loop below must swap with them.
    if (transposed) {
        PrepareSurface(out, true, profile.order, 3, np, na);
        out->knots[0] = profile.knots;
        out->knots[1] = arc.knots;
    } else {
        PrepareSurface(out, true, 3, profile.order, na, np);
        out->knots[0] = arc.knots;
        out->knots[1] = profile.knots;
    }
    for (int32_t i = 0; i < na; ++i) {
        Point3 turn;
        double wa = 1.0;
        CurvePoint(arc, i, &turn, &wa);
        for (int32_t j = 0; j < np; ++j) {
            Point3 p;
            double wp = 1.0;
            CurvePoint(profile, j, &p, &wp);
            const Point3 local = Minus(p, from);
            const double lx = Dot(local, x), ly = Dot(local, y), lz = Dot(local, z);
            // Rotates (lx, ly) by the arc point's angle and scales it by that point's distance
            // from the centre. For the corner (1, 1), a profile point at (2, 0) goes to (2, 2).
            // The height lz is unchanged, and a point on the axis stays put, collapsing its row to
            // one point.
            const double rx = turn.x * lx - turn.y * ly, ry = turn.y * lx + turn.x * ly;
            const Point3 s = Plus(from, Plus(Plus(Times(x, rx), Times(y, ry)), Times(z, lz)));
            if (!Finite(s))
                return false;
            if (transposed)
                SetSurfacePoint(out, j, i, s, wa * wp);
            else
                SetSurfacePoint(out, i, j, s, wa * wp);
        }
    }
    return true;
}

bool HasNurbsSurface(const Geometry& g) {
    return g.read && (g.kind == ClassKind::NurbsSurface || g.kind == ClassKind::PlaneSurface ||
                      g.kind == ClassKind::RevSurface || g.kind == ClassKind::SumSurface);
}

// Arcs are already held as NURBS and are copied, while a line is converted on each call and fails
// if its interval does not increase. Poly curves, polylines and the other kinds give false and
// leave the output untouched.
bool CurveNurbsForm(const Geometry& g, NurbsCurveData* out) {
    if (!g.read || !out)
        return false;
    switch (g.kind) {
    case ClassKind::NurbsCurve:
    case ClassKind::ArcCurve:
        *out = g.nurbsCurve;
        return true;
    case ClassKind::LineCurve:
        return LineNurbsForm(g.line, out);
    default:
        return false;
    }
}

}  // namespace rhino3dm
