// NURBS export data of faces (see nurbs_export.h).
#include "kernel/exchange/nurbs_export.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/kernel_body.h"

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_spline_record.h"

namespace {

// The face of a reference; null when it is none.
TopoDS_Face FaceOf(const KernelRef& ref) {
    if (ref.body == nullptr || ref.kind != KernelKind::Face)
        return TopoDS_Face();
    const TopoDS_Shape s = ref.body->Resolve(ref);
    if (s.IsNull() || s.ShapeType() != TopAbs_FACE)
        return TopoDS_Face();
    return TopoDS::Face(s);
}

Handle(Geom_Surface) Basis(Handle(Geom_Surface) s) {
    for (int guard = 0; guard < 8 && !s.IsNull(); ++guard) {
        if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
            s = t->BasisSurface();
        else if (auto o = Handle(Geom_OffsetSurface)::DownCast(s))
            s = o->BasisSurface();
        else
            break;
    }
    return s;
}

bool IsBSplineFace(const TopoDS_Face& face) {
    return !Handle(Geom_BSplineSurface)::DownCast(Basis(BRep_Tool::Surface(face))).IsNull();
}

// The wires of the face taken forward (coedge senses relative to its surface).
std::vector<TopoDS_Wire> WiresOf(const TopoDS_Face& forward) {
    std::vector<TopoDS_Wire> wires;
    for (TopExp_Explorer w(forward, TopAbs_WIRE); w.More(); w.Next())
        wires.push_back(TopoDS::Wire(w.Current()));
    return wires;
}

// The coedges of a wire in loop order, each edge oriented as the wire uses it. The wire
// explorer orders connected edges; a wire it cannot walk whole is taken in stored order.
std::vector<TopoDS_Edge> CoedgesOf(const TopoDS_Wire& wire, const TopoDS_Face& forward) {
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer e(wire, forward); e.More(); e.Next())
        edges.push_back(e.Current());
    int32_t stored = 0;
    for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next())
        ++stored;
    if (static_cast<int32_t>(edges.size()) != stored) {
        edges.clear();
        for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next())
            edges.push_back(TopoDS::Edge(e.Current()));
    }
    return edges;
}

// A one-face sheet body of the face (caller owns it); null when it cannot be made.
BodyData* SheetOf(const TopoDS_Face& face) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, face);
    return NewBodyData(shell);
}

// The 3D curve of an edge as a B-spline running along the edge's own parameter; null for an
// edge without a 3D curve (a collapsed side).
Handle(Geom_BSplineCurve) EdgeAsBSpline(const TopoDS_Edge& edge) {
    if (BRep_Tool::Degenerated(edge))
        return nullptr;
    double f = 0.0, l = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);  // placed in world space
    if (c.IsNull() || !(l > f))
        return nullptr;
    Handle(Geom_BSplineCurve) b =
        GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, f, l));
    if (b.IsNull())
        return nullptr;
    b = Handle(Geom_BSplineCurve)::DownCast(b->Copy());  // never the edge's own geometry
    if (b->IsPeriodic())
        b->SetNotPeriodic();
    return b;
}

// The face's single loop of exactly four distinct edges, in loop order; empty otherwise.
std::vector<TopoDS_Edge> FourEdgesOf(const TopoDS_Face& face) {
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    const std::vector<TopoDS_Wire> wires = WiresOf(forward);
    if (wires.size() != 1)
        return {};
    TopTools_IndexedMapOfShape distinct;
    TopExp::MapShapes(wires[0], TopAbs_EDGE, distinct);
    if (distinct.Extent() != 4)
        return {};
    std::vector<TopoDS_Edge> edges = CoedgesOf(wires[0], forward);
    if (edges.size() != 4)
        return {};
    return edges;
}

