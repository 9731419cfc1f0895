// The kernel edges of curves on plain data: straight, segment and arc wires, NURBS wires in and
// spline data out, joined spline edges, the ends of a curve edge, and the arc tangent to three
// edges. The curve entities build on these (curves/curve_kernel.h).
#include "kernel/curves/kernel_wires.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <Geom2dGcc.hxx>
#include <BSplCLib.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc_Circ2d3Tan.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>
#include <GCE2d_MakeCircle.hxx>
#include <GeomAPI.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_curve_occ.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

bool KernelUsablePoint(const Pt3D& p) {
    for (double c : {p.x, p.y, p.z})
        if (!std::isfinite(c) || std::fabs(c) >= 1e100)
            return false;
    return true;
}

bool KernelUsableLength(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e100;
}

bool KernelUsableSize(double v) {
    return KernelUsableLength(v) && std::fabs(v) > kKernelRestingResAbs;
}

bool KernelUsablePlacement(const Pt3D& at, double size) {
    if (!KernelUsablePoint(at) || !KernelUsableLength(size))
        return false;
    const double reach = std::fmax(std::fabs(at.x), std::fmax(std::fabs(at.y), std::fabs(at.z)));
    return std::fabs(size) > reach * 1e-10;
}

namespace {

// Wraps an edge or wire shape in a new body; null without memory.
KernelResult EmitShape(const TopoDS_Shape& shape, BodyData** out) {
    BodyData* body = NewBodyData(shape);
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    *out = body;
    return KernelResult::Success();
}

KernelResult WireOfEdges(const std::vector<TopoDS_Edge>& edges, BodyData** out) {
    BRepBuilderAPI_MakeWire wire;
    for (const TopoDS_Edge& e : edges)
        wire.Add(e);
    if (!wire.IsDone())
        return KernelResult::Failure(KERR_MAKE_SHAPE, "the edges do not connect");
    return EmitShape(wire.Wire(), out);
}

bool SamePointEachCoordinate(const Pt3D& a, const Pt3D& b, double tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// The straight edges of a line entity, by subtype.

// The flat (full) knot vector from the given knots: the stored form (n + degree - 1) gets one
// knot added at each end. Empty for any other count or knots that go down.
std::vector<double> FullKnots(int32_t degree, int32_t n, int32_t m, const double* knots) {
    std::vector<double> full;
    if (knots == nullptr)
        return full;
    if (m == n + degree - 1) {
        full.reserve(static_cast<size_t>(m) + 2);
        full.push_back(knots[0]);
        full.insert(full.end(), knots, knots + m);
        full.push_back(knots[m - 1]);
    } else if (m == n + degree + 1) {
        full.assign(knots, knots + m);
    } else {
        return full;
    }
    for (size_t i = 0; i < full.size(); ++i)
        if (!std::isfinite(full[i]) || (i > 0 && full[i] < full[i - 1]))
            return {};
    return full;
}

} // namespace

// ---- the edge of a curve entity -------------------------------------------------------------

Handle(Geom_Curve) CurveEdge::WorldCurve() const {
    TopLoc_Location loc;
    double f = 0.0, l = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, loc, f, l);
    if (c.IsNull() || loc.IsIdentity())
        return c;
    return Handle(Geom_Curve)::DownCast(c->Transformed(loc.Transformation()));
}

bool CurveEdgeOf(const KernelRef& ref, CurveEdge* out) {
    if (out == nullptr || ref.IsNull() || ref.kind != KernelKind::Edge)
        return false;
    return KernelTry("CurveEdgeOf", [&]() {
               const TopoDS_Shape s = ref.body->Resolve(ref);
               if (s.IsNull() || s.ShapeType() != TopAbs_EDGE)
                   return;
               const TopoDS_Edge e = TopoDS::Edge(s);
               if (BRep_Tool::Degenerated(e))
                   return;
               double f = 0.0, l = 0.0;
               if (BRep_Tool::Curve(e, f, l).IsNull())
                   return;
               out->edge = e;
               out->first = f;
               out->last = l;
               out->reversed = e.Orientation() == TopAbs_REVERSED;
           }) &&
           !out->edge.IsNull();
}

