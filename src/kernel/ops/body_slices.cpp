// Sections of swept curves (the space curve of two curves each seen along its own direction)
// and planar sections of bodies.
#include "kernel/ops/body_slices.h"
#include "kernel/occ_section.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

KernelResult KernelSectionCurves(const BodyData* first, const BodyData* second, const Pt3D& firstVector,
                                 const Pt3D& secondVector, double /*tolerance*/, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (first == nullptr || second == nullptr)
        return KernelResult::Failure(KERR_NO_BODY, "a source curve has no kernel curve");
    // Lengths are tested as !(x > limit) rather than x <= limit so that a NaN length is refused as
    // well.
    if (!KernelUsablePoint(firstVector) || !KernelUsablePoint(secondVector) ||
        !(firstVector.Length() > 1e-9) || !(secondVector.Length() > 1e-9))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a sweep direction has no length");
    return KernelGuard("KernelSectionCurves", KERR_MAKE_SHAPE, [&]() {
        // The vector's length counts as well as its direction: a curve at z = 0 swept by (0, 0,
        // 10) covers z from 0 to 10 only, and a meeting at z = 12 is not found.
        BRepPrimAPI_MakePrism a(first->Shape(), ToVec(firstVector));
        BRepPrimAPI_MakePrism b(second->Shape(), ToVec(secondVector));
        if (!a.IsDone() || !b.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "a curve could not be swept");
        // Standard_False holds back the computation, because Approximation() must be set before
        // Build() to have an effect. It asks for B-spline approximations of the intersection
        // curves.
        BRepAlgoAPI_Section section(a.Shape(), b.Shape(), Standard_False);
        section.Approximation(Standard_True);
        section.Build();
        if (!section.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the swept curves could not be sectioned");
        // Sheets that touch only in a point give a vertex but no edge, and so end here as
        // KERR_NOT_FOUND too.
        TopExp_Explorer edges(section.Shape(), TopAbs_EDGE);
        if (!edges.More())
            return KernelResult::Failure(KERR_NOT_FOUND, "the swept curves do not meet");
        BRepBuilderAPI_MakeWire wire(TopoDS::Edge(edges.Current()));
        if (!wire.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        BodyData* body = NewBodyData(wire.Wire());
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = body;
        return KernelResult::Success();
    });
}

// Cuts the body with an unbounded plane and wraps each section edge in a body of its own. The new
// bodies gather in a local list and reach the caller's list only on success, so a failure leaves
// edges as it was.
KernelResult KernelPlanarSliceEdges(const BodyData* body, const Pt3D& planePoint,
                                    const Pt3D& planeNormal, std::vector<BodyData*>& edges) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    // The normal may have any length above 1e-12. A direction cannot be made from a zero vector,
    // so this is settled before ToDir is called.
    if (!KernelUsablePoint(planePoint) || !KernelUsablePoint(planeNormal) ||
        !(planeNormal.Length() > 1e-12))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the plane has no normal");
    std::vector<BodyData*> made;
    const KernelResult r = KernelGuard("KernelPlanarSliceEdges", KERR_MAKE_SHAPE, [&]() {
        BRepAlgoAPI_Section section(body->Shape(), gp_Pln(ToPnt(planePoint), ToDir(planeNormal)),
                                    Standard_False);
        section.Approximation(Standard_True);
        section.Build();
        if (!section.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the body could not be sliced");
        // When the plane misses the body the section holds no edge, the loop does not run, and the
        // call still succeeds.
        for (TopExp_Explorer x(section.Shape(), TopAbs_EDGE); x.More(); x.Next())
            if (BodyData* edge = NewBodyData(TopoDS::Edge(x.Current())))
                made.push_back(edge);
        return KernelResult::Success();
    });
    if (!r.ok()) {
        // Bodies made before the failure have not been handed to anyone, so they are deleted here.
        for (BodyData* b : made)
            GEI_DeleteAcisEntity(b);
        return r;
    }
    // Appends after whatever the list already holds; from here on the caller owns the new bodies.
    edges.insert(edges.end(), made.begin(), made.end());
    return r;
}

// Chains a section's edges into wires and puts them in one compound, which becomes the new body.
// It writes *out only on success and does not test the pointer, so the caller must pass a valid
// one and clear it beforehand, as KernelPlanarSliceWire does.
KernelResult SectionEdgesToWireBody(const TopoDS_Shape& section, BodyData** out) {
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    for (TopExp_Explorer x(section, TopAbs_EDGE); x.More(); x.Next())
        edges->Append(x.Current());
    BRep_Builder builder;
    TopoDS_Compound compound;
    // The compound is made before the edges are counted, so an empty section still yields a body,
    // just one without wires.
    builder.MakeCompound(compound);
    if (edges->Length() > 0) {
        // The section's edges share their vertices: chain them by shared vertices first,
        // then close what is left within the section's own tolerance.
        Handle(TopTools_HSequenceOfShape) wires;
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, 1e-7, Standard_True, wires);
        if (wires.IsNull() || wires->Length() == 0)
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the section edges could not be chained");
        // One section can give several wires: a plane across a block with a hole through it gives
        // an outer loop and an inner one, both kept in the same compound. The sequence counts from
        // 1.
        for (int32_t i = 1; i <= wires->Length(); ++i)
            builder.Add(compound, wires->Value(i));
    }
    BodyData* wire = NewBodyData(compound);
    if (wire == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    *out = wire;
    return KernelResult::Success();
}

// Cuts as KernelPlanarSliceEdges does, but leaves the result to SectionEdgesToWireBody, whose own
// failure codes pass through unchanged. *out is null after each failure that follows the first
// test.
KernelResult KernelPlanarSliceWire(const BodyData* body, const Pt3D& planePoint,
                                   const Pt3D& planeNormal, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr || body->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    if (!KernelUsablePoint(planePoint) || !KernelUsablePoint(planeNormal) ||
        !(planeNormal.Length() > 1e-12))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the plane has no normal");
    return KernelGuard("KernelPlanarSliceWire", KERR_MAKE_SHAPE, [&]() {
        BRepAlgoAPI_Section section(body->Shape(), gp_Pln(ToPnt(planePoint), ToDir(planeNormal)),
                                    Standard_False);
        section.Approximation(Standard_True);
        section.Build();
        if (!section.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the body could not be sliced");
        return SectionEdgesToWireBody(section.Shape(), out);
    });
}

// Samples the edge and measures each sample against the face's surface. The face's borders play no
// part, so an edge lying in the plane of a planar face but outside its outline still gives 1.
int16_t GEI_EdgeLiesOnFace(const KernelRef& edgeRef, const KernelRef& faceRef) {
    // The kinds are checked before anything is resolved, because the casts to edge and face
    // further down depend on them.
    if (edgeRef.IsNull() || faceRef.IsNull() || edgeRef.kind != KernelKind::Edge ||
        faceRef.kind != KernelKind::Face)
        return 0;
    const TopoDS_Shape edgeShape = edgeRef.body->Resolve(edgeRef);
    const TopoDS_Shape faceShape = faceRef.body->Resolve(faceRef);
    if (edgeShape.IsNull() || faceShape.IsNull())
        return 0;
    // Starts at 0 and becomes 1 only after the last sample has passed, so each early return means
    // "not on the face".
    int16_t onFace = 0;
    KernelTry("GEI_EdgeLiesOnFace", [&]() {
        const TopoDS_Edge edge = TopoDS::Edge(edgeShape);
        // A degenerated edge has no curve in space to take samples from.
        if (BRep_Tool::Degenerated(edge))
            return;
        Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(faceShape));
        if (surface.IsNull())
            return;
        // The adaptor applies the edge's location, and BRep_Tool::Surface applies the face's, so
        // points and surface are compared in the same space.
        BRepAdaptor_Curve curve(edge);
        const double s = curve.FirstParameter();
        const double e = curve.LastParameter();
        for (int k = 0; k <= 5; ++k) {
            // Dividing by 5.0 with k up to 5 includes both ends: parameters 0 to 10 are sampled at
            // 0, 2, 4, 6, 8 and 10.
            const gp_Pnt p = curve.Value(s + (e - s) * k / 5.0);
            GeomAPI_ProjectPointOnSurf foot(p, surface);
            // One failing sample decides the answer: with the limit at 0.0001, a distance of
            // 0.00005 passes and 0.0002 does not. A sample without a foot counts as off the
            // surface, and NbPoints() is tested first because LowerDistance() raises when there is
            // none.
            if (!foot.IsDone() || foot.NbPoints() == 0 ||
                foot.LowerDistance() > kEdgeOnFaceTolerance)
                return;
        }
        onFace = 1;
    });
    return onFace;
}