// The Coons patch of four edges, taken in loop order, as a natural-bounded face; null when the
// edges do not make one (a collapsed side, edges that do not meet end to end). The patch needs
// its sides to meet exactly (and at least cubic): the corners where two edges meet within their tolerance are
// shared by moving the end poles of the two curves onto their mid point.
TopoDS_Face CoonsFace(const TopoDS_Edge& e0, const TopoDS_Edge& e1, const TopoDS_Edge& e2,
                      const TopoDS_Edge& e3) {
    const TopoDS_Edge edges[4] = {e0, e1, e2, e3};
    Handle(Geom_BSplineCurve) c[4];
    double tolerance = Precision::Confusion();
    for (int k = 0; k < 4; ++k) {
        c[k] = EdgeAsBSpline(edges[k]);
        if (c[k].IsNull())
            return TopoDS_Face();
        if (edges[k].Orientation() == TopAbs_REVERSED)
            c[k]->Reverse();
        // The Coons blend needs four poles a side: raising the degree keeps the curve.
        if (c[k]->Degree() < 3)
            c[k]->IncreaseDegree(3);
        tolerance = std::max(tolerance, BRep_Tool::MaxTolerance(edges[k], TopAbs_VERTEX));
    }
    for (int k = 0; k < 4; ++k) {
        Handle(Geom_BSplineCurve)& a = c[k];
        Handle(Geom_BSplineCurve)& b = c[(k + 1) % 4];
        const gp_Pnt end = a->Pole(a->NbPoles()), start = b->Pole(1);
        if (end.Distance(start) > 2.0 * tolerance)
            return TopoDS_Face();
        const gp_Pnt corner((end.XYZ() + start.XYZ()) * 0.5);
        a->SetPole(a->NbPoles(), corner);
        b->SetPole(1, corner);
    }
    try {
        OCC_CATCH_SIGNALS
        GeomFill_BSplineCurves fill(c[0], c[1], c[2], c[3], GeomFill_CoonsStyle);
        Handle(Geom_BSplineSurface) surface = fill.Surface();
        if (surface.IsNull())
            return TopoDS_Face();
        BRepBuilderAPI_MakeFace make(surface, Precision::Confusion());
        if (!make.IsDone())
            return TopoDS_Face();
        return make.Face();
    } catch (const Standard_Failure&) {
        // The kernel found the sides unfit for a patch.
        return TopoDS_Face();
    }
}

// The filling of the four edges (the face bounded by them); null when it fails.
TopoDS_Face FillingFace(const std::vector<TopoDS_Edge>& edges) {
    for (const TopoDS_Edge& e : edges)
        if (BRep_Tool::Degenerated(e))
            return TopoDS_Face();
    try {
        OCC_CATCH_SIGNALS
        BRepOffsetAPI_MakeFilling fill;
        for (const TopoDS_Edge& e : edges)
            fill.Add(e, GeomAbs_C0);
        fill.Build();
        if (!fill.IsDone() || fill.Shape().IsNull() || fill.Shape().ShapeType() != TopAbs_FACE)
            return TopoDS_Face();
        return TopoDS::Face(fill.Shape());
    } catch (const Standard_Failure&) {
        return TopoDS_Face();
    }
}

// A face result as a new sheet in *out; false when it is none or has no surface.
bool GiveFace(const TopoDS_Face& face, BodyData** out) {
    if (face.IsNull() || BRep_Tool::Surface(face).IsNull())
        return false;
    *out = SheetOf(face);
    return *out != nullptr;
}

