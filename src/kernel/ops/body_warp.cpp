// Warps of bodies by pole mapping (see body_warp.h).
#include "kernel/ops/body_warp.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <BSplCLib.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFeat_SplitShape.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_Modification.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <GProp_GProps.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// One refinement halves the spans, so a source with a single span goes from 2 knots to 3, 5, 9
// and, after eight rounds, 257. Curves are allowed two rounds more.
constexpr int kMostRefinements = 8;
// Compared with twice the present knot count before the next halving. It therefore comes into play
// for sources that already bring many knots; one that starts with a single span runs out of rounds
// first. Curves get eight times this limit.
constexpr int kMostSpans = 2048;

// One warp: the planes that bound its regions, the region of a point and the map of a point by
// the formula of a region (each formula extends smoothly beyond its region).
struct WarpMap {
    // The body is cut along these before it is mapped, so that a face or an edge falls in one
    // region and a single formula serves for the whole of it.
    std::vector<gp_Pln> planes;
    std::function<int(const gp_Pnt&)> regionOf;
    // The region is passed in and not looked up from the point: a surface reaches past the trimmed
    // face it carries, and its points out there must follow the face's own formula, or the fitted
    // surface would get a kink.
    std::function<gp_Pnt(const gp_Pnt&, int)> map;
    bool affine = false;  // every formula affine: mapped poles are exact
};

// A point or vector the kernel can work with: inside its range of lengths.
bool Finite(const Pt3D& p) { return KernelUsablePoint(p); }
gp_Pnt P(const Pt3D& p) { return gp_Pnt(p.x, p.y, p.z); }
gp_Vec V(const Pt3D& p) { return gp_Vec(p.x, p.y, p.z); }

// Moves the control points and leaves knots, degrees and weights as they are. That gives the exact
// image under an affine map, because a spline point is a weighted mean of its poles and affine
// maps keep such means. For a bending map it would be a rough approximation.
Handle(Geom_BSplineSurface) MapPoles(const Handle(Geom_BSplineSurface)& s, const WarpMap& m, int region) {
    Handle(Geom_BSplineSurface) w = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
    for (int i = 1; i <= w->NbUPoles(); ++i)
        for (int j = 1; j <= w->NbVPoles(); ++j)
            w->SetPole(i, j, m.map(s->Pole(i, j), region));
    return w;
}

Handle(Geom_BSplineCurve) MapPoles(const Handle(Geom_BSplineCurve)& c, const WarpMap& m, int region) {
    Handle(Geom_BSplineCurve) w = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
    for (int i = 1; i <= w->NbPoles(); ++i)
        w->SetPole(i, m.map(c->Pole(i), region));
    return w;
}

// The knots a warped curve or surface direction is built on: the source's distinct knots, with
// the source's continuity at each, raised to at least cubic; refinement adds simple knots at the
// middle of every span.
struct KnotPlan {
    // At least 3. The flat knot sequence and the pole count both depend on it, so it must stay in
    // step with the end multiplicities of degree + 1.
    int degree = 3;
    std::vector<double> knots;
    std::vector<int> mults;

