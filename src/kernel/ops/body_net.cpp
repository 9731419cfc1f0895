// Net surfaces through two families of curves: the curves joined, the boundary loop checked,
// the net filled as one patch or cell by cell around closed curves, and the fit checked.
#include "kernel/ops/body_net.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomConvert.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "kernel/kernel_body.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Samples taken along each curve when the fit is checked.
constexpr int kFitSamples = 16;
// The sewing tolerance of the cells of a net around closed curves.
constexpr double kCellSewTolerance = 1e-4;

// A curve of the net: one B-spline over its range.
struct NetCurve {
    Handle(Geom_BSplineCurve) curve;
    bool closed = false;
    gp_Pnt Start() const { return curve->StartPoint(); }
    gp_Pnt End() const { return curve->EndPoint(); }
};

// The edges of a wire body joined in order into one B-spline in the wire's sense.
Handle(Geom_BSplineCurve) JoinWire(const BodyData* body) {
    if (body == nullptr || body->Shape().IsNull())
        return nullptr;
    TopoDS_Wire wire;
    TopExp_Explorer w(body->Shape(), TopAbs_WIRE);
    if (w.More()) {
        wire = TopoDS::Wire(w.Current());
    } else {
        BRepBuilderAPI_MakeWire make;
        for (TopExp_Explorer e(body->Shape(), TopAbs_EDGE); e.More(); e.Next())
            make.Add(TopoDS::Edge(e.Current()));
        if (!make.IsDone())
            return nullptr;
        wire = make.Wire();
    }
    GeomConvert_CompCurveToBSplineCurve joined;
    bool any = false;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = ex.Current();
        if (BRep_Tool::Degenerated(edge))
            continue;
        double f = 0.0, l = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
        if (c.IsNull())
            continue;
        Handle(Geom_BSplineCurve) piece =
            GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, f, l));
        if (piece.IsNull())
            return nullptr;
        if (piece->IsPeriodic())
            piece->SetNotPeriodic();
        if (edge.Orientation() == TopAbs_REVERSED)
            piece->Reverse();
        if (!any) {
            joined = GeomConvert_CompCurveToBSplineCurve(piece);
            any = true;
        } else if (!joined.Add(piece, kNetCornerTolerance, Standard_True)) {
            return nullptr;
        }
    }
    return any ? joined.BSplineCurve() : nullptr;
}

bool LoadFamily(const std::vector<const BodyData*>& wires, std::vector<NetCurve>* out) {
    for (const BodyData* w : wires) {
        NetCurve c;
        c.curve = JoinWire(w);
        if (c.curve.IsNull())
            return false;
        c.closed = c.Start().Distance(c.End()) <= kNetCornerTolerance;
        out->push_back(c);
    }
    return true;
}

TopoDS_Vertex Corner(const gp_Pnt& p) {
    BRep_Builder b;
    TopoDS_Vertex v;
    b.MakeVertex(v, p, kNetCornerTolerance);
    return v;
}

// An edge of the curve over [a, b] between the two corner vertices.
TopoDS_Edge EdgeBetween(const Handle(Geom_Curve)& c, double a, double b, const TopoDS_Vertex& va,
                        const TopoDS_Vertex& vb) {
    BRepBuilderAPI_MakeEdge make(c, va, vb, a, b);
    if (!make.IsDone())
        return TopoDS_Edge();
    return make.Edge();
}

// The surface stretched between the four sides of the loop (each from corner i to corner
// i + 1); null when it cannot be made.
TopoDS_Face StretchedFace(const Handle(Geom_Curve) sides[4], const double from[4],
                          const double to[4], const gp_Pnt corners[4]) {
    try {
        OCC_CATCH_SIGNALS
        Handle(Geom_BSplineCurve) c[4];
        for (int i = 0; i < 4; ++i) {
            c[i] = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(sides[i], from[i], to[i]));
            if (c[i].IsNull())
                return TopoDS_Face();
            if (c[i]->IsPeriodic())
                c[i]->SetNotPeriodic();
            c[i]->SetPole(1, corners[i]);
            c[i]->SetPole(c[i]->NbPoles(), corners[(i + 1) % 4]);
        }
        GeomFill_BSplineCurves stretched(c[0], c[1], c[2], c[3], GeomFill_StretchStyle);
        if (stretched.Surface().IsNull())
            return TopoDS_Face();
        BRepBuilderAPI_MakeFace face(stretched.Surface(), Precision::Confusion());
        return face.IsDone() ? face.Face() : TopoDS_Face();
    } catch (const Standard_Failure&) {
        return TopoDS_Face();
    }
}

