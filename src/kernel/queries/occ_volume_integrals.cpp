// Volume integrals of faces, knot span by knot span.
//
// By the divergence theorem a solid's integral of 1, x, or x y is the integral over its faces of
// (P . N) / 3, x (P . N) / 4 or x y (P . N) / 5, with P the point taken from the chosen centre
// and N dA = (Su x Sv) du dv the outward area element. Over a face's parameter domain D
// Green's theorem turns the double integral of G (u, v) into the boundary integral of H dv,
// H (u, v) being the integral of G from the face's least u to u: the inner integral runs along u
// at one v, split at the surface's knots; the outer one along each boundary curve, split at its
// own knots and where it crosses a knot line of the surface. Inside the pieces the integrands
// are smooth (polynomial on a polynomial surface, where Gauss rules of enough points are exact).
#include "kernel/queries/occ_volume_integrals.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp.hxx>
#include <gp_Mat.hxx>
#include <math.hxx>
#include <math_Vector.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kLowOrder = 8;
constexpr int32_t kHighOrder = 16;
// The deepest halving of a piece whose two Gauss rules still disagree.
constexpr int32_t kMaxDepth = 12;
// What two rules may differ by on one piece: this share of the body's size to the power of
// the integral (3 for the volume, 4 for first moments, 5 for second moments).
constexpr double kPieceTolerance = 1e-14;
// Samples per piece of boundary curve when looking for crossings of knot lines.
constexpr int32_t kCrossingSamples = 16;

struct GaussRule {
    std::vector<double> x, w;
};

// Gauss-Legendre rules of 1 to 16 points (made once; the table is read-only afterwards).
const GaussRule& RuleOf(int32_t n) {
    static const std::vector<GaussRule> rules = [] {
        std::vector<GaussRule> made(kHighOrder + 1);
        for (int32_t k = 1; k <= kHighOrder; ++k) {
            math_Vector p(1, k), w(1, k);
            math::GaussPoints(k, p);
            math::GaussWeights(k, w);
            for (int32_t i = 1; i <= k; ++i) {
                made[k].x.push_back(p(i));
                made[k].w.push_back(w(i));
            }
        }
        return made;
    }();
    return rules[static_cast<size_t>(std::clamp<int32_t>(n, 1, kHighOrder))];
}

void AddScaled(VolumeSums& to, const VolumeSums& from, double w) {
    for (size_t i = 0; i < to.size(); ++i)
        to[i] += w * from[i];
}

bool AllFinite(const VolumeSums& s) {
    return std::all_of(s.begin(), s.end(), [](double x) { return std::isfinite(x); });
}