// The part of a 2D B-spline between two of its parameters, as a new curve: the whole copy when
// the range is the curve's own; null when the range is empty or the kernel refuses it.
Handle(Geom2d_BSplineCurve) Bs2_SubsetToRange(const Handle(Geom2d_BSplineCurve)& curve,
                                              double lo, double hi) {
    if (curve.IsNull())
        return nullptr;
    Handle(Geom2d_BSplineCurve) copy = Handle(Geom2d_BSplineCurve)::DownCast(curve->Copy());
    const double r0 = copy->FirstParameter(), r1 = copy->LastParameter();
    if (r0 == lo && r1 == hi)
        return copy;
    if (!(hi > lo))
        return nullptr;
    try {
        OCC_CATCH_SIGNALS
        copy->Segment(lo, hi);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    return copy;
}

// The 2D curve of a coedge (the edge as the wire uses it) on the face, cut to the part the
// coedge uses and running along it; null when the coedge has no 2D curve.
Handle(Geom2d_BSplineCurve) CoedgeParamCurve(const TopoDS_Edge& coedge,
                                             const TopoDS_Face& forward) {
    double f = 0.0, l = 0.0;
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(coedge, forward, f, l);
    if (pc.IsNull() || !(l > f))
        return nullptr;
    Handle(Geom2d_BSplineCurve) cut;
    if (auto b = Handle(Geom2d_BSplineCurve)::DownCast(pc)) {
        cut = Bs2_SubsetToRange(b, f, l);
    } else {
        // A converted analytic curve may be parametrised anew: convert only the used part.
        cut = Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(pc, f, l));
    }
    if (cut.IsNull())
        return nullptr;
    if (cut->IsPeriodic())
        cut->SetNotPeriodic();
    if (coedge.Orientation() == TopAbs_REVERSED)
        cut->Reverse();
    return cut;
}

// The 2D curve mapped and lifted to z = 0, as an edge body (caller owns it).
BodyData* LiftedEdge(const Handle(Geom2d_BSplineCurve)& c, const NurbsParamMap& map) {
    const int n = c->NbPoles();
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 1; i <= n; ++i) {
        const gp_Pnt2d p = c->Pole(i);
        poles(i) = gp_Pnt(map.su * p.X() + map.ou, map.sv * p.Y() + map.ov, 0.0);
        weights(i) = c->Weight(i);
    }
    TColStd_Array1OfReal knots(1, c->NbKnots());
    TColStd_Array1OfInteger mults(1, c->NbKnots());
    c->Knots(knots);
    c->Multiplicities(mults);
    Handle(Geom_BSplineCurve) lifted =
        c->IsRational() ? new Geom_BSplineCurve(poles, weights, knots, mults, c->Degree())
                        : new Geom_BSplineCurve(poles, knots, mults, c->Degree());
    BRepBuilderAPI_MakeEdge edge(lifted);
    if (!edge.IsDone())
        return nullptr;
    return NewBodyData(edge.Edge());
}

// A program-facing loop list is deleted body by body.
void DeleteLoops(std::vector<std::vector<BodyData*>>& loops) {
    for (auto& loop : loops)
        for (BodyData* b : loop)
            GEI_DeleteAcisEntity(b);
    loops.clear();
}

}  // namespace

int16_t KernelFaceSurfaceKind(const KernelRef& ref) {
    int16_t kind = kNurbsSurfOther;
    KernelTry("KernelFaceSurfaceKind", [&]() {
        const TopoDS_Face face = FaceOf(ref);
        if (face.IsNull())
            return;
        Handle(Geom_Surface) s = Basis(BRep_Tool::Surface(face));
        if (s.IsNull())
            return;
        switch (GeomAdaptor_Surface(s).GetType()) {
        case GeomAbs_Plane: kind = kNurbsSurfPlane; break;
        case GeomAbs_Cylinder:
        case GeomAbs_Cone: kind = kNurbsSurfCone; break;
        case GeomAbs_Sphere: kind = kNurbsSurfSphere; break;
        case GeomAbs_Torus: kind = kNurbsSurfTorus; break;
        case GeomAbs_BSplineSurface: kind = kNurbsSurfSpline; break;
        default: break;
        }
    });
    return kind;
}