// Fills the four-sided loop (bottom, right, top, left, each running around the loop) with the
// inner curves as free constraints. The face, or null.
TopoDS_Shape FillLoop(const Handle(Geom_Curve) sides[4], const double from[4], const double to[4],
                      const std::vector<Handle(Geom_Curve)>& inner) {
    gp_Pnt corners[4];
    for (int i = 0; i < 4; ++i) {
        // Corner i is where side i starts and side i - 1 ends.
        const gp_Pnt a = sides[i]->Value(from[i]);
        const gp_Pnt b = sides[(i + 3) % 4]->Value(to[(i + 3) % 4]);
        if (a.Distance(b) > kNetCornerTolerance)
            return TopoDS_Shape();
        corners[i] = gp_Pnt((a.XYZ() + b.XYZ()) * 0.5);
    }
    TopoDS_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = Corner(corners[i]);
    BRepOffsetAPI_MakeFilling fill(3, 15, 2, Standard_False, 1e-5, 1e-5, 1e-2, 0.1, 8, 9);
    // The fill starts from the surface stretched between the four sides: a plate alone bends
    // away from a cylinder or a cone between its boundaries, the stretched surface holds them.
    const TopoDS_Face start = StretchedFace(sides, from, to, corners);
    if (!start.IsNull())
        fill.LoadInitSurface(start);
    for (int i = 0; i < 4; ++i) {
        TopoDS_Edge e = EdgeBetween(sides[i], from[i], to[i], v[i], v[(i + 1) % 4]);
        if (e.IsNull())
            return TopoDS_Shape();
        fill.Add(e, GeomAbs_C0, Standard_True);
    }
    for (const Handle(Geom_Curve)& c : inner) {
        BRepBuilderAPI_MakeEdge make(c, c->FirstParameter(), c->LastParameter());
        if (!make.IsDone())
            return TopoDS_Shape();
        fill.Add(make.Edge(), GeomAbs_C0, Standard_False);
    }
    fill.Build();
    if (!fill.IsDone())
        return TopoDS_Shape();
    return fill.Shape();
}

// Which end of a meets which end of b (0 start, 1 end); false when no ends meet.
bool Meet(const NetCurve& a, const NetCurve& b, int* endA, int* endB) {
    const gp_Pnt pa[2] = {a.Start(), a.End()}, pb[2] = {b.Start(), b.End()};
    double best = 1e300;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (pa[i].Distance(pb[j]) < best) {
                best = pa[i].Distance(pb[j]);
                *endA = i;
                *endB = j;
            }
    return best <= kNetCornerTolerance;
}

// The net of two open families: one patch inside the loop of their first and last curves.
KernelResult OpenNet(const std::vector<NetCurve>& u, const std::vector<NetCurve>& v,
                     TopoDS_Shape* shape) {
    const NetCurve &u0 = u.front(), &un = u.back(), &v0 = v.front(), &vn = v.back();
    int a0 = 0, b0 = 0, a1 = 0, b1 = 0, a2 = 0, b2 = 0, a3 = 0, b3 = 0;
    const KernelResult open =
        KernelResult::Failure(KERR_NOT_DONE, "the net's outer curves do not close a four-sided loop");
    if (!Meet(u0, v0, &a0, &b0) || !Meet(u0, vn, &a1, &b1) || a0 == a1 ||
        !Meet(un, v0, &a2, &b2) || !Meet(un, vn, &a3, &b3) || a2 == a3 || b0 == b2 || b1 == b3)
        return open;
    // Bottom u0 from v0 to vn, right vn from u0 to un, top un from vn to v0, left v0 from un
    // to u0.
    auto range = [](const NetCurve& c, int fromEnd, double* f, double* t) {
        const double a = c.curve->FirstParameter(), b = c.curve->LastParameter();
        *f = fromEnd == 0 ? a : b;
        *t = fromEnd == 0 ? b : a;
    };
    Handle(Geom_Curve) sides[4];
    double from[4], to[4];
    const NetCurve* order[4] = {&u0, &vn, &un, &v0};
    const int starts[4] = {a0, b1, a3, b2};
    for (int i = 0; i < 4; ++i) {
        double f = 0.0, t = 0.0;
        range(*order[i], starts[i], &f, &t);
        Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(order[i]->curve->Copy());
        if (f > t) {
            c->Reverse();
            f = c->ReversedParameter(f);
            t = c->ReversedParameter(t);
        }
        sides[i] = c;
        from[i] = f;
        to[i] = t;
    }
    std::vector<Handle(Geom_Curve)> inner;
    for (size_t k = 1; k + 1 < u.size(); ++k)
        inner.push_back(u[k].curve);
    for (size_t k = 1; k + 1 < v.size(); ++k)
        inner.push_back(v[k].curve);
    *shape = FillLoop(sides, from, to, inner);
    if (shape->IsNull())
        return KernelResult::Failure(KERR_NOT_DONE, "the net cannot be filled");
    return KernelResult::Success();
}