// The degree along u of a surface on which the integrands are polynomial along u (non-rational
// splines, planes, straight sweeps of non-rational curves); 0 for any other.
int32_t PolynomialDegreeU(const BRepAdaptor_Surface& s) {
    switch (s.GetType()) {
    case GeomAbs_Plane:
        return 1;
    case GeomAbs_BSplineSurface: {
        const Handle(Geom_BSplineSurface) b = s.BSpline();
        return b->IsURational() || b->IsVRational() ? 0 : b->UDegree();
    }
    case GeomAbs_BezierSurface: {
        const Handle(Geom_BezierSurface) b = s.Bezier();
        return b->IsURational() || b->IsVRational() ? 0 : b->UDegree();
    }
    case GeomAbs_SurfaceOfExtrusion: {
        const Handle(Adaptor3d_Curve) c = s.BasisCurve();
        switch (c->GetType()) {
        case GeomAbs_Line:
            return 1;
        case GeomAbs_BSplineCurve:
            return c->BSpline()->IsRational() ? 0 : c->BSpline()->Degree();
        case GeomAbs_BezierCurve:
            return c->Bezier()->IsRational() ? 0 : c->Bezier()->Degree();
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// Whether v stays the same all along a boundary curve (a line along u, or a spline whose poles
// all share one v): such a curve adds nothing to the boundary integral of H dv.
bool ConstantV(Handle(Geom2d_Curve) curve) {
    while (!curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)))
        curve = Handle(Geom2d_TrimmedCurve)::DownCast(curve)->BasisCurve();
    if (const Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(curve))
        return line->Direction().Y() == 0.0;
    auto samePoles = [](const TColgp_Array1OfPnt2d& poles) {
        for (int32_t i = poles.Lower() + 1; i <= poles.Upper(); ++i)
            if (poles(i).Y() != poles(poles.Lower()).Y())
                return false;
        return true;
    };
    if (const Handle(Geom2d_BSplineCurve) b = Handle(Geom2d_BSplineCurve)::DownCast(curve))
        return samePoles(b->Poles());
    if (const Handle(Geom2d_BezierCurve) b = Handle(Geom2d_BezierCurve)::DownCast(curve))
        return samePoles(b->Poles());
    return false;
}

class FaceIntegrator {
public:
    FaceIntegrator(const TopoDS_Face& face, const gp_Pnt& about, double size)
        : surface_(face, Standard_True), about_(about.XYZ()) {
        Breaks(true, uBreaks_);
        Breaks(false, vBreaks_);
        uStart_ = surface_.FirstUParameter();
        const double s3 = size * size * size;
        tolerance_[0] = kPieceTolerance * s3;
        for (size_t i = 1; i < 4; ++i)
            tolerance_[i] = kPieceTolerance * s3 * size;
        for (size_t i = 4; i < tolerance_.size(); ++i)
            tolerance_[i] = kPieceTolerance * s3 * size * size;
        const int32_t degree = PolynomialDegreeU(surface_);
        // Along u the second moments are of degree 5 d - 1: exact with ceil (5 d / 2) points.
        innerOrder_ = degree > 0 && (5 * degree + 1) / 2 <= kHighOrder
                          ? std::max<int32_t>((5 * degree + 1) / 2, 2)
                          : 0;
    }

    // The face's integrals, by the orientation it is used with; false when the surface cannot
    // be integrated (infinite bounds without a boundary).
    bool Integrate(const TopoDS_Face& face, VolumeSums* sums) {
        VolumeSums total{};
        const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
        bool anyEdge = false;
        for (TopExp_Explorer ex(forward, TopAbs_EDGE); ex.More(); ex.Next()) {
            anyEdge = true;
            Boundary(TopoDS::Edge(ex.Current()), forward, total);
        }
        if (!anyEdge) {
            // The whole of a bounded surface: only its side at the greatest u adds to the
            // boundary integral.
            const double u1 = surface_.LastUParameter(), v0 = surface_.FirstVParameter(),
                         v1 = surface_.LastVParameter();
            if (Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
                Precision::IsInfinite(v1) || Precision::IsInfinite(uStart_))
                return false;
            std::vector<double> cuts{v0};
            for (double k : vBreaks_)
                if (k > cuts.back() && k < v1)
                    cuts.push_back(k);
            cuts.push_back(v1);
            auto side = [&](double v, VolumeSums& g) { Inner(u1, v, g); };
            for (size_t i = 0; i + 1 < cuts.size(); ++i) {
                VolumeSums piece{};
                Adaptive(cuts[i], cuts[i + 1], side, piece, 0, &error_);
                AddScaled(total, piece, 1.0);
            }
        }
        if (face.Orientation() == TopAbs_REVERSED)
            for (double& x : total)
                x = -x;
        if (!AllFinite(total))
            return false;
        *sums = total;
        return true;
    }

    double Error() const { return error_; }

private:
    void Breaks(bool alongU, std::vector<double>& out) {
        const int32_t n = alongU ? surface_.NbUIntervals(GeomAbs_CN)
                                 : surface_.NbVIntervals(GeomAbs_CN);
        if (n < 1)
            return;
        TColStd_Array1OfReal t(1, n + 1);
        if (alongU)
            surface_.UIntervals(t, GeomAbs_CN);
        else
            surface_.VIntervals(t, GeomAbs_CN);
        for (int32_t i = 1; i <= n + 1; ++i)
            out.push_back(t(i));
        std::sort(out.begin(), out.end());
    }

    void Integrand(double u, double v, VolumeSums& g) const {
        gp_Pnt p;
        gp_Vec su, sv;
        surface_.D1(u, v, p, su, sv);
        const gp_XYZ d = p.XYZ() - about_;
        const double f = d.Dot(su.XYZ().Crossed(sv.XYZ()));
        const double x = d.X(), y = d.Y(), z = d.Z();
        g = {f / 3.0,           x * f / 4.0,       y * f / 4.0,       z * f / 4.0,
             x * x * f / 5.0,   y * y * f / 5.0,   z * z * f / 5.0,   x * y * f / 5.0,
             y * z * f / 5.0,   z * x * f / 5.0};
    }

    template <class F>
    static void Gauss(double a, double b, int32_t n, const F& fn, VolumeSums& out) {
        const GaussRule& rule = RuleOf(n);
        out.fill(0.0);
        const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
        VolumeSums g{};
        for (size_t i = 0; i < rule.x.size(); ++i) {
            fn(mid + half * rule.x[i], g);
            AddScaled(out, g, rule.w[i] * half);
        }
    }

    // Two rules on [a, b]; where they differ by more than the tolerance the piece is halved.
    template <class F>
    void Adaptive(double a, double b, const F& fn, VolumeSums& out, int32_t depth,
                  double* error) const {
        VolumeSums low{}, high{};
        Gauss(a, b, kLowOrder, fn, low);
        Gauss(a, b, kHighOrder, fn, high);
        bool close = true;
        for (size_t i = 0; i < high.size() && close; ++i)
            close = std::fabs(high[i] - low[i]) <= tolerance_[i];
        if (close || depth >= kMaxDepth || !AllFinite(high)) {
            out = high;
            if (error)
                *error += std::fabs(high[0] - low[0]);
            return;
        }
        const double mid = 0.5 * (a + b);
        VolumeSums left{}, right{};
        Adaptive(a, mid, fn, left, depth + 1, error);
        Adaptive(mid, b, fn, right, depth + 1, error);
        out = left;
        AddScaled(out, right, 1.0);
    }

    // H (u, v): the integral of the integrand along u from the face's least u.
    void Inner(double u, double v, VolumeSums& out) const {
        out.fill(0.0);
        const double lo = std::min(uStart_, u), hi = std::max(uStart_, u);
        if (!(hi > lo))
            return;
        auto along = [&](double s, VolumeSums& g) { Integrand(s, v, g); };
        auto piece = [&](double a, double b) {
            VolumeSums part{};
            if (innerOrder_ > 0)
                Gauss(a, b, innerOrder_, along, part);
            else
                Adaptive(a, b, along, part, 0, nullptr);
            AddScaled(out, part, 1.0);
        };
        double a = lo;
        for (double k : uBreaks_) {
            if (k <= a)
                continue;
            if (k >= hi)
                break;
            piece(a, k);
            a = k;
        }
        piece(a, hi);
        if (u < uStart_)
            for (double& x : out)
                x = -x;
    }

    // Parameters of the curve where its u or v crosses an inner knot line of the surface.
    void Crossings(const Geom2dAdaptor_Curve& c, double a, double b,
                   std::vector<double>& cuts) const {
        for (int32_t which = 0; which < 2; ++which) {
            const std::vector<double>& lines = which == 0 ? uBreaks_ : vBreaks_;
            if (lines.size() <= 2)
                continue;
            for (size_t k = 1; k + 1 < lines.size(); ++k) {
                const double line = lines[k];
                auto off = [&](double s) {
                    const gp_Pnt2d p = c.Value(s);
                    return (which == 0 ? p.X() : p.Y()) - line;
                };
                double s0 = a, f0 = off(a);
                for (int32_t i = 1; i <= kCrossingSamples; ++i) {
                    const double s1 = a + (b - a) * i / kCrossingSamples, f1 = off(s1);
                    if ((f0 < 0.0 && f1 > 0.0) || (f0 > 0.0 && f1 < 0.0)) {
                        double x0 = s0, x1 = s1, g0 = f0;
                        for (int32_t it = 0; it < 60 && x1 - x0 > 0.0; ++it) {
                            const double xm = 0.5 * (x0 + x1), gm = off(xm);
                            if ((gm < 0.0) == (g0 < 0.0)) {
                                x0 = xm;
                                g0 = gm;
                            } else {
                                x1 = xm;
                            }
                        }
                        cuts.push_back(0.5 * (x0 + x1));
                    }
                    s0 = s1;
                    f0 = f1;
                }
            }
        }
    }

    // One boundary curve's share of the integral of H dv, in the sense the face uses it.
    void Boundary(const TopoDS_Edge& edge, const TopoDS_Face& face, VolumeSums& total) {
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (pcurve.IsNull() || !(last > first) || ConstantV(pcurve))
            return;
        const Geom2dAdaptor_Curve c(pcurve, first, last);
        std::vector<double> cuts{first, last};
        const int32_t n = c.NbIntervals(GeomAbs_CN);
        if (n > 0) {
            TColStd_Array1OfReal t(1, n + 1);
            c.Intervals(t, GeomAbs_CN);
            for (int32_t i = 1; i <= n + 1; ++i)
                if (t(i) > first && t(i) < last)
                    cuts.push_back(t(i));
        }
        std::sort(cuts.begin(), cuts.end());
        const std::vector<double> spans = cuts;
        for (size_t i = 0; i + 1 < spans.size(); ++i)
            if (spans[i + 1] > spans[i])
                Crossings(c, spans[i], spans[i + 1], cuts);
        std::sort(cuts.begin(), cuts.end());
        const double gap = 1e-14 * (last - first);
        std::vector<double> pieces;
        for (double x : cuts)
            if (x >= first && x <= last && (pieces.empty() || x > pieces.back() + gap))
                pieces.push_back(x);
        if (pieces.size() < 2)
            return;
        pieces.back() = last;
        const double sense = edge.Orientation() == TopAbs_REVERSED ? -1.0 : 1.0;
        auto along = [&](double s, VolumeSums& g) {
            gp_Pnt2d p;
            gp_Vec2d d;
            c.D1(s, p, d);
            if (d.Y() == 0.0) {
                g.fill(0.0);
                return;
            }
            Inner(p.X(), p.Y(), g);
            for (double& x : g)
                x *= d.Y();
        };
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            VolumeSums piece{};
            Adaptive(pieces[i], pieces[i + 1], along, piece, 0, &error_);
            AddScaled(total, piece, sense);
        }
    }

    BRepAdaptor_Surface surface_;
    gp_XYZ about_;
    std::vector<double> uBreaks_, vBreaks_;
    double uStart_ = 0.0;
    std::array<double, 10> tolerance_{};
    int32_t innerOrder_ = 0;  // Gauss points of the inner integral, 0 adaptive
    double error_ = 0.0;
};

} // namespace