    // Expects the knots of a non-periodic source, whose ends can be clamped; the callers unroll
    // periodic geometry first.
    static KnotPlan Of(const TColStd_Array1OfReal& k, const TColStd_Array1OfInteger& m, int sourceDegree) {
        KnotPlan plan;
        plan.degree = std::max(3, sourceDegree);
        for (int i = k.Lower(); i <= k.Upper(); ++i) {
            plan.knots.push_back(k(i));
            const bool end = i == k.Lower() || i == k.Upper();
            // Continuity at a knot is degree minus multiplicity, and raising the degree must not
            // smooth away a crease. A degree 2 source with a simple knot is C1 there, so at degree
            // 3 the knot gets multiplicity 3 - 1 = 2. A degree 1 corner is C0 and gets 3.
            const int continuity = sourceDegree - m(i);
            plan.mults.push_back(end ? plan.degree + 1 : std::clamp(plan.degree - continuity, 1, plan.degree));
        }
        return plan;
    }
    // Number of control points: the sum of the multiplicities less degree + 1. A cubic plan with
    // multiplicities 4, 2, 4 has 10 - 4 = 6.
    int Poles() const {
        int n = 0;
        for (int m : mults)
            n += m;
        return n - degree - 1;
    }
    // Turns n knots into 2n - 1. The old knots keep their multiplicities, so creases of the source
    // survive, and the new ones are simple, which leaves the fit C(degree - 1) there.
    void Refine() {
        std::vector<double> k;
        std::vector<int> m;
        for (size_t i = 0; i < knots.size(); ++i) {
            if (i > 0) {
                k.push_back(0.5 * (knots[i - 1] + knots[i]));
                m.push_back(1);
            }
            k.push_back(knots[i]);
            m.push_back(mults[i]);
        }
        // Replaced after the loop, since the loop still reads the old neighbours.
        knots = k;
        mults = m;
    }
    // The arrays must be 1-based and as long as the knot vector.
    void Fill(TColStd_Array1OfReal& k, TColStd_Array1OfInteger& m) const {
        for (size_t i = 0; i < knots.size(); ++i) {
            k.SetValue(static_cast<int>(i) + 1, knots[i]);
            m.SetValue(static_cast<int>(i) + 1, mults[i]);
        }
    }
    // The flat knot sequence and the Greville parameters.
    void Greville(TColStd_Array1OfReal& flat, TColStd_Array1OfReal& params) const {
        // Repeats each knot by its multiplicity; flat must hold Poles() + degree + 1 values and
        // params Poles(). A Greville parameter is the mean of degree consecutive flat knots, so
        // the cubic span 0,0,0,0,1,1,1,1 gives 0, 1/3, 2/3, 1. The first and last fall on the
        // ends, which are thus interpolated exactly.
        int at = 1;
        for (size_t i = 0; i < knots.size(); ++i)
            for (int r = 0; r < mults[i]; ++r)
                flat.SetValue(at++, knots[i]);
        BSplCLib::BuildSchoenbergPoints(degree, flat, params);
    }
    // Each span's start and three inner points, and the last knot.
    std::vector<double> Samples() const {
        // The places where the fit is measured. Three knots give 2 * 4 + 1 = 9 parameters; the
        // last knot is added apart because a span contributes its start but not its end.
        std::vector<double> out;
        for (size_t i = 0; i + 1 < knots.size(); ++i)
            for (double f : {0.0, 0.25, 0.5, 0.75})
                out.push_back(knots[i] + (knots[i + 1] - knots[i]) * f);
        out.push_back(knots.back());
        return out;
    }
};

// The warped shape rebuilt on the plan's knots by interpolating the warped points of the source
// at the Greville parameters: this follows a smooth map to the fourth power of the span (mapping
// the control points alone only to the square).
Handle(Geom_BSplineSurface) InterpolateMapped(const Handle(Geom_BSplineSurface)& s, const WarpMap& m,
                                              int region, const KnotPlan& pu, const KnotPlan& pv) {
    // One interpolation point per pole, which makes the linear systems below square.
    const int nu = pu.Poles(), nv = pv.Poles();
    TColStd_Array1OfReal ufk(1, nu + pu.degree + 1), vfk(1, nv + pv.degree + 1), up(1, nu), vp(1, nv);
    pu.Greville(ufk, up);
    pv.Greville(vfk, vp);
    TColgp_Array2OfPnt grid(1, nu, 1, nv);
    for (int i = 1; i <= nu; ++i)
        for (int j = 1; j <= nv; ++j)
            grid.SetValue(i, j, m.map(s->Value(up(i), vp(j)), region));
    // Contact order 0 asks for the point itself at each parameter; a higher order would ask for a
    // derivative.
    TColStd_Array1OfInteger cu(1, nu), cv(1, nv);
    cu.Init(0);
    cv.Init(0);
    int bad = 0;
    // A tensor product surface can be solved one direction at a time. This pass replaces the
    // points of each u line by the poles of the curve through them; the pass in v then treats
    // those poles as its points and leaves the surface's poles in the grid.
    for (int j = 1; j <= nv; ++j) {
        TColgp_Array1OfPnt line(1, nu);
        for (int i = 1; i <= nu; ++i)
            line.SetValue(i, grid(i, j));
        BSplCLib::Interpolate(pu.degree, ufk, up, cu, line, bad);
        // A non-zero status means the system could not be solved. The caller takes the null as a
        // failed warp and does not refine further.
        if (bad != 0)
            return nullptr;
        for (int i = 1; i <= nu; ++i)
            grid.SetValue(i, j, line(i));
    }
    for (int i = 1; i <= nu; ++i) {
        TColgp_Array1OfPnt line(1, nv);
        for (int j = 1; j <= nv; ++j)
            line.SetValue(j, grid(i, j));
        BSplCLib::Interpolate(pv.degree, vfk, vp, cv, line, bad);
        if (bad != 0)
            return nullptr;
        for (int j = 1; j <= nv; ++j)
            grid.SetValue(i, j, line(j));
    }
    const int ku = static_cast<int>(pu.knots.size()), kv = static_cast<int>(pv.knots.size());
    TColStd_Array1OfReal uk(1, ku), vk(1, kv);
    TColStd_Array1OfInteger um(1, ku), vm(1, kv);
    pu.Fill(uk, um);
    pv.Fill(vk, vm);
    // Built without weights, so a rational source such as a circular arc is approximated here too.
    // The caller's tolerance check covers that error together with the error of the map.
    return new Geom_BSplineSurface(grid, uk, vk, um, vm, pu.degree, pv.degree);
}