// The parameter of the point on the curve nearest p.
double ParamOn(const Handle(Geom_BSplineCurve)& c, const gp_Pnt& p, double* distance) {
    GeomAPI_ProjectPointOnCurve proj(p, c);
    if (proj.NbPoints() == 0) {
        *distance = 1e300;
        return c->FirstParameter();
    }
    *distance = proj.LowerDistance();
    return proj.LowerDistanceParameter();
}

// The piece of the closed (periodic) curve from a to b running forward, wrapping past its seam.
Handle(Geom_Curve) Piece(const Handle(Geom_BSplineCurve)& periodic, double a, double b) {
    if (b <= a)
        b += periodic->Period();
    return new Geom_TrimmedCurve(periodic, a, b);
}

Handle(Geom_BSplineCurve) Periodic(const Handle(Geom_BSplineCurve)& c) {
    Handle(Geom_BSplineCurve) p = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
    if (!p->IsPeriodic()) {
        // Close the curve exactly before making it periodic.
        const gp_Pnt mid((p->StartPoint().XYZ() + p->EndPoint().XYZ()) * 0.5);
        p->SetPole(1, mid);
        p->SetPole(p->NbPoles(), mid);
        p->SetPeriodic();
    }
    return p;
}

// The net around closed curves u: the open curves v divide it into cells, one between each
// two neighbouring v (in the order they meet the first u), each filled and all sewn.
KernelResult ClosedNet(const std::vector<NetCurve>& u, const std::vector<NetCurve>& vIn,
                       TopoDS_Shape* shape) {
    const KernelResult open =
        KernelResult::Failure(KERR_NOT_DONE, "the open curves of the net do not run between its first and last closed curves");
    std::vector<Handle(Geom_BSplineCurve)> rings;
    for (const NetCurve& c : u)
        rings.push_back(Periodic(c.curve));
    // Every v from the first ring to the last.
    std::vector<Handle(Geom_BSplineCurve)> v;
    std::vector<double> p, q;
    for (const NetCurve& c : vIn) {
        Handle(Geom_BSplineCurve) g = Handle(Geom_BSplineCurve)::DownCast(c.curve->Copy());
        double ds = 0.0, de = 0.0;
        ParamOn(rings.front(), g->StartPoint(), &ds);
        ParamOn(rings.front(), g->EndPoint(), &de);
        if (de < ds)
            g->Reverse();
        double d0 = 0.0, d1 = 0.0;
        const double a = ParamOn(rings.front(), g->StartPoint(), &d0);
        const double b = ParamOn(rings.back(), g->EndPoint(), &d1);
        if (d0 > kNetCornerTolerance || d1 > kNetCornerTolerance)
            return open;
        v.push_back(g);
        p.push_back(a);
        q.push_back(b);
    }
    std::vector<size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t i, size_t j) { return p[i] < p[j]; });
    // The last ring must run the same way round as the first.
    auto forward = [&]() {
        int descents = 0;
        for (size_t k = 0; k < order.size(); ++k)
            if (q[order[(k + 1) % order.size()]] < q[order[k]])
                ++descents;
        return descents <= 1;
    };
    if (!forward()) {
        rings.back()->Reverse();
        for (size_t k = 0; k < v.size(); ++k) {
            double d = 0.0;
            q[k] = ParamOn(rings.back(), v[k]->EndPoint(), &d);
        }
        if (!forward())
            return KernelResult::Failure(KERR_NOT_DONE, "the net's curves cross out of order");
    }
    BRepBuilderAPI_Sewing sew(kCellSewTolerance);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k], j = order[(k + 1) % order.size()];
        Handle(Geom_Curve) sides[4];
        double from[4], to[4];
        sides[0] = Piece(rings.front(), p[i], p[j]);
        sides[1] = v[j];
        sides[2] = Piece(rings.back(), q[i], q[j]);
        sides[3] = v[i];
        // Around the loop: bottom forward, right up, top and left backward.
        from[0] = sides[0]->FirstParameter();
        to[0] = sides[0]->LastParameter();
        from[1] = sides[1]->FirstParameter();
        to[1] = sides[1]->LastParameter();
        Handle(Geom_Curve) top = sides[2]->Reversed();
        sides[2] = top;
        from[2] = top->FirstParameter();
        to[2] = top->LastParameter();
        Handle(Geom_Curve) left = sides[3]->Reversed();
        sides[3] = left;
        from[3] = left->FirstParameter();
        to[3] = left->LastParameter();
        std::vector<Handle(Geom_Curve)> inner;
        for (size_t r = 1; r + 1 < rings.size(); ++r) {
            GeomAPI_ExtremaCurveCurve ei(rings[r], v[i]), ej(rings[r], v[j]);
            if (ei.NbExtrema() == 0 || ej.NbExtrema() == 0 || ei.LowerDistance() > kNetCornerTolerance ||
                ej.LowerDistance() > kNetCornerTolerance)
                return open;
            double ri = 0.0, rj = 0.0, unused = 0.0;
            ei.LowerDistanceParameters(ri, unused);
            ej.LowerDistanceParameters(rj, unused);
            inner.push_back(Piece(rings[r], ri, rj));
        }
        const TopoDS_Shape cell = FillLoop(sides, from, to, inner);
        if (cell.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "a cell of the net cannot be filled");
        sew.Add(cell);
    }
    sew.Perform();
    *shape = sew.SewedShape();
    if (shape->IsNull())
        return KernelResult::Failure(KERR_NOT_DONE, "the cells of the net cannot be sewn");
    return KernelResult::Success();
}

