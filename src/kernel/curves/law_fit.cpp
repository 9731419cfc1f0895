// Law curves and surfaces fitted by B-splines.
#include "kernel/curves/law_fit.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/curves/law_expr.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// Sample counts tried in turn (spans doubled each time).
constexpr int kCurveFirstSamples = 17;
// The last count is itself tried: 17, 33, 65 and so on up to 2049 makes eight attempts.
constexpr int kCurveMostSamples = 2049;
constexpr int kSurfaceFirstSamples = 9;
// Counts are per direction, so the last of the five attempts, at 129, samples 16641 points.
constexpr int kSurfaceMostSamples = 129;

// The difference is tested too, because two finite ends such as -1e308 and 1e308 can be an
// infinite distance apart in double arithmetic. A range that is empty or reversed is refused.
bool GoodRange(double a, double b) {
    return std::isfinite(a) && std::isfinite(b) && a < b && std::isfinite(b - a);
}

bool LawPoint(const LawExpr& law, double a, double b, gp_Pnt* p) {
    double c[3];
    if (!law.Eval(a, b, c))
        return false;
    p->SetCoord(c[0], c[1], c[2]);
    return true;
}

// The last sample returns the end itself, since rounding could carry the formula slightly past it,
// where a law such as sqrt(1-t) on [0, 1] has no value.
double At(double from, double to, int i, int spans) {
    return i == spans ? to : from + (to - from) * static_cast<double>(i) / spans;
}

// The fitted curve of n samples, or null when the fit does not hold the tolerance. Sets
// *notFinite when the law is not finite at a sample.
Handle(Geom_BSplineCurve) FitCurve(const LawExpr& law, double t0, double t1, int n,
                                   bool* notFinite) {
    const int spans = n - 1;
    TColgp_Array1OfPnt points(1, n);
    TColStd_Array1OfReal params(1, n);
    for (int i = 0; i <= spans; ++i) {
        const double t = At(t0, t1, i, spans);
        gp_Pnt p;
        if (!LawPoint(law, t, 0.0, &p)) {
            *notFinite = true;
            return nullptr;
        }
        points.SetValue(i + 1, p);
        params.SetValue(i + 1, t);
    }
    // A law that ends where it starts makes a closed curve.
    if (points(1).Distance(points(n)) <= Precision::Confusion())
        points.SetValue(n, points(1));
    // Passing the law's own t values makes the curve's parameter the law's. The fit may use
    // degrees 3 to 8 and is asked for a tenth of the tolerance, 1e-7, which leaves a margin for
    // the checks below.
    GeomAPI_PointsToBSpline fit(points, params, 3, 8, GeomAbs_C2, 0.1 * kLawCurveTolerance);
    if (!fit.IsDone())
        return nullptr;
    Handle(Geom_BSplineCurve) curve = fit.Curve();
    // Held to the law at the samples and halfway between them.
    for (int i = 0; i < 2 * spans; ++i) {
        // These are points the fit was not given. With 16 spans, i = 0 and 1 fall at 1/64 and 3/64
        // of the range, a quarter and three quarters of the way through the first span.
        const double t = t0 + (t1 - t0) * (static_cast<double>(i) + 0.5) / (2.0 * spans);
        gp_Pnt p;
        if (!LawPoint(law, t, 0.0, &p)) {
            *notFinite = true;
            return nullptr;
        }
        // Null with notFinite untouched tells the caller to try again with more samples.
        if (curve->Value(t).Distance(p) > kLawCurveTolerance)
            return nullptr;
    }
    // Compares with the stored points, not the law, so a closed curve is held to its start point
    // at the last sample.
    for (int i = 1; i <= n; ++i)
        if (curve->Value(params(i)).Distance(points(i)) > kLawCurveTolerance)
            return nullptr;
    return curve;
}

// Reports as FitCurve does: null means the fit was not good enough, unless notFinite is set. Rows
// of the point grid follow u and columns follow v.
Handle(Geom_BSplineSurface) FitSurface(const LawExpr& law, double u0, double u1, double v0,
                                       double v1, int n, bool* notFinite) {
    const int spans = n - 1;
    TColgp_Array2OfPnt points(1, n, 1, n);
    for (int i = 0; i <= spans; ++i)
        for (int j = 0; j <= spans; ++j) {
            gp_Pnt p;
            if (!LawPoint(law, At(u0, u1, i, spans), At(v0, v1, j, spans), &p)) {
                *notFinite = true;
                return nullptr;
            }
            points.SetValue(i + 1, j + 1, p);
        }
    // Evenly spaced samples: the fitted surface's parameters are the law's, scaled.
    GeomAPI_PointsToBSplineSurface fit;
    fit.Init(points, Approx_IsoParametric, 3, 8, GeomAbs_C2, 0.1 * kLawSurfaceTolerance);
    if (!fit.IsDone())
        return nullptr;
    Handle(Geom_BSplineSurface) surface = fit.Surface();
    double su0 = 0, su1 = 0, sv0 = 0, sv1 = 0;
    surface->Bounds(su0, su1, sv0, sv1);
    // Surface parameter per unit of law parameter. If the fit runs over 0..1 and the law over
    // 2..6, du is 0.25 and the knot 0.5 moves to 2 + 0.5/0.25 = 4.
    const double du = (su1 - su0) / (u1 - u0), dv = (sv1 - sv0) / (v1 - v0);
    // Map the surface's parameters onto the law's.
    TColStd_Array1OfReal uk(1, surface->NbUKnots()), vk(1, surface->NbVKnots());
    surface->UKnots(uk);
    surface->VKnots(vk);
    // The last knot is set to u1 directly, so that rounding cannot leave the surface ending beside
    // the requested range. Moving the knots linearly changes the parameters but not the shape.
    for (int i = uk.Lower(); i <= uk.Upper(); ++i)
        uk.SetValue(i, i == uk.Upper() ? u1 : u0 + (uk(i) - su0) / du);
    for (int i = vk.Lower(); i <= vk.Upper(); ++i)
        vk.SetValue(i, i == vk.Upper() ? v1 : v0 + (vk(i) - sv0) / dv);
    surface->SetUKnots(uk);
    surface->SetVKnots(vk);
    // Even indices fall on the samples and odd ones halfway between them, in both directions; 9
    // samples give a 17 by 17 grid. The comparison is by parameter, so it must come after the
    // knots are remapped.
    for (int i = 0; i < 2 * spans + 1; ++i)
        for (int j = 0; j < 2 * spans + 1; ++j) {
            const double u = std::min(u1, u0 + (u1 - u0) * i / (2.0 * spans));
            const double v = std::min(v1, v0 + (v1 - v0) * j / (2.0 * spans));
            gp_Pnt p;
            if (!LawPoint(law, u, v, &p)) {
                *notFinite = true;
                return nullptr;
            }
            if (surface->Value(u, v).Distance(p) > kLawSurfaceTolerance)
                return nullptr;
        }
    return surface;
}

}  // namespace

