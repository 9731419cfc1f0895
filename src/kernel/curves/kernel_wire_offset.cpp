// The planar wire offset: the chain's edges made into one wire, its plane found, and the
// kernel's planar offset run with arcs or prolonged edges at the corners.
#include "kernel/curves/kernel_wire_offset.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRep_Tool.hxx>
#include <GeomAbs_JoinType.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>

#include "kernel/curves/kernel_curve_occ.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Ends of neighbouring curves may stand this far apart and still be joined.
constexpr double kChainJoinTol = 0.0001;

// The edges as one wire: joined in order first, else connected by the free-bounds analysis
// with the chain tolerance (ends a little apart). Null when they do not make one wire.
TopoDS_Wire ChainWire(const std::vector<TopoDS_Edge>& edges) {
    BRepBuilderAPI_MakeWire make;
    for (const TopoDS_Edge& e : edges)
        make.Add(e);
    if (make.IsDone())
        return make.Wire();
    Handle(TopTools_HSequenceOfShape) in = new TopTools_HSequenceOfShape;
    for (const TopoDS_Edge& e : edges)
        in->Append(e);
    Handle(TopTools_HSequenceOfShape) wires;
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(in, kChainJoinTol, Standard_False, wires);
    if (wires.IsNull() || wires->Length() != 1)
        return TopoDS_Wire();
    return TopoDS::Wire(wires->Value(1));
}

// The ends of a straight edge in the wire's sense; false for any other edge.
bool StraightEnds(const TopoDS_Edge& e, gp_Pnt* a, gp_Pnt* b) {
    BRepAdaptor_Curve c(e);
    if (c.GetType() != GeomAbs_Line)
        return false;
    const bool reversed = e.Orientation() == TopAbs_REVERSED;
    *a = c.Value(reversed ? c.LastParameter() : c.FirstParameter());
    *b = c.Value(reversed ? c.FirstParameter() : c.LastParameter());
    return a->Distance(*b) > 1e-9;
}

// The offset wire walked in order with neighbouring straight pieces that continue one another
// made one edge (the planar offset cuts an offset line where the corner's bisector meets it).
TopoDS_Wire MergeStraightRuns(const TopoDS_Wire& wire) {
    std::vector<TopoDS_Edge> edges;
    gp_Pnt runStart, runEnd;
    bool inRun = false;
    auto flush = [&]() {
        if (inRun)
            edges.push_back(BRepBuilderAPI_MakeEdge(runStart, runEnd).Edge());
        inRun = false;
    };
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        const TopoDS_Edge e = ex.Current();
        gp_Pnt a, b;
        if (!StraightEnds(e, &a, &b)) {
            flush();
            edges.push_back(e);
            continue;
        }
        if (inRun && runEnd.Distance(a) < 1e-7) {
            const gp_Vec run(runStart, runEnd), next(a, b);
            if (run.IsParallel(next, 1e-9) && run.Dot(next) > 0.0) {
                runEnd = b;
                continue;
            }
        }
        flush();
        runStart = a;
        runEnd = b;
        inRun = true;
    }
    flush();
    BRepBuilderAPI_MakeWire make;
    for (const TopoDS_Edge& e : edges)
        make.Add(e);
    return make.IsDone() ? make.Wire() : wire;
}

// Every wire of the offset's result with its straight runs merged.
TopoDS_Shape MergedResult(const TopoDS_Shape& shape) {
    if (shape.ShapeType() == TopAbs_WIRE)
        return MergeStraightRuns(TopoDS::Wire(shape));
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (TopExp_Explorer ex(shape, TopAbs_WIRE); ex.More(); ex.Next())
        builder.Add(all, MergeStraightRuns(TopoDS::Wire(ex.Current())));
    return all;
}

// The sign that takes a positive distance to tangent x normal of the first edge: the kernel
// offsets an open wire to the right of its direction seen from its plane's normal, which is
// tangent x plane normal; a plane normal against the given one turns it round.
// 0 when the kernel's plane is not the plane of the given normal (a straight chain lies in
// many planes and the kernel picks one of them).
double SideSign(const BRepLib_FindSurface& find, const Pt3D& normal) {
    if (normal.Length() <= 0.0)
        return 1.0;
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(find.Surface());
    if (plane.IsNull())
        return 0.0;
    gp_Dir n = plane->Position().Direction();
    if (!find.Location().IsIdentity())
        n.Transform(find.Location().Transformation());
    const double dot = n.Dot(ToDir(normal));
    if (std::fabs(dot) < 1.0 - 1e-9)
        return 0.0;
    return dot < 0.0 ? -1.0 : 1.0;
}

}  // namespace

KernelResult KernelOffsetPlanarWire(const std::vector<KernelRef>& edges, const Pt3D& normal,
                                    double dist, int16_t join, BodyData** out) {
    if (out)
        *out = nullptr;
    if (!out || edges.empty() || !KernelUsableSize(dist) || !KernelUsablePoint(normal) ||
        (join != kWireOffsetArcs && join != kWireOffsetExtend))
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    std::vector<TopoDS_Edge> shapes;
    for (const KernelRef& ref : edges) {
        CurveEdge ce;
        if (!CurveEdgeOf(ref, &ce))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "not a curve edge");
        shapes.push_back(ce.edge);
    }
    return KernelGuard("KernelOffsetPlanarWire", KERR_NOT_DONE, [&]() -> KernelResult {
        const TopoDS_Wire wire = ChainWire(shapes);
        if (wire.IsNull())
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the curves are not one chain");
        BRepLib_FindSurface find(wire, -1.0, Standard_True);
        if (!find.Found())
            return KernelResult::Failure(KERR_NOT_DONE, "the chain has no plane");
        const double sign = SideSign(find, normal);
        if (sign == 0.0)
            return KernelResult::Failure(KERR_NOT_DONE, "the chain is not in the normal's plane");
        const bool open = !wire.Closed() && !BRep_Tool::IsClosed(wire);
        const GeomAbs_JoinType kind = join == kWireOffsetArcs ? GeomAbs_Arc : GeomAbs_Intersection;
        BRepOffsetAPI_MakeOffset offset(wire, kind, open ? Standard_True : Standard_False);
        offset.Perform(dist * sign);
        if (!offset.IsDone() || offset.Shape().IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the offset failed");
        TopExp_Explorer any(offset.Shape(), TopAbs_EDGE);
        if (!any.More())
            return KernelResult::Failure(KERR_NOT_DONE, "the offset has no edges");
        BodyData* body = NewBodyData(MergedResult(offset.Shape()));
        if (!body)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = body;
        return KernelResult::Success();
    });
}
