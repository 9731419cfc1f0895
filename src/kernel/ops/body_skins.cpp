// The draft surface's kernel steps: the self-intersection check of a wire and the sheet skinned
// between two wires.
#include "kernel/ops/body_skins.h"

#include <algorithm>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Check.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Pieces each edge is cut into for the self-interference check.
constexpr int kCheckPieces = 8;

// The first wire of the body, or its edges chained into one.
TopoDS_Wire WireOf(const TopoDS_Shape& shape) {
    // ShapeType() raises on a null shape, so this test has to come before the type is read.
    if (shape.IsNull())
        return TopoDS_Wire();
    if (shape.ShapeType() == TopAbs_WIRE)
        return TopoDS::Wire(shape);
    // A wire found inside the body is preferred to loose edges because it already carries its own
    // edge order. When a body holds several wires, only the first one the explorer meets is used.
    TopExp_Explorer wires(shape, TopAbs_WIRE);
    if (wires.More())
        return TopoDS::Wire(wires.Current());
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next())
        edges->Append(x.Current());
    if (edges->Length() == 0)
        return TopoDS_Wire();
    Handle(TopTools_HSequenceOfShape) chained;
    // Standard_False lets edges join by distance: ends within 1e-6 of each other are connected
    // even when they don't share a vertex. A body of separately made edges can therefore still
    // become one wire.
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, 1e-6, Standard_False, chained);
    if (chained.IsNull() || chained->Length() == 0)
        return TopoDS_Wire();
    return TopoDS::Wire(chained->Value(1));
}

}  // namespace

// Rebuilds the wire from short pieces of its edges' curves and runs the kernel's self-interference
// test on that. A null body or shape, or a wire whose edges give no piece, answers KERR_NO_BODY.
// KERR_CHECK covers edges that don't chain, a check that could not run, and a real crossing, so
// only the message tells them apart.
KernelResult KernelCheckWireSelfIntersection(const BodyData* wire) {
    if (wire == nullptr || wire->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelCheckWireSelfIntersection", KERR_CHECK, [&]() {
        // The pieces of every edge, chained through shared vertices.
        BRepBuilderAPI_MakeWire pieces;
        int32_t count = 0;
        for (TopExp_Explorer x(wire->Shape(), TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge edge = TopoDS::Edge(x.Current());
            // A degenerated edge, such as the one at a sphere's pole, has no extent in space and
            // so nothing to cut.
            if (BRep_Tool::Degenerated(edge))
                continue;
            double a = 0.0, b = 0.0;
            // The curve comes back with the edge's location applied, so pieces from differently
            // placed edges all lie in the body's space.
            Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, a, b);
            if (curve.IsNull())
                continue;
            for (int k = 0; k < kCheckPieces; ++k) {
                // Equal parameter steps: with a = 0 and b = 4, piece k = 2 runs from 1.0 to 1.5.
                // Both ends use the same formula, so one piece ends where the next begins and
                // MakeWire can join them at a common vertex.
                const double t0 = a + (b - a) * k / kCheckPieces;
                const double t1 = a + (b - a) * (k + 1) / kCheckPieces;
                BRepBuilderAPI_MakeEdge piece(curve, t0, t1);
                if (!piece.IsDone())
                    continue;
                pieces.Add(piece.Edge());
                ++count;
            }
        }
        if (count == 0)
            return KernelResult::Failure(KERR_NO_BODY, "the wire has no edge");
        if (!pieces.IsDone())
            return KernelResult::Failure(KERR_CHECK, "the wire's edges do not chain");
        // The flags turn the small-edge test off and the self-interference test on. Neighbouring
        // pieces meet at a shared vertex, which is not an interference; pieces that meet anywhere
        // else are.
        BRepAlgoAPI_Check check(pieces.Wire(), Standard_False, Standard_True);
        // HasErrors() is asked first because IsValid() says something about the wire only once the
        // check itself has run.
        if (check.HasErrors())
            return KernelResult::Failure(KERR_CHECK, "the wire could not be checked");
        if (!check.IsValid())
            return KernelResult::Failure(KERR_CHECK, "the curve crosses itself");
        return KernelResult::Success();
    });
}