// The curve form of the same fit. The result runs over the source's own parameter range, with
// point t standing for the mapped source point t.
Handle(Geom_BSplineCurve) InterpolateMapped(const Handle(Geom_BSplineCurve)& c, const WarpMap& m,
                                            int region, const KnotPlan& plan) {
    const int n = plan.Poles();
    TColStd_Array1OfReal fk(1, n + plan.degree + 1), params(1, n);
    plan.Greville(fk, params);
    TColgp_Array1OfPnt poles(1, n);
    for (int i = 1; i <= n; ++i)
        poles.SetValue(i, m.map(c->Value(params(i)), region));
    TColStd_Array1OfInteger contact(1, n);
    contact.Init(0);
    int bad = 0;
    BSplCLib::Interpolate(plan.degree, fk, params, contact, poles, bad);
    if (bad != 0)
        return nullptr;
    const int kn = static_cast<int>(plan.knots.size());
    TColStd_Array1OfReal k(1, kn);
    TColStd_Array1OfInteger mu(1, kn);
    plan.Fill(k, mu);
    return new Geom_BSplineCurve(poles, k, mu, plan.degree);
}

// The warped surface within kWarpTolerance of the warped points of the source, or null (an
// affine map moves the control points exactly).
Handle(Geom_BSplineSurface) WarpSurface(const Handle(Geom_BSplineSurface)& s, const WarpMap& m, int region) {
    // One pass is enough for an affine map, and no error needs measuring.
    if (m.affine)
        return MapPoles(s, m, region);
    // Works on a copy because unrolling a periodic direction changes the surface in place, and the
    // handle may be the very geometry the body holds.
    Handle(Geom_BSplineSurface) src = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
    if (src->IsUPeriodic())
        src->SetUNotPeriodic();
    if (src->IsVPeriodic())
        src->SetVNotPeriodic();
    TColStd_Array1OfReal uk(1, src->NbUKnots()), vk(1, src->NbVKnots());
    TColStd_Array1OfInteger um(1, src->NbUKnots()), vm(1, src->NbVKnots());
    src->UKnots(uk);
    src->VKnots(vk);
    src->UMultiplicities(um);
    src->VMultiplicities(vm);
    KnotPlan pu = KnotPlan::Of(uk, um, src->UDegree()), pv = KnotPlan::Of(vk, vm, src->VDegree());
    // Fits, measures and halves until the worst sampled distance is within tolerance. Points are
    // compared at equal (u, v), not by nearest distance, so the parametrization is held as well;
    // NewCurve2d relies on that when it keeps the old parameter curves.
    for (int round = 0; round <= kMostRefinements; ++round) {
        Handle(Geom_BSplineSurface) w = InterpolateMapped(src, m, region, pu, pv);
        if (w.IsNull())
            return nullptr;
        double worst = 0.0;
        for (double u : pu.Samples())
            for (double v : pv.Samples())
                worst = std::max(worst, w->Value(u, v).Distance(m.map(src->Value(u, v), region)));
        if (worst <= kWarpTolerance)
            return w;
        // Gives up before a refinement that would take either direction past the limit. Both
        // directions are refined together, so the number of poles grows about fourfold a round.
        if (2 * pu.knots.size() > kMostSpans || 2 * pv.knots.size() > kMostSpans)
            break;
        pu.Refine();
        pv.Refine();
    }
    return nullptr;
}

Handle(Geom_BSplineCurve) WarpCurve(const Handle(Geom_BSplineCurve)& c, const WarpMap& m, int region) {
    if (m.affine)
        return MapPoles(c, m, region);
    Handle(Geom_BSplineCurve) src = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
    if (src->IsPeriodic())
        src->SetNotPeriodic();
    TColStd_Array1OfReal k(1, src->NbKnots());
    TColStd_Array1OfInteger mu(1, src->NbKnots());
    src->Knots(k);
    src->Multiplicities(mu);
    KnotPlan plan = KnotPlan::Of(k, mu, src->Degree());
    for (int round = 0; round <= kMostRefinements + 2; ++round) {
        Handle(Geom_BSplineCurve) w = InterpolateMapped(src, m, region, plan);
        if (w.IsNull())
            return nullptr;
        double worst = 0.0;
        for (double t : plan.Samples())
            worst = std::max(worst, w->Value(t).Distance(m.map(src->Value(t), region)));
        // Tighter than for surfaces: an edge and the faces beside it are fitted separately, and
        // both errors add up in the gap between them.
        if (worst <= 0.5 * kWarpTolerance)
            return w;
        if (2 * plan.knots.size() > 8 * kMostSpans)
            break;
        plan.Refine();
    }
    return nullptr;
}