bool KernelIsCurveEdge(const KernelRef& edge) {
    CurveEdge ce;
    return CurveEdgeOf(edge, &ce);
}

// ---- straight, segment and arc wires --------------------------------------------------------

KernelResult KernelMakeStraightWire(const Pt3D& a, const Pt3D& b, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (!KernelUsablePoint(a) || !KernelUsablePoint(b))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a point of the line is not a number");
    if (SamePointEachCoordinate(a, b, 1e-6))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the line's ends coincide");
    return KernelGuard("MakeLineWire", KERR_MAKE_SHAPE, [&]() {
        BRepBuilderAPI_MakeEdge edge(ToPnt(a), ToPnt(b));
        if (!edge.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return WireOfEdges({edge.Edge()}, out);
    });
}

KernelResult KernelMakeSegmentEdges(const Pt3D* p, int32_t n, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (p == nullptr || n < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a line needs two points");
    for (int32_t i = 0; i < n; ++i)
        if (!KernelUsablePoint(p[i]))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "a point of the line is not a number");
    return KernelGuard("MakeLineWire", KERR_MAKE_SHAPE, [&]() {
        TopoDS_Compound compound;
        BRep_Builder builder;
        builder.MakeCompound(compound);
        int32_t made = 0;
        for (int32_t i = 0; i + 1 < n; i += 2) {
            if (SamePointEachCoordinate(p[i], p[i + 1], 1e-6))
                continue;  // a segment without length has no edge
            BRepBuilderAPI_MakeEdge edge(ToPnt(p[i]), ToPnt(p[i + 1]));
            if (!edge.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE);
            builder.Add(compound, edge.Edge());
            ++made;
        }
        if (made == 0)
            return KernelResult::Failure(KERR_MAKE_SHAPE, "no segment has a length");
        return EmitShape(compound, out);
    });
}

KernelResult KernelMakeArcWire(const Pt3D& first, const Pt3D& middle, const Pt3D& last,
                               BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (!KernelUsablePoint(first) || !KernelUsablePoint(middle) || !KernelUsablePoint(last))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a value of the circle is not a number");
    return KernelGuard("MakeCircleWire", KERR_MAKE_SHAPE, [&]() {
        GC_MakeArcOfCircle arc(ToPnt(first), ToPnt(middle), ToPnt(last));
        if (!arc.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "no arc through the points");
        BRepBuilderAPI_MakeEdge edge(arc.Value());
        if (!edge.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return WireOfEdges({edge.Edge()}, out);
    });
}

bool KernelEdgeCurveEnds(const KernelRef& edge, Pt3D* start, Pt3D* end) {
    CurveEdge ce;
    if (!CurveEdgeOf(edge, &ce))
        return false;
    Pt3D a, b;
    bool have = false;
    KernelTry("LineOfEdge", [&]() {
        const Handle(Geom_Curve) c = ce.WorldCurve();
        if (c.IsNull())
            return;
        a = FromPnt(c->Value(ce.ParamOf(0.0)));
        b = FromPnt(c->Value(ce.ParamOf(1.0)));
        have = true;
    });
    if (!have)
        return false;
    if (start)
        *start = a;
    if (end)
        *end = b;
    return true;
}

// ---- NURBS data -------------------------------------------------------------------------------

int16_t KernelMakeNurbsWire(int16_t degree, int16_t rational, int32_t n, int32_t m,
                            const double* knots, const Pt3D* points, const double* weights,
                            BodyData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (degree < 1 || degree > kMaxSplineDegree || points == nullptr || n < degree + 1 ||
        n > 100000)
        return 0;
    const std::vector<double> flat = FullKnots(degree, n, m, knots);
    if (flat.empty())
        return 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) ||
            !std::isfinite(points[i].z))
            return 0;
        if (rational && weights && !(weights[i] > 0.0 && std::isfinite(weights[i])))
            return 0;
    }
    const KernelResult r = KernelGuard("KernelMakeNurbsWire", KERR_MAKE_SHAPE, [&]() {
        TColStd_Array1OfReal flatKnots(1, static_cast<int>(flat.size()));
        for (size_t i = 0; i < flat.size(); ++i)
            flatKnots(static_cast<int>(i) + 1) = flat[i];
        const int distinct = BSplCLib::KnotsLength(flatKnots, Standard_False);
        TColStd_Array1OfReal k(1, distinct);
        TColStd_Array1OfInteger mult(1, distinct);
        BSplCLib::Knots(flatKnots, k, mult, Standard_False);
        for (int i = 1; i <= distinct; ++i)
            if (mult(i) > degree + 1 || (i > 1 && i < distinct && mult(i) > degree))
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "knot multiplicity");
        if (!(k(distinct) - k(1) > Precision::PConfusion()))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "empty knot range");
        TColgp_Array1OfPnt poles(1, n);
        for (int32_t i = 0; i < n; ++i)
            poles(i + 1) = ToPnt(points[i]);
        Handle(Geom_BSplineCurve) curve;
        if (rational && weights) {
            TColStd_Array1OfReal w(1, n);
            for (int32_t i = 0; i < n; ++i)
                w(i + 1) = weights[i];
            curve = new Geom_BSplineCurve(poles, w, k, mult, degree, Standard_False);
        } else {
            curve = new Geom_BSplineCurve(poles, k, mult, degree, Standard_False);
        }
        BRepBuilderAPI_MakeEdge edge(curve);
        if (!edge.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return WireOfEdges({edge.Edge()}, out);
    });
    return r.ok() ? 1 : 0;
}