void NurbsPlane_SquareWithMargin(Pt3D* p) {
    Pt3D a = p[1] - p[0], b = p[2] - p[0];
    const double la = a.Length(), lb = b.Length();
    if (la > lb) {
        if (lb > 0.0) {
            const Pt3D b2 = Pt3DScaleToLength(b, la);
            p[2] = p[0] + b2;
            p[3] = p[1] + b2;
        }
    } else if (la > 0.0) {
        const Pt3D a2 = Pt3DScaleToLength(a, lb);
        p[1] = p[0] + a2;
        p[3] = p[2] + a2;
    }
    a = p[1] - p[0];
    b = p[2] - p[0];
    const double g = a.Length() * 0.1 / 0.8;
    const Pt3D ga = a.Length() > 0.0 ? Pt3DScaleToLength(a, g) : Pt3D();
    const Pt3D gb = b.Length() > 0.0 ? Pt3DScaleToLength(b, g) : Pt3D();
    p[0] -= ga + gb;
    p[1] += ga - gb;
    p[2] += gb - ga;
    p[3] += ga + gb;
}

KernelResult GEI_FaceNurbsRecord(const KernelRef& ref, int16_t kind, bool normalise,
                                   SplineSurfData* record, double uRange[2],
                                   double vRange[2]) {
    return KernelGuard("GEI_FaceNurbsRecord", KERR_EXCEPTION, [&]() {
        const TopoDS_Face face = FaceOf(ref);
        if (face.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "no face");
        // BRep_Tool::Surface gives the surface placed in world space.
        Handle(Geom_BSplineSurface) b =
            Handle(Geom_BSplineSurface)::DownCast(Basis(BRep_Tool::Surface(face)));
        if (b.IsNull())
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the face is not a spline");
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        b->Bounds(u0, u1, v0, v1);
        const double du = u1 - u0, dv = v1 - v0;
        if (normalise && !(du > 0.0 && dv > 0.0))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "empty parameter range");
        SplineSurfData r = KernelSplineRecordOf(b);
        if (normalise) {
            for (double& k : r.knotsU) k = (k - u0) / du;
            for (double& k : r.knotsV) k = (k - v0) / dv;
            // Rational points go out multiplied by their weights.
            if (r.dimension == 4)
                for (size_t k = 0; k < r.points.size(); ++k)
                    r.points[k] = r.points[k] * r.weights[k];
        }
        if (kind == kNurbsSurfPlane && r.points.size() >= 4)
            NurbsPlane_SquareWithMargin(r.points.data());
        *record = std::move(r);
        uRange[0] = u0;
        uRange[1] = u1;
        vRange[0] = v0;
        vRange[1] = v1;
        return KernelResult::Success();
    });
}

// ---- faces to write ---------------------------------------------------------------------

NurbsFaceSet::NurbsFaceSet(NurbsFaceSet&& other) noexcept
    : faces(std::move(other.faces)), bodies_(std::move(other.bodies_)) {
    other.faces.clear();
    other.bodies_.clear();
}

NurbsFaceSet& NurbsFaceSet::operator=(NurbsFaceSet&& other) noexcept {
    if (this != &other) {
        Clear();
        faces = std::move(other.faces);
        bodies_ = std::move(other.bodies_);
        other.faces.clear();
        other.bodies_.clear();
    }
    return *this;
}

void NurbsFaceSet::Clear() {
    faces.clear();
    for (BodyData* b : bodies_)
        GEI_DeleteAcisEntity(b);
    bodies_.clear();
}

void NurbsFaceSet::Adopt(BodyData* body) {
    if (body != nullptr)
        bodies_.push_back(body);
}

void NurbsFaceSet::Append(NurbsFaceSet&& other) {
    if (this == &other)
        return;
    faces.insert(faces.end(), other.faces.begin(), other.faces.end());
    bodies_.insert(bodies_.end(), other.bodies_.begin(), other.bodies_.end());
    other.faces.clear();
    other.bodies_.clear();
}