// Clears the output before parsing, so a text that does not parse leaves null there. The parser's
// reason travels in the result; a null out is refused by the overload below.
KernelResult KernelLawCurveWire(std::string_view text, double t0, double t1, BodyData** out) {
    if (out)
        *out = nullptr;
    std::string why;
    auto law = LawExpr::Parse(text, LawKind::Curve, &why);
    if (!law)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, why);
    return KernelLawCurveWire(*law, t0, t1, out);
}

KernelResult KernelLawCurveWire(const LawExpr& law, double t0, double t1, BodyData** out) {
    if (!out)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (law.Kind() != LawKind::Curve || !GoodRange(t0, t1))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "bad law curve range");
    BodyData* made = nullptr;
    KernelResult r = KernelGuard("KernelLawCurveWire", KERR_MAKE_SHAPE, [&]() {
        // 2n - 1 doubles the spans, so the earlier sample positions stay in the finer set.
        for (int n = kCurveFirstSamples; n <= kCurveMostSamples; n = 2 * n - 1) {
            bool notFinite = false;
            Handle(Geom_BSplineCurve) curve = FitCurve(law, t0, t1, n, &notFinite);
            // Must be tested before the null check, since both cases return no curve. A law
            // without a finite value ends the search at once, where a poor fit goes on to the next
            // count.
            if (notFinite)
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "the law is not finite over its range");
            if (curve.IsNull())
                continue;
            BRepBuilderAPI_MakeEdge edge(curve, t0, t1);
            if (!edge.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE);
            BRepBuilderAPI_MakeWire wire(edge.Edge());
            if (!wire.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE);
            made = NewBodyData(wire.Wire());
            return made ? KernelResult::Success() : KernelResult::Failure(KERR_OUT_OF_MEMORY);
        }
        return KernelResult::Failure(KERR_NOT_DONE, "the law curve cannot be fitted within 1e-6");
    });
    // The new body is handed over only on success; after a failure the output keeps the null set
    // at the top.
    if (r.ok())
        *out = made;
    return r;
}

KernelResult KernelLawSheet(std::string_view text, double u0, double u1, double v0, double v1,
                            BodyData** out) {
    if (out)
        *out = nullptr;
    std::string why;
    auto law = LawExpr::Parse(text, LawKind::Surface, &why);
    if (!law)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, why);
    return KernelLawSheet(*law, u0, u1, v0, v1, out);
}

KernelResult KernelLawSheet(const LawExpr& law, double u0, double u1, double v0, double v1,
                            BodyData** out) {
    if (!out)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (law.Kind() != LawKind::Surface || !GoodRange(u0, u1) || !GoodRange(v0, v1))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "bad law surface range");
    BodyData* made = nullptr;
    KernelResult r = KernelGuard("KernelLawSheet", KERR_MAKE_SHAPE, [&]() {
        // The same search as for the curve, but every doubling roughly quadruples the points to
        // evaluate and fit, hence the lower limit.
        for (int n = kSurfaceFirstSamples; n <= kSurfaceMostSamples; n = 2 * n - 1) {
            bool notFinite = false;
            Handle(Geom_BSplineSurface) surface = FitSurface(law, u0, u1, v0, v1, n, &notFinite);
            if (notFinite)
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "the law is not finite over its range");
            if (surface.IsNull())
                continue;
            // The tolerance is the one for recognising degenerate edges, needed where a law
            // shrinks a side to a point, as vec(cos(u)*sin(v), sin(u)*sin(v), cos(v)) does at v =
            // 0.
            BRepBuilderAPI_MakeFace face(surface, Precision::Confusion());
            if (!face.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE);
            made = NewBodyData(face.Face());
            return made ? KernelResult::Success() : KernelResult::Failure(KERR_OUT_OF_MEMORY);
        }
        // Reached only when the fits at all the counts, up to 129 by 129, missed the tolerance.
        return KernelResult::Failure(KERR_NOT_DONE, "the law surface cannot be fitted within 1e-5");
    });
    if (r.ok())
        *out = made;
    return r;
}