// The callbacks through which BRepTools_Modifier asks for new geometry while it rebuilds the
// topology. Returning true hands over a replacement and false keeps the old. Surfaces, curves and
// vertices are mapped independently but with the same formulas, which is why they still meet
// afterwards.
class WarpModification : public BRepTools_Modification {
public:
    explicit WarpModification(const WarpMap& m) : map_(m) {}
    // The callbacks can only say "replaced" or "unchanged", so a fit that missed its tolerance is
    // noted here. Warp must read it after the modifier has run.
    bool failed = false;

    Standard_Boolean NewSurface(const TopoDS_Face& f, Handle(Geom_Surface)& s, TopLoc_Location& l,
                                Standard_Real& tol, Standard_Boolean& revWires,
                                Standard_Boolean& revFace) override {
        revWires = Standard_False;
        revFace = Standard_False;
        // This overload returns the surface with the face's location already applied. Hence the
        // identity location given back below; passing on the face's own would place it twice.
        Handle(Geom_Surface) base = BRep_Tool::Surface(f);
        if (base.IsNull())
            return Standard_False;
        Handle(Geom_BSplineSurface) bs = Handle(Geom_BSplineSurface)::DownCast(base);
        if (bs.IsNull())
            bs = GeomConvert::SurfaceToBSplineSurface(base);
        // The centroid may lie off the face, as on the axis of a cylinder, but still in the right
        // region: the regions are half spaces and a slab, which are convex, so the centroid of a
        // face inside one is inside it too.
        GProp_GProps props;
        BRepGProp::SurfaceProperties(f, props);
        Handle(Geom_BSplineSurface) w = WarpSurface(bs, map_, map_.regionOf(props.CentreOfMass()));
        if (w.IsNull()) {
            failed = true;
            return Standard_False;
        }
        s = w;
        l = TopLoc_Location();
        tol = BRep_Tool::Tolerance(f);
        return Standard_True;
    }
    Standard_Boolean NewCurve(const TopoDS_Edge& e, Handle(Geom_Curve)& c, TopLoc_Location& l,
                              Standard_Real& tol) override {
        // A degenerated edge, such as the pole of a sphere, has no curve in space to map.
        if (BRep_Tool::Degenerated(e))
            return Standard_False;
        double a = 0, b = 0;
        Handle(Geom_Curve) base = BRep_Tool::Curve(e, a, b);
        if (base.IsNull())
            return Standard_False;
        Handle(Geom_BSplineCurve) bc = Handle(Geom_BSplineCurve)::DownCast(base);
        if (bc.IsNull())
            bc = GeomConvert::CurveToBSplineCurve(base);
        // Any inner point of the edge would do, as the edge has been cut at the planes. An edge
        // lying in a plane belongs to two regions, whose formulas agree there.
        Handle(Geom_BSplineCurve) w = WarpCurve(bc, map_, map_.regionOf(base->Value(0.5 * (a + b))));
        if (w.IsNull()) {
            failed = true;
            return Standard_False;
        }
        c = w;
        l = TopLoc_Location();
        tol = BRep_Tool::Tolerance(e);
        return Standard_True;
    }
    // Mapped directly rather than read off a warped curve, so edges that share the vertex get one
    // common position.
    Standard_Boolean NewPoint(const TopoDS_Vertex& v, gp_Pnt& p, Standard_Real& tol) override {
        const gp_Pnt at = BRep_Tool::Pnt(v);
        p = map_.map(at, map_.regionOf(at));
        tol = BRep_Tool::Tolerance(v);
        return Standard_True;
    }
    // The parameter curve stays good because the warped surface at (u, v) is the image of the
    // source surface at the same (u, v). It is copied so that the new edge does not share the
    // curve object with the old one.
    Standard_Boolean NewCurve2d(const TopoDS_Edge& e, const TopoDS_Face& f, const TopoDS_Edge&,
                                const TopoDS_Face&, Handle(Geom2d_Curve)& c, Standard_Real& tol) override {
        double a = 0, b = 0;
        Handle(Geom2d_Curve) base = BRep_Tool::CurveOnSurface(e, f, a, b);
        if (base.IsNull())
            return Standard_False;
        c = Handle(Geom2d_Curve)::DownCast(base->Copy());
        tol = BRep_Tool::Tolerance(e);
        return Standard_True;
    }
    // Warped curves keep their parameters, so a vertex stays at its old parameter on the edge.
    Standard_Boolean NewParameter(const TopoDS_Vertex&, const TopoDS_Edge&, Standard_Real&,
                                  Standard_Real&) override {
        return Standard_False;
    }
    GeomAbs_Shape Continuity(const TopoDS_Edge& e, const TopoDS_Face& f1, const TopoDS_Face& f2,
                             const TopoDS_Edge&, const TopoDS_Face&, const TopoDS_Face&) override {
        return BRep_Tool::Continuity(e, f1, f2);
    }

private:
    // Held by reference: the map must outlive the modification and the modifier that uses it.
    const WarpMap& map_;
};