// Whether every curve lies within the fit tolerance of the shape.
bool Fits(const TopoDS_Shape& shape, const std::vector<NetCurve>& curves) {
    for (const NetCurve& c : curves) {
        const double a = c.curve->FirstParameter(), b = c.curve->LastParameter();
        for (int i = 0; i <= kFitSamples; ++i) {
            const TopoDS_Vertex v =
                BRepBuilderAPI_MakeVertex(c.curve->Value(a + (b - a) * i / kFitSamples)).Vertex();
            BRepExtrema_DistShapeShape dist(v, shape);
            if (!dist.IsDone() || dist.Value() > kNetFitTolerance)
                return false;
        }
    }
    return true;
}

KernelResult BuildNet(const std::vector<const BodyData*>& first,
                      const std::vector<const BodyData*>& second, BodyData** out) {
    std::vector<NetCurve> u, v;
    if (!LoadFamily(first, &u) || !LoadFamily(second, &v))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "a curve of the net makes no curve");
    auto allClosed = [](const std::vector<NetCurve>& f) {
        return std::all_of(f.begin(), f.end(), [](const NetCurve& c) { return c.closed; });
    };
    auto anyClosed = [](const std::vector<NetCurve>& f) {
        return std::any_of(f.begin(), f.end(), [](const NetCurve& c) { return c.closed; });
    };
    TopoDS_Shape shape;
    KernelResult r;
    if (allClosed(u) && !anyClosed(v))
        r = ClosedNet(u, v, &shape);
    else if (allClosed(v) && !anyClosed(u))
        r = ClosedNet(v, u, &shape);
    else if (!anyClosed(u) && !anyClosed(v))
        r = OpenNet(u, v, &shape);
    else
        r = KernelResult::Failure(KERR_NOT_DONE, "a net of closed curves both ways cannot be filled");
    if (!r.ok())
        return r;
    if (!Fits(shape, u) || !Fits(shape, v))
        return KernelResult::Failure(KERR_NOT_DONE, "the net surface misses its curves by more than 0.001");
    BodyData* body = NewBodyData(shape);
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    *out = body;
    return KernelResult::Success();
}

}  // namespace

KernelResult KernelNetWires(const std::vector<const BodyData*>& first,
                            const std::vector<const BodyData*>& second, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (first.size() < 2 || second.size() < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a net needs two curves each way");
    for (const BodyData* b : first)
        if (b == nullptr)
            return KernelResult::Failure(KERR_NO_BODY);
    for (const BodyData* b : second)
        if (b == nullptr)
            return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelNetWires", KERR_NOT_DONE, [&]() { return BuildNet(first, second, out); });
}

KernelResult KernelNetSections(const std::vector<LoftSection>& first,
                               const std::vector<LoftSection>& second, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    std::vector<BodyData*> made;
    struct Cleanup {
        std::vector<BodyData*>& made;
        ~Cleanup() {
            for (BodyData* b : made)
                GEI_DeleteAcisEntity(b);
        }
    } cleanup{made};
    std::vector<const BodyData*> wires[2];
    const std::vector<LoftSection>* families[2] = {&first, &second};
    for (int f = 0; f < 2; ++f)
        for (const LoftSection& s : *families[f]) {
            BodyData* wire = nullptr;
            const KernelResult r = KernelSectionWire(s, &wire);
            if (!r.ok())
                return r;
            made.push_back(wire);
            wires[f].push_back(wire);
        }
    return KernelNetWires(wires[0], wires[1], out);
}