bool KernelFaceVolumeSums(const TopoDS_Face& face, const gp_Pnt& about, double size,
                          VolumeSums* sums, double* error) {
    if (sums == nullptr || face.IsNull())
        return false;
    TopLoc_Location location;
    if (BRep_Tool::Surface(face, location).IsNull())
        return false;
    FaceIntegrator integrator(face, about, std::max(size, 1e-300));
    VolumeSums share{};
    if (!integrator.Integrate(face, &share))
        return false;
    AddScaled(*sums, share, 1.0);
    if (error)
        *error += integrator.Error();
    return true;
}

VolumeSumsProps::VolumeSumsProps(const gp_Pnt& about, const VolumeSums& s) {
    loc = about;
    dim = s[0];
    // The centre of mass is kept from the location (CentreOfMass adds the location back).
    g = std::fabs(dim) > 0.0 ? gp_Pnt(s[1] / dim, s[2] / dim, s[3] / dim) : gp::Origin();
    // The matrix of inertia at the location: moments on the diagonal, products negated.
    const double xx = s[4], yy = s[5], zz = s[6], xy = s[7], yz = s[8], zx = s[9];
    inertia = gp_Mat(gp_XYZ(yy + zz, -xy, -zx), gp_XYZ(-xy, xx + zz, -yz),
                     gp_XYZ(-zx, -yz, xx + yy));
}