namespace {

// The spline form of an edge in world space, over the edge's range (the whole curve when the
// edge already is a B-spline over all of it).
Handle(Geom_BSplineCurve) SplineOf(const CurveEdge& ce) {
    Handle(Geom_Curve) c = ce.WorldCurve();
    if (c.IsNull())
        return nullptr;
    Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(c);
    if (!spline.IsNull() && std::fabs(spline->FirstParameter() - ce.first) < 1e-12 &&
        std::fabs(spline->LastParameter() - ce.last) < 1e-12)
        return spline;
    Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(c, ce.first, ce.last);
    return GeomConvert::CurveToBSplineCurve(trimmed);
}

} // namespace

bool KernelEdgeSplineData(const KernelRef& edge, bool knotRange, KernelSplineData* out) {
    CurveEdge ce;
    if (out == nullptr || !CurveEdgeOf(edge, &ce))
        return false;
    return KernelTry("KernelEdgeSplineData", [&]() {
        Handle(Geom_BSplineCurve) s = SplineOf(ce);
        if (s.IsNull())
            return;
        const int n = s->NbPoles();
        out->degree = static_cast<int16_t>(s->Degree());
        out->rational = s->IsRational() ? 1 : 0;
        out->points.resize(static_cast<size_t>(n));
        out->weights.assign(static_cast<size_t>(n), 1.0);
        for (int i = 1; i <= n; ++i) {
            out->points[i - 1] = FromPnt(s->Pole(i));
            if (s->IsRational())
                out->weights[i - 1] = s->Weight(i);
        }
        TColStd_Array1OfReal flat(1, s->NbPoles() + s->Degree() + 1);
        s->KnotSequence(flat);
        out->knots.assign(&flat(flat.Lower() + 1), &flat(flat.Upper() - 1) + 1);
        if (knotRange) {
            out->start = *std::min_element(out->knots.begin(), out->knots.end());
            out->end = *std::max_element(out->knots.begin(), out->knots.end());
        } else if (ce.reversed) {
            out->start = -ce.last;
            out->end = -ce.first;
        } else {
            out->start = ce.first;
            out->end = ce.last;
        }
    }) && !out->points.empty();
}