KernelResult KernelFaceToNurbsData(const BodyData* body, NurbsFaceSet* out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    // The conversion works on a copy of its own: the entity's body is not touched.
    BodyData* converted = nullptr;
    KernelResult r = KernelConvertToSpline(body, &converted);
    if (!r.ok())
        return r;
    NurbsFaceSet set;
    set.Adopt(converted);
    const int32_t count = converted->Faces().Extent();
    for (int32_t i = 1; i <= count; ++i) {
        const KernelRef face{converted, KernelKind::Face, i};
        bool hasSurface = false;
        KernelTry("KernelFaceToNurbsData", [&]() {
            hasSurface = !BRep_Tool::Surface(TopoDS::Face(converted->Faces()(i))).IsNull();
        });
        if (!hasSurface)
            continue;
        BodyData* untrimmed = nullptr;
        r = GEI_UntrimFourSidedFace(face, &untrimmed);
        if (!r.ok())
            return r;
        if (untrimmed != nullptr) {
            set.Adopt(untrimmed);
            set.faces.push_back(KernelRef{untrimmed, KernelKind::Face, 1});
        } else {
            set.faces.push_back(face);
        }
    }
    out->Append(std::move(set));
    return KernelResult::Success();
}

KernelResult GEI_UntrimFourSidedFace(const KernelRef& ref, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND, "no face");
    bool four = false;
    KernelResult r = KernelGuard("GEI_UntrimFourSidedFace", KERR_EXCEPTION, [&]() {
        const std::vector<TopoDS_Edge> edges = FourEdgesOf(face);
        if (edges.empty())
            return KernelResult::Success();
        four = true;
        GiveFace(CoonsFace(edges[0], edges[1], edges[2], edges[3]), out);
        return KernelResult::Success();
    });
    if (!r.ok() || !four || *out != nullptr)
        return r;
    return GEI_NetFaceFromEdges(ref, out);
}

KernelResult GEI_NetFaceFromEdges(const KernelRef& ref, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND, "no face");
    return KernelGuard("GEI_NetFaceFromEdges", KERR_EXCEPTION, [&]() {
        const std::vector<TopoDS_Edge> edges = FourEdgesOf(face);
        if (edges.empty())
            return KernelResult::Success();
        // Edges 0 and 2 are one family, 1 and 3 the other: across a four-sided loop that is
        // the patch of the four sides.
        if (GiveFace(CoonsFace(edges[0], edges[1], edges[2], edges[3]), out))
            return KernelResult::Success();
        GiveFace(FillingFace(edges), out);
        return KernelResult::Success();
    });
}

KernelResult GEI_PrepareFaceForNurbs(int16_t kind, bool keepPlane, const KernelRef& face,
                                     BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (FaceOf(face).IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND, "no face");
    BodyHolder copy;
    KernelResult r = KernelCopyEntity(face, &copy.body);
    if (!r.ok())
        return r;
    const KernelRef first{copy.body, KernelKind::Face, 1};
    BodyHolder ready;
    const auto convert = [](const BodyData* body, BodyHolder* into) {
        BodyData* c = nullptr;
        const KernelResult cr = KernelConvertToSpline(body, &c);
        if (cr.ok())
            into->body = c;
        return cr;
    };
    if (kind == kNurbsSurfPlane && !keepPlane) {
        r = convert(copy.body, &ready);
    } else if (kind == kNurbsSurfCone) {
        r = GEI_UntrimFourSidedFace(first, &ready.body);
    } else if (kind == kNurbsSurfSphere || kind == kNurbsSurfTorus) {
        BodyHolder converted;
        r = convert(copy.body, &converted);
        if (r.ok())
            r = GEI_UntrimFourSidedFace(KernelRef{converted.body, KernelKind::Face, 1},
                                        &ready.body);
        if (r.ok() && ready.body == nullptr)
            ready.body = converted.Release();
    }
    if (!r.ok())
        return r;
    if (ready.body == nullptr)
        ready.body = copy.Release();
    if (ready.body->Faces().Extent() < 1)
        return KernelResult::Failure(KERR_NO_FACES);
    // A face still without a B-spline surface (a cylinder that is not four-sided, a swept
    // face) is converted, so that it has a record to give; a kept plane stays a plane.
    const bool keep = kind == kNurbsSurfPlane && keepPlane;
    bool spline = true;
    KernelTry("GEI_PrepareFaceForNurbs",
              [&]() { spline = IsBSplineFace(TopoDS::Face(ready.body->Faces()(1))); });
    if (!spline && !keep) {
        BodyHolder converted;
        r = convert(ready.body, &converted);
        if (!r.ok())
            return r;
        std::swap(ready.body, converted.body);
    }
    *out = ready.Release();
    return KernelResult::Success();
}

