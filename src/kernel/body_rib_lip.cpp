// Rib and lip features at body level.
#include "kernel/body_rib_lip.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Lin.hxx>

#include <optional>
#include <vector>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// How close two end points must be for the edges to chain.
constexpr double kChainTol = 1e-6;

// The curve's edges in path order, each with its sense: the wires' edges in wire order, or
// the free edges chained into one wire.
std::optional<TopoDS_Wire> SingleWire(const TopoDS_Shape& shape) {
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
        edges->Append(e.Current());
    if (edges->IsEmpty())
        return std::nullopt;
    Handle(TopTools_HSequenceOfShape) wires;
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, kChainTol, Standard_False, wires);
    if (wires.IsNull() || wires->Length() != 1)
        return std::nullopt;
    return TopoDS::Wire(wires->Value(1));
}

// The nearest hit of the ray from p along the unit direction on the body's faces, within
// kCurveExtensionLength; none when it hits nothing (a hit at p itself counts: the end already
// lies on the body).
std::optional<gp_Pnt> NearestHit(IntCurvesFace_ShapeIntersector& hits, const gp_Pnt& p,
                                  const gp_Dir& d) {
    hits.Perform(gp_Lin(p, d), -Precision::Confusion(), kCurveExtensionLength);
    if (!hits.IsDone() || hits.NbPnt() < 1)
        return std::nullopt;
    int best = 1;
    for (int i = 2; i <= hits.NbPnt(); ++i)
        if (hits.WParameter(i) < hits.WParameter(best))
            best = i;
    return hits.Pnt(best);
}

}  // namespace

bool GEI_CurveFaceIntersections(const BodyData* curve, const BodyData* body, BodyData** out) {
    if (out == nullptr)
        return false;
    *out = nullptr;
    if (curve == nullptr || body == nullptr || body->Faces().IsEmpty())
        return false;
    BodyData* made = nullptr;
    KernelTry("GEI_CurveFaceIntersections", [&]() {
        const std::optional<TopoDS_Wire> wire = SingleWire(curve->Shape());
        if (!wire || BRep_Tool::IsClosed(*wire))
            return;
        std::vector<TopoDS_Edge> edges;
        for (BRepTools_WireExplorer w(*wire); w.More(); w.Next())
            edges.push_back(TopoDS::Edge(BRepBuilderAPI_Copy(w.Current()).Shape()));
        if (edges.empty())
            return;
        // The outward tangent at each end, honouring the edges' senses.
        auto endOf = [](const TopoDS_Edge& edge, bool first, gp_Pnt* p, gp_Vec* v) {
            BRepAdaptor_Curve c(edge);
            const bool reversed = edge.Orientation() == TopAbs_REVERSED;
            // The path runs against a reversed edge's parameter.
            const bool lowEnd = first != reversed;
            c.D1(lowEnd ? c.FirstParameter() : c.LastParameter(), *p, *v);
            if (reversed)
                v->Reverse();  // now along the path
            if (first)
                v->Reverse();  // outwards at the start is against the path
        };
        gp_Pnt p0, p1;
        gp_Vec v0, v1;
        endOf(edges.front(), true, &p0, &v0);
        endOf(edges.back(), false, &p1, &v1);
        if (v0.Magnitude() < gp::Resolution() || v1.Magnitude() < gp::Resolution())
            return;
        IntCurvesFace_ShapeIntersector hits;
        hits.Load(body->Shape(), Precision::Confusion());
        const std::optional<gp_Pnt> h0 = NearestHit(hits, p0, gp_Dir(v0));
        const std::optional<gp_Pnt> h1 = NearestHit(hits, p1, gp_Dir(v1));
        if (!h0 && !h1)
            return;
        BRepBuilderAPI_MakeWire joined;
        if (h0 && h0->Distance(p0) > kChainTol)
            joined.Add(BRepBuilderAPI_MakeEdge(*h0, p0).Edge());
        for (const TopoDS_Edge& e : edges)
            joined.Add(e);
        if (h1 && h1->Distance(p1) > kChainTol)
            joined.Add(BRepBuilderAPI_MakeEdge(p1, *h1).Edge());
        if (joined.IsDone())
            made = NewBodyData(joined.Wire());
    });
    *out = made;
    return made != nullptr;
}