bool KernelNurbsRefine(const KernelSplineData& in, int16_t operation, double t,
                       KernelSplineData* out) {
    const int32_t n = static_cast<int32_t>(in.points.size());
    if (out == nullptr || in.degree < 1 || in.degree >= kMaxSplineDegree || n < in.degree + 1)
        return false;
    const std::vector<double> flat = FullKnots(in.degree, n, static_cast<int32_t>(in.knots.size()),
                                               in.knots.data());
    if (flat.empty())
        return false;
    return KernelTry("KernelNurbsRefine", [&]() {
        TColStd_Array1OfReal flatKnots(1, static_cast<int>(flat.size()));
        for (size_t i = 0; i < flat.size(); ++i)
            flatKnots(static_cast<int>(i) + 1) = flat[i];
        const int distinct = BSplCLib::KnotsLength(flatKnots, Standard_False);
        TColStd_Array1OfReal k(1, distinct);
        TColStd_Array1OfInteger mult(1, distinct);
        BSplCLib::Knots(flatKnots, k, mult, Standard_False);
        TColgp_Array1OfPnt poles(1, n);
        TColStd_Array1OfReal w(1, n);
        for (int32_t i = 0; i < n; ++i) {
            poles(i + 1) = ToPnt(in.points[static_cast<size_t>(i)]);
            w(i + 1) = in.rational && static_cast<size_t>(i) < in.weights.size()
                           ? in.weights[static_cast<size_t>(i)]
                           : 1.0;
        }
        Handle(Geom_BSplineCurve) s = in.rational
            ? new Geom_BSplineCurve(poles, w, k, mult, in.degree, Standard_False)
            : new Geom_BSplineCurve(poles, k, mult, in.degree, Standard_False);
        if (operation == 1)
            s->InsertKnot(t, 1, Precision::PConfusion());
        else
            s->IncreaseDegree(s->Degree() + 1);
        const int m = s->NbPoles();
        *out = KernelSplineData();
        out->degree = static_cast<int16_t>(s->Degree());
        out->rational = s->IsRational() ? 1 : 0;
        out->points.resize(static_cast<size_t>(m));
        out->weights.assign(static_cast<size_t>(m), 1.0);
        for (int i = 1; i <= m; ++i) {
            out->points[static_cast<size_t>(i - 1)] = FromPnt(s->Pole(i));
            if (s->IsRational())
                out->weights[static_cast<size_t>(i - 1)] = s->Weight(i);
        }
        TColStd_Array1OfReal seq(1, m + s->Degree() + 1);
        s->KnotSequence(seq);
        out->knots.assign(&seq(seq.Lower() + 1), &seq(seq.Upper() - 1) + 1);
    }) && !out->points.empty();
}