// ---- trimming loops -----------------------------------------------------------------------

NurbsParamMap NurbsParamMapFor(int16_t kind, const double uRange[2], const double vRange[2]) {
    NurbsParamMap m;
    const double du = uRange[1] - uRange[0], dv = vRange[1] - vRange[0];
    if (!(du > 0.0 && dv > 0.0) || !std::isfinite(du) || !std::isfinite(dv))
        return m;
    if (kind == kNurbsSurfPlane) {
        const double k = 0.8 / std::max(du, dv);
        m.su = m.sv = k;
        m.ou = 0.1 - k * uRange[0];
        m.ov = 0.1 - k * vRange[0];
    } else {
        m.su = 1.0 / du;
        m.sv = 1.0 / dv;
        m.ou = -uRange[0] / du;
        m.ov = -vRange[0] / dv;
    }
    return m;
}

KernelResult KernelFaceParamEdges(const KernelRef& ref, const NurbsParamMap& map,
                                  std::vector<std::vector<BodyData*>>* loops) {
    if (loops == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND, "no face");
    std::vector<std::vector<BodyData*>> made;
    KernelResult r = KernelGuard("KernelFaceParamEdges", KERR_EXCEPTION, [&]() {
        const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
        for (const TopoDS_Wire& wire : WiresOf(forward)) {
            std::vector<BodyData*> loop;
            for (const TopoDS_Edge& coedge : CoedgesOf(wire, forward)) {
                Handle(Geom2d_BSplineCurve) c = CoedgeParamCurve(coedge, forward);
                if (c.IsNull())
                    continue;
                if (BodyData* e = LiftedEdge(c, map))
                    loop.push_back(e);
            }
            if (!loop.empty())
                made.push_back(std::move(loop));
        }
        return KernelResult::Success();
    });
    if (!r.ok()) {
        DeleteLoops(made);
        return r;
    }
    for (auto& loop : made)
        loops->push_back(std::move(loop));
    return r;
}

KernelResult KernelFaceEdgeParamEdge(const KernelRef& ref, int32_t edgeId, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND, "no face");
    return KernelGuard("KernelFaceEdgeParamEdge", KERR_EXCEPTION, [&]() {
        const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
        for (const TopoDS_Wire& wire : WiresOf(forward))
            for (const TopoDS_Edge& coedge : CoedgesOf(wire, forward)) {
                if (ref.body->IdOf(coedge) != edgeId)
                    continue;
                Handle(Geom2d_BSplineCurve) c = CoedgeParamCurve(coedge, forward);
                if (c.IsNull())
                    return KernelResult::Success();
                *out = LiftedEdge(c, NurbsParamMap());
                return KernelResult::Success();
            }
        return KernelResult::Success();
    });
}

KernelResult KernelFaceLoopEdges(const KernelRef& ref,
                                 std::vector<std::vector<KernelRef>>* loops) {
    if (loops == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND, "no face");
    std::vector<std::vector<KernelRef>> found;
    KernelResult r = KernelGuard("KernelFaceLoopEdges", KERR_EXCEPTION, [&]() {
        const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
        for (const TopoDS_Wire& wire : WiresOf(forward)) {
            std::vector<KernelRef> loop;
            for (const TopoDS_Edge& coedge : CoedgesOf(wire, forward)) {
                const KernelRef e = ref.body->RefOfShape(coedge);
                if (!e.IsNull())
                    loop.push_back(e);
            }
            if (!loop.empty())
                found.push_back(std::move(loop));
        }
        return KernelResult::Success();
    });
    if (r.ok())
        for (auto& loop : found)
            loops->push_back(std::move(loop));
    return r;
}