// Takes one wire from each body through WireOf and skins from the first to the second. *out is
// cleared at the start and set only once the sheet exists, so it stays null on each failure after
// that.
KernelResult KernelSkinTwoWires(const BodyData* first, const BodyData* second, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (first == nullptr || second == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelSkinTwoWires", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Wire a = WireOf(first->Shape());
        const TopoDS_Wire b = WireOf(second->Shape());
        if (a.IsNull() || b.IsNull())
            return KernelResult::Failure(KERR_NO_BODY, "a wire has no edge");
        // The arguments ask for a shell rather than a solid, smooth rather than ruled, with 1e-6
        // as the precision.
        BRepOffsetAPI_ThruSections skin(Standard_False, Standard_False, 1e-6);
        // Lets the kernel bring the two wires to matching edge counts and start points before
        // skinning, so wires with different numbers of edges can be paired. It must be set before
        // Build().
        skin.CheckCompatibility(Standard_True);
        skin.AddWire(a);
        skin.AddWire(b);
        skin.Build();
        if (!skin.IsDone() || skin.Shape().IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the wires could not be skinned");
        BodyData* sheet = NewBodyData(skin.Shape());
        if (sheet == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = sheet;
        return KernelResult::Success();
    });
}

// Works in three steps: measure the distance to each face, choose among the nearest ones, then
// evaluate the chosen face's surface for the normal. The three outputs may each be null, and they
// are written together at the end, so a false answer leaves them untouched.
bool KernelNearestFaceNormal(const BodyData* body, const Pt3D& position, int32_t preferred,
                             int32_t* face, Pt3D* nearest, Pt3D* normal) {
    if (body == nullptr)
        return false;
    constexpr double kTie = 1e-7;
    struct Found {
        int32_t index;
        double distance;
        gp_Pnt point;
    };
    std::vector<Found> found;
    const gp_Pnt p = ToPnt(position);
    for (int32_t f = 1; f <= body->Faces().Extent(); ++f) {
        // Each face is measured in its own KernelTry, and one that gives no solution simply adds
        // no entry to found.
        KernelTry("KernelNearestFaceNormal", [&]() {
            // The distance is taken to the bounded face, so the nearest point can lie on its
            // border. The vertex is the first shape and the face the second, hence PointOnShape2.
            BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(),
                                            body->Faces()(f));
            if (dist.IsDone() && dist.NbSolution() > 0)
                found.push_back({f, dist.Value(), dist.PointOnShape2(1)});
        });
    }
    if (found.empty())
        return false;
    // The smallest distance has to be known before ties are judged, which is why the list is gone
    // through twice.
    double best = found.front().distance;
    for (const Found& x : found)
        best = std::min(best, x.distance);
    const Found* chosen = nullptr;
    for (const Found& x : found) {
        if (x.distance > best + kTie)
            continue;
        // The first tied face is taken and gives way only to the preferred one. With distances
        // 2.0, 2.00000005 and 2.5 for faces 1, 2 and 3, preferring 2 gives face 2, while
        // preferring 3 gives face 1, since 3 is not in the tie. The face holding the minimum
        // always passes the test above, so chosen is never null after the loop.
        if (chosen == nullptr || x.index == preferred)
            chosen = &x;
    }
    bool made = false;
    KernelTry("KernelNearestFaceNormal", [&]() {
        const TopoDS_Face f = TopoDS::Face(body->Faces()(chosen->index));
        Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
        if (surface.IsNull())
            return;
        // The distance search gave a point but no surface parameters, so the point is projected
        // back onto the surface to get the u and v that D1 needs.
        GeomAPI_ProjectPointOnSurf project(chosen->point, surface);
        if (!project.IsDone() || project.NbPoints() < 1)
            return;
        double u, v;
        project.LowerDistanceParameters(u, v);
        gp_Pnt at;
        gp_Vec su, sv;
        surface->D1(u, v, at, su, sv);
        gp_Vec n = su.Crossed(sv);
        // Where the two tangents are parallel or one vanishes, as at a sphere's pole, the cross
        // product has no direction and the function answers false.
        if (n.Magnitude() < 1e-12)
            return;
        n.Normalize();
        // The cross product follows the surface's own sense; a reversed face uses the surface the
        // other way round, so its normal is flipped.
        if (f.Orientation() == TopAbs_REVERSED)
            n.Reverse();
        if (face)
            *face = chosen->index;
        if (nearest)
            *nearest = FromPnt(chosen->point);
        if (normal)
            *normal = FromVec(n);
        made = true;
    });
    return made;
}