KernelResult KernelJoinSplineEdges(const KernelRef& first, const KernelRef& second, bool smooth,
                                   BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    CurveEdge a, b;
    if (!CurveEdgeOf(first, &a) || !CurveEdgeOf(second, &b))
        return KernelResult::Failure(KERR_NO_BODY, "no curve edge");
    BodyData* wire = nullptr;
    const KernelResult r = KernelGuard("KernelJoinSplineEdges", KERR_MAKE_SHAPE, [&]() {
        Handle(Geom_BSplineCurve) sa = SplineOf(a), sb = SplineOf(b);
        if (sa.IsNull() || sb.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "no spline form");
        if (a.reversed)
            sa->Reverse();
        if (b.reversed)
            sb->Reverse();
        GeomConvert_CompCurveToBSplineCurve join(sa);
        if (!join.Add(sb, 1e-4, Standard_True, Standard_False, 0))
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the curves do not meet");
        Handle(Geom_BSplineCurve) joined = join.BSplineCurve();
        if (smooth) {
            // The tangents where the pieces meet must agree in direction.
            gp_Pnt p;
            gp_Vec ta, tb;
            sa->D1(sa->LastParameter(), p, ta);
            sb->D1(sb->FirstParameter(), p, tb);
            if (ta.Magnitude() < 1e-12 || tb.Magnitude() < 1e-12 || ta.Angle(tb) > 1e-3)
                return KernelResult::Failure(KERR_MAKE_SHAPE, "the joined curve has a kink");
        }
        BRepBuilderAPI_MakeEdge edge(joined);
        if (!edge.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return WireOfEdges({edge.Edge()}, &wire);
    });
    if (r.ok())
        *out = wire;
    return r;
}
// ---- other services ---------------------------------------------------------------------------

int16_t GEI_MoveWireEnds(BodyData* kernel, const Pt3D& point) {
    if (kernel == nullptr || KernelCount(kernel, KernelKind::Vertex) < 3)
        return 0;
    Pt3D a, c;
    if (!KernelTry("GEI_MoveWireEnds", [&]() {
            a = FromPnt(BRep_Tool::Pnt(TopoDS::Vertex(kernel->Vertices()(1))));
            c = FromPnt(BRep_Tool::Pnt(TopoDS::Vertex(kernel->Vertices()(3))));
        }))
        return 0;
    const Pt3D mid((a.x + c.x) / 2, (a.y + c.y) / 2, (a.z + c.z) / 2);
    return KernelTranslateBody(kernel, Pt3DSubtract(&point, &mid)).ok() ? 1 : 0;
}

namespace {

// One argument of the three-tangent solve: the curve in the common plane and the pick there.
struct TangentArgument {
    Handle(Geom2d_Curve) curve;  // trimmed to the edge's range
    Handle(Geom2d_Curve) basis;  // the same curve untrimmed (infinite lines, whole circles)
    gp_Pnt2d pick;
    double pickParam = 0.0;      // on the trimmed curve: the solver's starting point
    int pickSide = 0;            // side of the pick off the curve (-1, 1), 0 on it
};

// The unit normal of a plane curve at a parameter (its tangent turned a quarter to the left);
// false where the tangent vanishes.
bool LeftNormal(const Handle(Geom2d_Curve)& c, double u, gp_Pnt2d* at, gp_Vec2d* n) {
    gp_Vec2d d;
    c->D1(u, *at, d);
    if (d.Magnitude() < 1e-12)
        return false;
    *n = gp_Vec2d(-d.Y(), d.X()) / d.Magnitude();
    return true;
}

// Which side of the curve q lies on near its foot: -1 or 1, 0 on the curve or without a foot.
int SideOf(const Handle(Geom2d_Curve)& c, const gp_Pnt2d& q, double tol, double* footParam) {
    Geom2dAPI_ProjectPointOnCurve project(q, c);
    if (project.NbPoints() == 0)
        return 0;
    const double u = project.LowerDistanceParameter();
    if (footParam)
        *footParam = u;
    gp_Pnt2d foot;
    gp_Vec2d n;
    if (project.LowerDistance() <= tol || !LeftNormal(c, u, &foot, &n))
        return 0;
    return gp_Vec2d(foot, q).Dot(n) > 0.0 ? 1 : -1;
}

// The plane that holds the three edges; false when there is none (or only a line).
bool CommonPlane(const TopoDS_Edge edges[3], double tol, gp_Pln* out) {
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (int i = 0; i < 3; ++i)
        builder.Add(all, edges[i]);
    BRepLib_FindSurface find(all, tol, Standard_True);
    if (!find.Found())
        return false;
    const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(find.Surface());
    if (plane.IsNull())
        return false;
    gp_Pln pln = plane->Pln();
    if (!find.Location().IsIdentity())
        pln.Transform(find.Location().Transformation());
    // Every edge must lie in it, not only on average.
    for (int i = 0; i < 3; ++i) {
        BRepAdaptor_Curve c(edges[i]);
        for (int k = 0; k <= 8; ++k) {
            const double u = c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * k / 8;
            if (pln.Distance(c.Value(u)) > tol)
                return false;
        }
    }
    *out = pln;
    return true;
}

// The signed distance from q to the curve (positive on its left) and the unit normal at the
// foot; false without a foot.
bool SignedDistance(const Handle(Geom2d_Curve)& c, const gp_Pnt2d& q, double* d, gp_Vec2d* n,
                    gp_Pnt2d* foot) {
    Geom2dAPI_ProjectPointOnCurve project(q, c);
    if (project.NbPoints() == 0 || !LeftNormal(c, project.LowerDistanceParameter(), foot, n))
        return false;
    *d = gp_Vec2d(*foot, q).Dot(*n);
    return true;
}

// Newton's method on the centre and radius of the circle whose centre lies at distance r from
// each curve on the side given (sides: -1 or 1), from a starting centre. Used where the
// kernel's own iterative solve gives up; false when it does not converge.
bool SolveByDistances(const TangentArgument args[3], const int sides[3], gp_Pnt2d centre,
                      double tol, gp_Circ2d* circle, gp_Pnt2d touch[3]) {
    double x = centre.X(), y = centre.Y(), r = 0.0;
    for (int i = 0; i < 3; ++i) {
        double d;
        gp_Vec2d n;
        gp_Pnt2d f;
        if (!SignedDistance(args[i].basis, centre, &d, &n, &f))
            return false;
        r += sides[i] * d / 3.0;
    }
    for (int iteration = 0; iteration < 60; ++iteration) {
        double m[3][4];
        double worst = 0.0;
        for (int i = 0; i < 3; ++i) {
            double d;
            gp_Vec2d n;
            if (!SignedDistance(args[i].basis, gp_Pnt2d(x, y), &d, &n, &touch[i]))
                return false;
            m[i][0] = sides[i] * n.X();
            m[i][1] = sides[i] * n.Y();
            m[i][2] = -1.0;
            m[i][3] = -(sides[i] * d - r);
            worst = std::max(worst, std::fabs(m[i][3]));
        }
        if (worst <= tol)
            break;
        // Gaussian elimination with partial pivoting.
        for (int k = 0; k < 3; ++k) {
            int p = k;
            for (int i = k + 1; i < 3; ++i)
                if (std::fabs(m[i][k]) > std::fabs(m[p][k]))
                    p = i;
            if (std::fabs(m[p][k]) < 1e-12)
                return false;
            for (int j = 0; j < 4; ++j)
                std::swap(m[k][j], m[p][j]);
            for (int i = k + 1; i < 3; ++i) {
                const double f = m[i][k] / m[k][k];
                for (int j = k; j < 4; ++j)
                    m[i][j] -= f * m[k][j];
            }
        }
        double step[3];
        for (int k = 2; k >= 0; --k) {
            double v = m[k][3];
            for (int j = k + 1; j < 3; ++j)
                v -= m[k][j] * step[j];
            step[k] = v / m[k][k];
        }
        x += step[0];
        y += step[1];
        r += step[2];
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r))
            return false;
        if (iteration == 59)
            return false;
    }
    if (!(r > tol))
        return false;
    // The feet must be where the circle touches: its centre on their normals at distance r.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(touch[i].Distance(gp_Pnt2d(x, y)) - r) > 10.0 * tol)
            return false;
    *circle = gp_Circ2d(gp_Ax2d(gp_Pnt2d(x, y), gp_Dir2d(1, 0)), r);
    return true;
}

} // namespace