// The faces of the shape split along the planes (the body stays one body).
KernelResult SplitAtPlanes(TopoDS_Shape* shape, const std::vector<gp_Pln>& planes,
                           const Handle(BRepTools_History)& history) {
    // The cutting tools are finite faces sized from the body. A box diagonal of 10 gives a half
    // width of 2 * 10 + 1 = 21 about the plane's origin, and the added 1 keeps the size positive
    // for a tiny body.
    Bnd_Box box;
    BRepBndLib::Add(*shape, box);
    if (box.IsVoid())
        return KernelResult::Failure(KERR_NO_BODY);
    const double size = 2.0 * std::sqrt(box.SquareExtent()) + 1.0;
    if (!TopExp_Explorer(*shape, TopAbs_FACE).More()) {
        // A wire: its edges cut where they cross the planes.
        TopTools_ListOfShape args, tools;
        args.Append(*shape);
        for (const gp_Pln& plane : planes)
            tools.Append(BRepBuilderAPI_MakeFace(plane, -size, size, -size, size).Face());
        // Takes the planes together in one run, since pieces of a wire need no assigning to faces.
        BRepAlgoAPI_Splitter splitter;
        splitter.SetArguments(args);
        splitter.SetTools(tools);
        splitter.Build();
        if (!splitter.IsDone() || splitter.HasErrors())
            return KernelResult::Failure(KERR_NOT_DONE, "the curve could not be cut at the warp's region");
        history->Merge(splitter.History());
        *shape = splitter.Shape();
        return KernelResult::Success();
    }
    // One plane at a time, each cutting the result of the one before; the section must be taken on
    // the current shape, or its ancestor faces would not be faces of the shape being split.
    for (const gp_Pln& plane : planes) {
        TopoDS_Face tool = BRepBuilderAPI_MakeFace(plane, -size, size, -size, size).Face();
        BRepAlgoAPI_Section section(*shape, tool, Standard_False);
        // The splitter needs the section edges to have parameter curves on the faces they cut.
        section.ComputePCurveOn1(Standard_True);
        section.Approximation(Standard_True);
        section.Build();
        if (!section.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the body could not be cut at the warp's region");
        BRepFeat_SplitShape split(*shape);
        bool any = false;
        for (TopExp_Explorer it(section.Shape(), TopAbs_EDGE); it.More(); it.Next()) {
            TopoDS_Shape face;
            if (section.HasAncestorFaceOn1(it.Current(), face)) {
                split.Add(TopoDS::Edge(it.Current()), TopoDS::Face(face));
                any = true;
            }
        }
        // The plane does not cross a face of the body, so there is nothing to split and the shape
        // goes on unchanged.
        if (!any)
            continue;
        split.Build();
        if (!split.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the body could not be cut at the warp's region");
        TopTools_ListOfShape args;
        args.Append(*shape);
        // Merged before the shape is replaced. Each merge chains a step onto the earlier ones, so
        // the history leads from the source's faces to the latest ones.
        history->Merge(new BRepTools_History(args, split));
        *shape = split.Shape();
    }
    return KernelResult::Success();
}

// The modifier offers no history of its own in the form needed here, so it is rebuilt by asking
// for the image of each face, edge and vertex. Shapes that came through unchanged are left out.
void AddModifierHistory(const TopoDS_Shape& from, BRepTools_Modifier& modifier,
                        const Handle(BRepTools_History)& history) {
    Handle(BRepTools_History) step = new BRepTools_History();
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(from, kind, map);
        for (int i = 1; i <= map.Extent(); ++i) {
            const TopoDS_Shape& now = modifier.ModifiedShape(map(i));
            if (!now.IsNull() && !now.IsSame(map(i)))
                step->AddModified(map(i), now);
        }
    }
    history->Merge(step);
}

// The path shared by the warps: cut at the region planes, convert to splines, map the geometry,
// repair, check, then wrap as a body with the source's ids. A step that fails ends it, and *out
// stays null. Each step adds to one history, without which ids could not be followed through.
KernelResult Warp(const BodyData* source, const WarpMap& m, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (source == nullptr || source->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    // Declared outside the guarded call so that a body already made can still be deleted below if
    // a later step fails.
    BodyData* made = nullptr;
    KernelResult r = KernelGuard("Warp", KERR_NOT_DONE, [&]() {
        Handle(BRepTools_History) history = new BRepTools_History();
        TopoDS_Shape shape = source->Shape();
        KernelResult split = SplitAtPlanes(&shape, m.planes, history);
        if (!split.ok())
            return split;
        // The true flag asks for copied geometry, which keeps the source body out of the changes
        // that follow.
        BRepBuilderAPI_NurbsConvert nurbs(shape, Standard_True);
        if (!nurbs.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the body could not be converted to splines");
        {
            TopTools_ListOfShape args;
            args.Append(shape);
            history->Merge(new BRepTools_History(args, nurbs));
        }
        shape = nurbs.Shape();
        Handle(WarpModification) mod = new WarpModification(m);
        BRepTools_Modifier modifier(shape, mod);
        // The flag has to be tested as well as IsDone: a failed fit returns "unchanged", and the
        // modifier can finish normally with an unwarped face among warped ones.
        if (mod->failed || !modifier.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "warp not within tolerance");
        AddModifierHistory(shape, modifier, history);
        shape = modifier.ModifiedShape(shape);
        // Space curves and surfaces were fitted apart, so the agreement of each edge with its
        // parameter curves is recomputed, forced even where the edge is already marked as
        // agreeing.
        BRepLib::SameParameter(shape, kWarpTolerance, Standard_True);
        ShapeFix_Shape fix(shape);
        fix.Perform();
        // The repair may replace faces or edges; without its history their ids would be lost.
        history->Merge(fix.Context()->History());
        shape = fix.Shape();
        if (shape.IsNull() || !BRepCheck_Analyzer(shape).IsValid())
            return KernelResult::Failure(KERR_CHECK, "the warped body is not valid");
        made = NewBodyData(shape);
        if (made == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        PropagateIds({source}, history.get(), *made);
        made->doubleSided = source->doubleSided;
        return KernelResult::Success();
    });
    // Ownership passes to the caller on success alone.
    if (r.ok())
        *out = made;
    else if (made != nullptr)
        GEI_DeleteAcisEntity(made);
    return r;
}

// The region of a point along an axis cut at the span [0, length]: 0 before, 1 across, 2 beyond.
int SpanRegion(const gp_Pnt& p, const gp_Pnt& origin, const gp_Dir& axis, double from, double to) {
    // The axis is a unit vector, so the product is a distance. Both limits count as across: for a
    // span of 0 to 10, the values 0 and 10 give 1, and 10.1 gives 2.
    const double s = gp_Vec(origin, p).Dot(gp_Vec(axis));
    return s < from ? 0 : (s > to ? 2 : 1);
}

}  // namespace

// Runs from 0 to 1 with as many derivatives vanishing at both ends as the continuity asks for, so
// the blend joins the constant regions smoothly. At x = 0.25 the three give 0.25, 0.15625 and
// about 0.104, and at 0.5 each gives 0.5. x is not clamped: the polynomial must go on smoothly for
// surface points beyond the span.
double WarpBlend(int continuity, double x) {
    switch (std::clamp(continuity, 0, 2)) {
    case 0: return x;
    case 1: return x * x * (3.0 - 2.0 * x);
    default: return x * x * x * (x * (6.0 * x - 15.0) + 10.0);
    }
}

// Shifts points along the axis p0 to p1: by d0 before p0, by d1 beyond p1, and by a blend of the
// two between. With d0 = 0, d1 = 5, a span of 10 and continuity 0, a point at 4 moves by 2; with
// continuity 1 it moves by 5 * 0.352 = 1.76.
KernelResult KernelStretchBody(const BodyData* source, const Pt3D& p0, const Pt3D& p1, double d0,
                               double d1, int continuity, BodyData** out) {
    if (out)
        *out = nullptr;
    const gp_Vec span(P(p0), P(p1));
    if (!Finite(p0) || !Finite(p1) || !KernelUsableLength(d0) || !KernelUsableLength(d1) ||
        span.Magnitude() <= 1e-9)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the stretch needs two distinct points");
    return KernelGuard("KernelStretchBody", KERR_NOT_DONE, [&]() {
        const double length = span.Magnitude();
        const gp_Dir axis(span);
        const gp_Pnt origin = P(p0);
        const int cont = std::clamp(continuity, 0, 2);
        WarpMap m;
        m.planes = {gp_Pln(origin, axis), gp_Pln(P(p1), axis)};
        // With the linear blend the shift is a linear function of position, so the poles can be
        // moved exactly. The smoother blends are polynomials of higher degree and need the fit.
        m.affine = cont == 0;
        m.regionOf = [=](const gp_Pnt& p) { return SpanRegion(p, origin, axis, 0.0, length); };
        m.map = [=](const gp_Pnt& p, int region) {
            double shift = d0;
            if (region == 2)
                shift = d1;
            else if (region == 1)
                shift = d0 + (d1 - d0) * WarpBlend(cont, gp_Vec(origin, p).Dot(gp_Vec(axis)) / length);
            return p.Translated(gp_Vec(axis) * shift);
        };
        return Warp(source, m, out);
    });
}

// Turns points about the axis through p0, by startAngle before the span and endAngle beyond it
// (radians). A linear twist from 0 to pi/2 turns the middle by pi/4. The map is not marked affine,
// because the angle changes along the span, so the rigidly turned ends go through the fit too.
KernelResult KernelTwistBody(const BodyData* source, const Pt3D& p0, const Pt3D& p1,
                             double startAngle, double endAngle, int continuity, BodyData** out) {
    if (out)
        *out = nullptr;
    const gp_Vec span(P(p0), P(p1));
    if (!Finite(p0) || !Finite(p1) || !std::isfinite(startAngle) || !std::isfinite(endAngle) ||
        span.Magnitude() <= 1e-9)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the twist needs two distinct points");
    return KernelGuard("KernelTwistBody", KERR_NOT_DONE, [&]() {
        const double length = span.Magnitude();
        const gp_Dir axis(span);
        const gp_Pnt origin = P(p0);
        const int cont = std::clamp(continuity, 0, 2);
        WarpMap m;
        m.planes = {gp_Pln(origin, axis), gp_Pln(P(p1), axis)};
        m.regionOf = [=](const gp_Pnt& p) { return SpanRegion(p, origin, axis, 0.0, length); };
        m.map = [=](const gp_Pnt& p, int region) {
            double angle = startAngle;
            if (region == 2)
                angle = endAngle;
            else if (region == 1)
                angle = startAngle + (endAngle - startAngle) *
                                         WarpBlend(cont, gp_Vec(origin, p).Dot(gp_Vec(axis)) / length);
            return p.Rotated(gp_Ax1(origin, axis), angle);
        };
        return Warp(source, m, out);
    });
}

KernelResult KernelBendBody(const BodyData* source, const Pt3D& root, const Pt3D& neutralAxis,
                            const Pt3D& bendDirection, double radius, double angle, bool centred,
                            const Pt3D* regionPoint, BodyData** out) {
    if (out)
        *out = nullptr;
    // Written as a negated comparison so that a NaN radius is refused as well.
    if (!Finite(root) || !Finite(neutralAxis) || !Finite(bendDirection) || !(radius > 0.0) ||
        !KernelUsableSize(radius) || !std::isfinite(angle) || std::fabs(angle) <= 1e-12 ||
        V(neutralAxis).Magnitude() <= 1e-12 || (regionPoint && !Finite(*regionPoint)))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the bend needs an axis, a radius and an angle");
    return KernelGuard("KernelBendBody", KERR_NOT_DONE, [&]() {
        gp_Vec x = V(neutralAxis).Normalized();
        // Just the part of the direction square to the axis counts, so a slanted bend direction is
        // accepted and one parallel to the axis is not.
        gp_Vec y = V(bendDirection) - x * V(bendDirection).Dot(x);
        if (y.Magnitude() <= 1e-12)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the bend direction runs along the neutral axis");
        y.Normalize();
        const gp_Pnt r0 = P(root);
        // With a region point beyond the root the bend runs the other way along the axis.
        if (!centred && regionPoint && gp_Vec(r0, P(*regionPoint)).Dot(x) > 0.0)
            x.Reverse();
        // Length of material taken up by the bend, measured on the neutral line, which keeps its
        // length. Radius 10 and angle pi/2 use about 15.708: from 0 to 15.708 along the axis, or
        // from -7.854 to 7.854 when centred.
        const double bent = radius * std::fabs(angle);
        const double from = centred ? -0.5 * bent : 0.0, to = from + bent;
        const double sign = angle < 0 ? -1.0 : 1.0;  // a negative angle bends away from the direction
        const gp_Vec yb = y * sign;
        const gp_Dir axis(x);
        WarpMap m;
        m.planes = {gp_Pln(r0, axis), gp_Pln(r0.Translated(x * to), axis)};
        if (centred)
            m.planes[0] = gp_Pln(r0.Translated(x * from), axis);
        m.regionOf = [=](const gp_Pnt& p) { return SpanRegion(p, r0, axis, from, to); };
        m.map = [=](const gp_Pnt& p, int region) {
            const gp_Vec d(r0, p);
            // Splits the point into its distance along the axis, its height toward the bend and
            // the remainder, which is square to both and passes through unchanged.
            const double s = d.Dot(x), h = d.Dot(yb);
            const gp_Vec rest = d - x * s - yb * h;
            // Outside the bend the arc position is held at the nearer limit, which gives the end
            // frame that the straight part follows.
            const double along = region == 0 ? from : (region == 2 ? to : s);
            // An uncentred bend leaves the material before the root where it is. A centred one
            // swings both sides.
            if (region == 0 && !centred)
                return p;
            const double theta = along / radius;
            const gp_Vec tangent = x * std::cos(theta) + yb * std::sin(theta);
            // The arc starts at the root along x and has its centre at radius along yb. For radius
            // 10 and s = 15.708 the neutral point lands at x 10, yb 10; a point with height 2
            // lands at x 8, yb 10, nearer the centre, so material on the inside is shortened.
            const gp_Vec onArc = x * (radius * std::sin(theta)) + yb * (radius * (1.0 - std::cos(theta)));
            const gp_Vec inward = yb * std::cos(theta) - x * std::sin(theta);
            gp_Vec moved = onArc + inward * h + rest;
            // Beyond the bend the material continues straight along the end tangent, by the
            // distance it lay past the limit.
            if (region != 1)
                moved += tangent * (s - along);
            return r0.Translated(moved);
        };
        return Warp(source, m, out);
    });
}

// Lays the span p0 to p1 along the path by arc length: a point's distance along the span becomes
// the same distance along the curve. Material before p0 and beyond p1 is carried rigidly in the
// frames at the two ends, so the whole body moves to the path.
KernelResult KernelBendToPathBody(const BodyData* source, const Pt3D& p0, const Pt3D& p1,
                                  const Pt3D& bendDirection, const BodyData* path, BodyData** out) {
    if (out)
        *out = nullptr;
    if (path == nullptr || path->Edges().Extent() == 0)
        return KernelResult::Failure(KERR_NO_BODY, "the path has no curve");
    const gp_Vec span(P(p0), P(p1));
    if (!Finite(p0) || !Finite(p1) || !Finite(bendDirection) || span.Magnitude() <= 1e-9)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the path bend needs two distinct points");
    return KernelGuard("KernelBendToPathBody", KERR_NOT_DONE, [&]() {
        const double length = span.Magnitude();
        const gp_Vec s = span.Normalized();
        gp_Vec b = V(bendDirection) - s * V(bendDirection).Dot(s);
        if (b.Magnitude() <= 1e-12)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the bend direction runs along the span");
        b.Normalize();
        // Completes a right-handed frame s, b, w. It is the fixed reference from which the path's
        // normals are built.
        const gp_Vec w = s.Crossed(b);
        // The first edge alone serves as the path. The curve is held by a shared pointer because
        // the lambdas below copy what they capture, and the map may be copied with them.
        auto curve = std::make_shared<BRepAdaptor_Curve>(TopoDS::Edge(path->Edges()(1)));
        // Arc lengths are counted from the end with the lower parameter.
        const double first = curve->FirstParameter();
        double pathLength = 0.0;
        KernelResult measured = KernelGuard("KernelBendToPathBody", KERR_NOT_DONE, [&]() {
            pathLength = GCPnts_AbscissaPoint::Length(*curve);
            return KernelResult::Success();
        });
        if (!measured.ok())
            return measured;
        // The path may be longer than the span, its excess then going unused, but not shorter
        // beyond a slack of 1e-7: there would be no curve point for the far end.
        if (pathLength + 1e-7 < length)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the path is shorter than the span");
        const gp_Pnt origin = P(p0);
        // The point and frame of the path at an arc length from its start.
        auto frame = [=](double at, gp_Pnt* c, gp_Vec* t, gp_Vec* n, gp_Vec* bn) {
            GCPnts_AbscissaPoint ap(1e-10, *curve, at, first);
            const double u = ap.IsDone() ? ap.Parameter() : first;
            gp_Vec d1;
            curve->D1(u, *c, d1);
            *t = d1.Magnitude() > 1e-14 ? d1.Normalized() : s;
            // Depends on the tangent at this point alone, so no twist builds up along the path.
            // For a tangent equal to s it gives back b, and the third vector gives w: a straight
            // path along the span just translates the body. Where the tangent runs along w the
            // product vanishes and b stands in.
            gp_Vec nn = w.Crossed(*t);
            if (nn.Magnitude() <= 1e-12)
                nn = b;
            *n = nn.Normalized();
            *bn = t->Crossed(*n);
        };
        WarpMap m;
        m.planes = {gp_Pln(origin, gp_Dir(s)), gp_Pln(P(p1), gp_Dir(s))};
        m.regionOf = [=](const gp_Pnt& p) { return SpanRegion(p, origin, gp_Dir(s), 0.0, length); };
        m.map = [=](const gp_Pnt& p, int region) {
            const gp_Vec d(origin, p);
            // Here out is the distance along w and hides the result parameter of that name inside
            // this lambda.
            const double along = d.Dot(s), across = d.Dot(b), out = d.Dot(w);
            const double at = region == 0 ? 0.0 : (region == 2 ? length : along);
            gp_Pnt c;
            gp_Vec t, n, bn;
            frame(at, &c, &t, &n, &bn);
            gp_Vec moved = n * across + bn * out;
            // Past either end the point moves on along the end tangent, so the body leaves the
            // path straight.
            if (region != 1)
                moved += t * (along - at);
            return c.Translated(moved);
        };
        return Warp(source, m, out);
    });
}