bool KernelArcTangentTo3Edges(const KernelRef curveEdges[3], const Pt3D picks[3],
                              Pt3D touchPoints[3], double* arcRadius) {
    CurveEdge edges[3];
    for (int i = 0; i < 3; ++i)
        if (!CurveEdgeOf(curveEdges[i], &edges[i]))
            return false;
    for (int i = 0; i < 3; ++i) {
        const Pt3D& p = picks[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }

    gp_Pnt2d touch[3];
    gp_Pln plane;
    double radius = 0.0;
    bool found = false;
    KernelTry("KernelArcTangentTo3Edges", [&]() {
        // Tolerances follow the size of the drawing.
        Bnd_Box box;
        for (const CurveEdge& e : edges)
            BRepBndLib::Add(e.edge, box);
        if (box.IsVoid())
            return;
        const double size = std::max(1.0, std::sqrt(box.SquareExtent()));
        const double tol = 1e-7 * size;
        const TopoDS_Edge plain[3] = {edges[0].edge, edges[1].edge, edges[2].edge};
        if (!CommonPlane(plain, 10.0 * tol, &plane))
            return;

        TangentArgument args[3];
        for (int i = 0; i < 3; ++i) {
            const Handle(Geom_Curve) world = edges[i].WorldCurve();
            if (world.IsNull())
                return;
            const Handle(Geom_Curve) trimmed =
                new Geom_TrimmedCurve(world, edges[i].first, edges[i].last);
            args[i].curve = GeomAPI::To2d(trimmed, plane);
            args[i].basis = GeomAPI::To2d(world, plane);
            if (args[i].curve.IsNull() || args[i].basis.IsNull())
                return;
            double u, v;
            ElSLib::Parameters(plane, ToPnt(picks[i]), u, v);
            args[i].pick.SetCoord(u, v);
            args[i].pickParam = 0.5 * (args[i].curve->FirstParameter() +
                                       args[i].curve->LastParameter());
            SideOf(args[i].curve, args[i].pick, tol, &args[i].pickParam);
            args[i].pickSide = SideOf(args[i].basis, args[i].pick, tol, nullptr);
        }

        const Geom2dAdaptor_Curve ad0(args[0].curve), ad1(args[1].curve), ad2(args[2].curve);
        Geom2dGcc_Circ2d3Tan solve(Geom2dGcc::Unqualified(ad0), Geom2dGcc::Unqualified(ad1),
                                   Geom2dGcc::Unqualified(ad2), tol, args[0].pickParam,
                                   args[1].pickParam, args[2].pickParam);
        const auto analytic = [](const Geom2dAdaptor_Curve& ad) {
            return ad.GetType() == GeomAbs_Line || ad.GetType() == GeomAbs_Circle;
        };
        const bool iterative = !analytic(ad0) || !analytic(ad1) || !analytic(ad2);
        if (iterative && (!solve.IsDone() || solve.NbSolutions() == 0)) {
            // The kernel's iterative solve (any argument other than a line or circle) gives up
            // easily: solve from the circle through the picks' feet instead.
            gp_Pnt2d feet[3];
            for (int i = 0; i < 3; ++i)
                feet[i] = args[i].curve->Value(args[i].pickParam);
            gp_Pnt2d start((feet[0].X() + feet[1].X() + feet[2].X()) / 3.0,
                           (feet[0].Y() + feet[1].Y() + feet[2].Y()) / 3.0);
            GCE2d_MakeCircle through(feet[0], feet[1], feet[2]);
            if (through.IsDone())
                start = through.Value()->Location();
            int sides[3];
            for (int i = 0; i < 3; ++i) {
                double d = 0.0;
                gp_Vec2d n;
                gp_Pnt2d f;
                sides[i] = args[i].pickSide;
                if (sides[i] == 0) {
                    const bool right = SignedDistance(args[i].basis, start, &d, &n, &f) && d < 0.0;
                    sides[i] = right ? -1 : 1;
                }
            }
            gp_Circ2d circle;
            gp_Pnt2d t[3];
            if (!SolveByDistances(args, sides, start, tol, &circle, t))
                return;
            found = true;
            radius = circle.Radius();
            for (int i = 0; i < 3; ++i)
                touch[i] = t[i];
            return;
        }
        if (!solve.IsDone())
            return;
        // The solution nearest the picks: first the fewest picks on the wrong side of their
        // curve (a circle lies near its touching point on the side of its centre), then the
        // smallest total distance from the picks to the touching points.
        int bestWrong = 4;
        double bestDistance = 0.0;
        for (int s = 1; s <= solve.NbSolutions(); ++s) {
            if (solve.IsTheSame1(s) || solve.IsTheSame2(s) || solve.IsTheSame3(s))
                continue;
            const gp_Circ2d circle = solve.ThisSolution(s);
            if (!(circle.Radius() > tol) || !std::isfinite(circle.Radius()))
                continue;
            gp_Pnt2d t[3];
            double parSol, parArg;
            solve.Tangency1(s, parSol, parArg, t[0]);
            solve.Tangency2(s, parSol, parArg, t[1]);
            solve.Tangency3(s, parSol, parArg, t[2]);
            int wrong = 0;
            double distance = 0.0;
            for (int i = 0; i < 3; ++i) {
                distance += t[i].Distance(args[i].pick);
                if (args[i].pickSide == 0)
                    continue;
                Geom2dAPI_ProjectPointOnCurve onCurve(t[i], args[i].basis);
                gp_Pnt2d at;
                gp_Vec2d n;
                if (onCurve.NbPoints() == 0 ||
                    !LeftNormal(args[i].basis, onCurve.LowerDistanceParameter(), &at, &n))
                    continue;
                const int side = gp_Vec2d(at, circle.Location()).Dot(n) > 0.0 ? 1 : -1;
                if (side != args[i].pickSide)
                    ++wrong;
            }
            if (!found || wrong < bestWrong || (wrong == bestWrong && distance < bestDistance)) {
                found = true;
                bestWrong = wrong;
                bestDistance = distance;
                radius = circle.Radius();
                for (int i = 0; i < 3; ++i)
                    touch[i] = t[i];
            }
        }
    });
    if (!found)
        return false;
    // The touching points in the order of the edges.
    for (int i = 0; i < 3; ++i)
        touchPoints[i] = FromPnt(ElSLib::Value(touch[i].X(), touch[i].Y(), plane));
    if (arcRadius)
        *arcRadius = radius;
    return true;
}
