// Section blends on OCCT: the blend's section built at stations along each edge from the two
// faces' normals, skinned into a tool (ruled where the edge is straight between planes) and cut
// from or added to the body; setback corners through the fillet builder with the corner cut
// out by a ball and filled in by one patch.
#include "kernel/ops/body_blend_sections.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Curve2d.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFill_Filling.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BezierCurve.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>

#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "kernel/occ_shape_steps.h"

namespace {

// Builds new bodies with blended edges and measures how smoothly a face meets its neighbours; the
// input body is left as it is. Elliptic rounds and variable chamfers share one path: the values
// are checked, a tool solid is made for each edge from the untouched body, then the tools are cut
// or fused in list order and the ids carried over through one history. This enum picks the
// section's third side and which values are read. Setback rounds take another path, where the
// whole fillet must succeed before the corners are replaced one after another.
enum class Section { Ellipse, Chamfer };

TopoDS_Shape Unwrapped(const TopoDS_Shape& shape) { return OccUnwrapped(shape); }

// The volume is signed: a solid whose faces point inward gives a negative value. Callers use that
// sign to find a solid that is inside out and reverse it.
double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// The edge as it runs in the face (the face's own orientation counted).
TopAbs_Orientation OrientationIn(const TopoDS_Edge& edge, const TopoDS_Face& face) {
    // The explorer combines the face's orientation with that of its edges, so the answer already
    // accounts for a reversed face. IsSame ignores orientation, which lets the caller pass the
    // edge in its forward form and still find it here.
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next())
        if (ex.Current().IsSame(edge))
            return ex.Current().Orientation();
    return TopAbs_FORWARD;
}

// At the edge's parameter t: the direction that leads from the edge into the face, along it,
// and the face's outward normal there.
bool IntoFace(const TopoDS_Edge& edge, const TopoDS_Face& face, double t, const gp_Vec& tangent,
              gp_Vec* into, gp_Vec* normal) {
    // The edge's curve in the face's parameter plane gives the (u, v) for t directly, so no
    // projection onto the surface is needed. t is therefore a parameter of the edge itself.
    BRepAdaptor_Curve2d pcurve(edge, face);
    const gp_Pnt2d uv = pcurve.Value(t);
    BRepGProp_Face props(face);
    gp_Pnt p;
    props.Normal(uv.X(), uv.Y(), p, *normal);
    // The normal arrives as the product of the surface's derivatives, so its length is not 1 and
    // drops to zero where the surface degenerates, as at the apex of a cone. Normalizing such a
    // vector would raise an exception, hence the test first.
    if (normal->Magnitude() < 1e-12)
        return false;
    normal->Normalize();
    // The face lies to the left of its boundary seen along its normal.
    const gp_Vec along = OrientationIn(edge, face) == TopAbs_REVERSED ? -tangent : tangent;
    *into = normal->Crossed(along);
    // With unit vectors this is nearly zero only if the tangent runs along the normal. An example
    // of the usual case: on a top face with normal (0,0,1) and a boundary running along (1,0,0),
    // the product is (0,1,0), which points into the face.
    if (into->Magnitude() < 1e-12)
        return false;
    into->Normalize();
    return true;
}

// The section wire at one station: corner c, the points a along face A and b along face B.
TopoDS_Wire SectionWire(Section kind, const gp_Pnt& c, const gp_Pnt& a, const gp_Pnt& b) {
    // The three sides are added in the fixed order c to a, a to b, b to c. The skin joins the
    // wires of successive stations side by side, so the order and the number of edges must be the
    // same at every station.
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(c, a).Edge());
    if (kind == Section::Ellipse) {
        // The quarter ellipse tangent to both faces: a rational Bezier arc whose middle pole is
        // the corner, the affine image of a quarter circle.
        TColgp_Array1OfPnt poles(1, 3);
        poles(1) = a;
        poles(2) = c;
        poles(3) = b;
        TColStd_Array1OfReal weights(1, 3);
        weights(1) = 1.0;
        // The weight is the cosine of 45 degrees, which makes the arc an exact conic. With c at
        // (0,0), a at (2,0) and b at (0,1), the arc's middle is (2,1) / (2 + 2 * 0.7071), about
        // (0.586, 0.293), which lies on the ellipse centred at (2,1) with half axes 2 and 1.
        weights(2) = std::sqrt(0.5);
        weights(3) = 1.0;
        Handle(Geom_BezierCurve) arc = new Geom_BezierCurve(poles, weights);
        wire.Add(BRepBuilderAPI_MakeEdge(arc).Edge());
    } else {
        wire.Add(BRepBuilderAPI_MakeEdge(a, b).Edge());
    }
    wire.Add(BRepBuilderAPI_MakeEdge(b, c).Edge());
    // A null wire tells the caller that the sides did not join; ToolFor turns it into a failure.
    return wire.IsDone() ? wire.Wire() : TopoDS_Wire();
}

// One edge's blend region as a closed solid, with the side of the boolean it belongs to. It is
// computed in full before the body changes, so it holds no reference that a later boolean could
// make stale.
struct Tool {
    TopoDS_Shape solid;
    bool convex = true;  // cut away; else added
};

// Sweeps the section along one edge into a solid. The first values are measured on face A and the
// second on face B, where A is the chosen face if it lies at the edge and otherwise the first face
// in the map. Start values belong to the low end of the edge's parameter range, whatever the
// edge's orientation in the body.
KernelResult ToolFor(Section kind, const TopoDS_Shape& shape,
                     const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                     const TopoDS_Edge& edge, const TopoDS_Face& chosen,
                     const KernelSectionEdge& values, Tool* tool) {
    const TopTools_ListOfShape* faces = edgeFaces.Seek(edge);
    // The map lists a face once per edge, so the seam of a closed face, such as a full cylinder's,
    // has one entry and is refused here, as is an edge where more than two faces meet.
    if (faces == nullptr || faces->Extent() != 2)
        return KernelResult::Failure(KERR_NOT_DONE, "the edge is not between two faces");
    TopoDS_Face faceA = TopoDS::Face(faces->First()), faceB = TopoDS::Face(faces->Last());
    if (!chosen.IsNull() && chosen.IsSame(faceB))
        std::swap(faceA, faceB);
    // Dropping the orientation makes the curve's tangent run with its parameter. IntoFace then
    // applies the edge's direction in each face itself; an orientation left on the edge would mix
    // with that.
    const TopoDS_Edge forward = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
    BRepAdaptor_Curve curve(forward);
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    const bool straight = curve.GetType() == GeomAbs_Line &&
                          BRepAdaptor_Surface(faceA).GetType() == GeomAbs_Plane &&
                          BRepAdaptor_Surface(faceB).GetType() == GeomAbs_Plane;
    // Between two planes the faces' directions do not change along a line, so the end sections are
    // enough and a ruled skin joins them. Otherwise nine stations at s = 0, 1/8, ... 1 are taken
    // and a smooth skin is passed through them.
    const int stations = straight ? 2 : 9;
    BRepOffsetAPI_ThruSections skin(Standard_True, straight ? Standard_True : Standard_False, 1e-6);
    // Turns off the skin's own matching of the wires, which could move their starting points or
    // divide their edges. The sections already correspond, each starting at its corner c.
    skin.CheckCompatibility(Standard_False);
    bool convexSeen = false, concaveSeen = false;
    for (int i = 0; i < stations; ++i) {
        const double s = double(i) / double(stations - 1);
        const double t = first + s * (last - first);
        gp_Pnt c;
        gp_Vec tangent;
        curve.D1(t, c, tangent);
        if (tangent.Magnitude() < 1e-12)
            return KernelResult::Failure(KERR_NOT_DONE, "the edge has no direction");
        tangent.Normalize();
        gp_Vec intoA, normalA, intoB, normalB;
        if (!IntoFace(forward, faceA, t, tangent, &intoA, &normalA) ||
            !IntoFace(forward, faceB, t, tangent, &intoB, &normalB))
            return KernelResult::Failure(KERR_NOT_DONE, "a face at the edge has no normal");
        // Parallel directions leave the section without area: the faces either continue each other
        // smoothly or fold back on one another. This also settles the next test, since a zero dot
        // product there would mean just such parallel directions.
        if (intoA.Crossed(intoB).Magnitude() < 1e-6)
            return KernelResult::Failure(KERR_NOT_DONE, "the faces at the edge are tangent");
        (intoA.Dot(normalB) < 0.0 ? convexSeen : concaveSeen) = true;
        // Chamfer values run linearly in the edge's parameter, not in its length. Going from 2 to
        // 4, the fifth of nine stations has s = 0.5 and gets 3. An elliptic round keeps its start
        // values along the whole edge and ignores the end values.
        const double a = kind == Section::Ellipse
                             ? values.startFirst
                             : values.startFirst + s * (values.endFirst - values.startFirst);
        double b = kind == Section::Ellipse
                       ? values.startSecond
                       : values.startSecond + s * (values.endSecond - values.startSecond);
        // Up to here b holds an angle in radians if secondIsAngle is set; the law of sines turns
        // it into a length along face B. For faces at a right angle, a = 10 and an angle of 30
        // degrees, 60 degrees are left at face B and b = 10 * 0.5 / 0.866, about 5.77.
        if (kind == Section::Chamfer && values.secondIsAngle) {
            // The triangle of the corner: the angle between the faces, the chamfer's angle at
            // face A and what is left at face B.
            const double between = intoA.Angle(intoB);
            const double rest = kPi - b - between;
            // The angles of the triangle must leave something at face B, or the chamfer's line
            // runs parallel to that face or away from it. With 120 degrees between the faces, a
            // chamfer angle of 60 degrees or more is refused. Written with a negation, the test
            // also catches a value that is not a number.
            if (!(rest > 1e-9))
                return KernelResult::Failure(KERR_BAD_ARGUMENT,
                                             "the chamfer's angle does not meet the other face");
            b = a * std::sin(b) / std::sin(rest);
        }
        const TopoDS_Wire wire =
            SectionWire(kind, c, c.Translated(intoA * a), c.Translated(intoB * b));
        if (wire.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the blend's section could not be made");
        skin.AddWire(wire);
    }
    // One tool is either cut or added as a whole, so an edge that needs both has no valid tool.
    // Past this point the stations agree, and convexSeen alone tells the side.
    if (convexSeen && concaveSeen)
        return KernelResult::Failure(KERR_NOT_DONE, "the edge turns from convex to concave");
    skin.Build();
    if (!skin.IsDone())
        return KernelResult::Failure(KERR_NOT_DONE, "the blend's section could not be swept");
    TopoDS_Shape solid = skin.Shape();
    // The skin's direction depends on how the sections wind around the edge. A solid turned inside
    // out stands for everything outside it, and a boolean with it would remove or add the wrong
    // region.
    if (VolumeOf(solid) < 0.0)
        solid.Reverse();
    tool->solid = solid;
    tool->convex = convexSeen;
    (void)shape;
    return KernelResult::Success();
}

// The comparison comes out false for a value that is not a number, so such a value is refused
// along with zero and negative ones.
bool Usable(double v) {
    return v > 0.0 && KernelUsableSize(v);
}

bool UsableAngle(double v) {
    return std::isfinite(v) && v > 0.0 && v < 0.5 * kPi;
}

// Checks the values that ToolFor will read for this kind. An elliptic round's end values are not
// looked at, so they may stay unset; a chamfer needs both ends even where its size is constant.
bool UsableValues(Section kind, const KernelSectionEdge& e) {
    if (kind == Section::Ellipse)
        return Usable(e.startFirst) && Usable(e.startSecond);
    if (!Usable(e.startFirst) || !Usable(e.endFirst))
        return false;
    if (e.secondIsAngle)
        return UsableAngle(e.startSecond) && UsableAngle(e.endSecond);
    return Usable(e.startSecond) && Usable(e.endSecond);
}

// The shared body of elliptic rounds and variable chamfers. It works all or nothing: *out is
// cleared first and set as the last step, so a failure at any edge leaves it null. On success the
// caller owns the new body.
KernelResult SectionBlends(Section kind, const BodyData* body,
                           const std::vector<KernelSectionEdge>& edges, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr || body->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    if (edges.empty())
        return KernelResult::Failure(KERR_NOT_FOUND, "no edge to blend");
    for (const KernelSectionEdge& e : edges) {
        // The reference must belong to this very body and still resolve on it. Checking the whole
        // list before any geometry is built keeps a bad entry from costing the work on the edges
        // ahead of it.
        if (e.edge.body != body || e.edge.kind != KernelKind::Edge || body->Resolve(e.edge).IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "an edge of the blend is not on the body");
        if (!UsableValues(kind, e))
            return KernelResult::Failure(KERR_BAD_ARGUMENT,
                                         kind == Section::Ellipse ? "blend radius" : "chamfer distance");
    }
    return KernelGuard(kind == Section::Ellipse ? "KernelEllipticRounds" : "KernelVariableChamfers",
                       KERR_NOT_DONE, [&]() {
        const TopoDS_Shape original = body->Shape();
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndUniqueAncestors(original, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        std::vector<Tool> tools;
        for (const KernelSectionEdge& e : edges) {
            const TopoDS_Edge edge = TopoDS::Edge(body->Resolve(e.edge));
            TopoDS_Face chosen;
            // A face that is missing, of another body or no longer resolvable is not an error;
            // chosen stays null and ToolFor keeps the map's order of the two faces.
            if (e.face.body == body && e.face.kind == KernelKind::Face) {
                const TopoDS_Shape f = body->Resolve(e.face);
                if (!f.IsNull())
                    chosen = TopoDS::Face(f);
            }
            Tool tool;
            KernelResult r = ToolFor(kind, original, edgeFaces, edge, chosen, e, &tool);
            if (!r.ok()) {
                // Names the edge whose tool failed, so that the caller can point at it. The later
                // failures concern the combined body and carry no edge.
                r.blamed = e.edge;
                return r;
            }
            tools.push_back(tool);
        }
        BRepTools_History history;
        TopoDS_Shape shape = original;
        // The tools are applied to the running shape, so where two blend regions overlap, the
        // later one meets what the earlier one left. The shared history collects the steps from
        // the original onward.
        for (const Tool& tool : tools) {
            // Convex edges lose the blend's region, concave ones gain it.
            if (!OccAddOrCut(&shape, tool.solid, !tool.convex, &history))
                return KernelResult::Failure(KERR_BOOLEAN, tool.convex ? "the blend could not be cut"
                                                                       : "the blend could not be added");
        }
        // Booleans can leave a face or edge divided where a tool touched it. This joins neighbours
        // lying on the same surface or curve; its history must be merged after the booleans'
        // because it starts from their result.
        ShapeUpgrade_UnifySameDomain unify(shape, Standard_True, Standard_True, Standard_False);
        unify.Build();
        history.Merge(unify.History());
        shape = Unwrapped(unify.Shape());
        if (shape.IsNull() || !BRepCheck_Analyzer(shape).IsValid())
            return KernelResult::Failure(KERR_CHECK, "the blend gave a body that is not valid");
        BodyData* result = NewBodyData(shape);
        if (result == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        // Must come after the last change of shape: the history then leads from the original's
        // faces and edges to those of the final body, and ids can follow it.
        PropagateIds({body}, &history, *result);
        *out = result;
        return KernelResult::Success();
    });
}

}  // namespace

KernelResult KernelEllipticRounds(const BodyData* body, const std::vector<KernelSectionEdge>& edges,
                                  BodyData** out) {
    return SectionBlends(Section::Ellipse, body, edges, out);
}

KernelResult KernelVariableChamfers(const BodyData* body, const std::vector<KernelSectionEdge>& edges,
                                    BodyData** out) {
    return SectionBlends(Section::Chamfer, body, edges, out);
}

// ---- setback corners ----------------------------------------------------------------------

namespace {

// The centre of the face's area, which for a curved face need not lie on the face.
gp_Pnt CentreOf(const TopoDS_Face& face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.CentreOfMass();
}

// Tells whether a piece of the split shape belongs to the corner. Vertices on the sphere must
// count as inside, so the reach is slightly larger than the radius: for 10 it is about 10.000001.
// Corners alone are not enough, since a face outside the ball can have its vertices on the sphere,
// so the centre of area must lie inside too.
bool InsideBall(const TopoDS_Face& face, const gp_Pnt& centre, double radius) {
    const double reach = radius * (1.0 + 1e-7) + 1e-9;
    for (TopExp_Explorer v(face, TopAbs_VERTEX); v.More(); v.Next())
        if (BRep_Tool::Pnt(TopoDS::Vertex(v.Current())).Distance(centre) > reach)
            return false;
    return CentreOf(face).Distance(centre) < radius;
}

// The corner about the point cut out of the shape by the ball and filled in by one patch
// tangent to the faces around the hole.
KernelResult FillCorner(const TopoDS_Shape& shape, const gp_Pnt& corner, double setback,
                        TopoDS_Shape* result) {
    BRepPrimAPI_MakeSphere ball(corner, setback);
    BRepAlgoAPI_Section section(shape, ball.Shape(), Standard_False);
    section.Build();
    if (!section.IsDone())
        return KernelResult::Failure(KERR_NOT_DONE, "the setback could not be cut");
    // The curves where the ball's surface meets the shape's faces. There are none if the ball lies
    // wholly inside the material or swallows the whole shape, and then there is no corner to
    // replace.
    TopTools_ListOfShape cutting;
    for (TopExp_Explorer ex(section.Shape(), TopAbs_EDGE); ex.More(); ex.Next())
        cutting.Append(ex.Current());
    if (cutting.IsEmpty())
        return KernelResult::Failure(KERR_NOT_DONE, "the setback leaves the corner");
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape args;
    args.Append(shape);
    splitter.SetArguments(args);
    // Using curves as tools, not the ball itself, divides the faces along the sphere without
    // taking material away or adding the ball's own surface. The pieces inside are then dropped
    // face by face.
    splitter.SetTools(cutting);
    splitter.Build();
    if (!splitter.IsDone() || splitter.HasErrors())
        return KernelResult::Failure(KERR_NOT_DONE, "the setback could not be cut");
    std::vector<TopoDS_Face> kept;
    bool removed = false;
    for (TopExp_Explorer f(splitter.Shape(), TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face face = TopoDS::Face(f.Current());
        if (InsideBall(face, corner, setback))
            removed = true;
        else
            kept.push_back(face);
    }
    if (!removed)
        return KernelResult::Failure(KERR_NOT_DONE, "the setback leaves the corner");
    // The hole's boundary: the edges only one kept face has.
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    for (const TopoDS_Face& face : kept)
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            // The map compares edges without their orientation, so two faces that run along a
            // common edge in opposite directions meet under one key.
            if (!edgeFaces.Contains(e.Current()))
                edgeFaces.Add(e.Current(), TopTools_ListOfShape());
            TopTools_ListOfShape& at = edgeFaces.ChangeFromKey(e.Current());
            bool listed = false;
            for (TopTools_ListOfShape::Iterator it(at); it.More(); it.Next())
                listed = listed || it.Value().IsSame(face);
            if (!listed)
                at.Append(face);
        }
    // The plate meets its tangency constraints to about 0.01 radians; more points or
    // iterations make it less steady, not more exact.
    BRepFill_Filling fill(3, 15, 1, Standard_False, 1e-5, 1e-5, 1e-5, 0.1, 8, 12);
    int boundary = 0;
    for (int i = 1; i <= edgeFaces.Extent(); ++i) {
        // Edges between two kept faces are passed over. A degenerated edge has no curve in space,
        // for instance at a sphere's pole, so it cannot bound the patch.
        if (edgeFaces(i).Extent() != 1 || BRep_Tool::Degenerated(TopoDS::Edge(edgeFaces.FindKey(i))))
            continue;
        // The kept face is handed over with its edge because tangency needs a surface to be
        // tangent to; an edge alone would fix position and nothing more.
        fill.Add(TopoDS::Edge(edgeFaces.FindKey(i)), TopoDS::Face(edgeFaces(i).First()),
                 GeomAbs_G1, Standard_True);
        ++boundary;
    }
    if (boundary < 2)
        return KernelResult::Failure(KERR_NOT_DONE, "the setback corner has no boundary");
    fill.Build();
    if (!fill.IsDone())
        return KernelResult::Failure(KERR_NOT_DONE, "the setback corner could not be filled in");
    // The patch meets its boundary within a tolerance and shares no edges with the kept faces.
    // Sewing merges edges that lie within 1e-5 of each other, which turns the loose faces into one
    // shell.
    BRepBuilderAPI_Sewing sewing(1e-5);
    for (const TopoDS_Face& face : kept)
        sewing.Add(face);
    sewing.Add(fill.Face());
    sewing.Perform();
    TopoDS_Shape sewn = Unwrapped(sewing.SewedShape());
    // Several shells or loose faces come back as a compound, which means that the patch did not
    // join the rest; a solid needs a single shell.
    if (sewn.IsNull() || sewn.ShapeType() != TopAbs_SHELL)
        return KernelResult::Failure(KERR_NOT_DONE, "the setback corner does not close the body");
    BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(sewn));
    if (!solid.IsDone())
        return KernelResult::Failure(KERR_NOT_DONE, "the setback corner does not close the body");
    ShapeFix_Solid fix(solid.Solid());
    fix.Perform();
    TopoDS_Shape fixed = Unwrapped(fix.Shape());
    if (VolumeOf(fixed) < 0.0)
        fixed.Reverse();
    *result = fixed;
    return KernelResult::Success();
}

}  // namespace

// Rounds the edges with one radius and then replaces the surface within the setback distance of
// each corner. Corners are handled in turn on the running shape, and the first one that fails ends
// the whole call with *out still null. Without a corner of three edges the result is the plain
// fillet, and the setback has no effect beyond having to be valid.
KernelResult KernelSetbackRounds(const BodyData* body, const std::vector<KernelRef>& refs,
                                 double radius, double setback, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr || body->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    if (!Usable(radius))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "blend radius");
    if (!Usable(setback))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "setback distance");
    std::vector<TopoDS_Edge> edges;
    for (const KernelRef& ref : refs) {
        if (ref.body != body || ref.kind != KernelKind::Edge || body->Resolve(ref).IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "an edge of the blend is not on the body");
        edges.push_back(TopoDS::Edge(body->Resolve(ref)));
    }
    if (edges.empty())
        return KernelResult::Failure(KERR_NOT_FOUND, "no edge to blend");
    return KernelGuard("KernelSetbackRounds", KERR_NOT_DONE, [&]() {
        const TopoDS_Shape original = body->Shape();
        // The corners: vertices where three or more of the rounded edges meet.
        TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
        for (const TopoDS_Edge& edge : edges)
            for (TopExp_Explorer v(edge, TopAbs_VERTEX); v.More(); v.Next()) {
                // Edges that meet share the same vertex, though possibly with another orientation,
                // which this map ignores. The listed test keeps the count honest: a closed edge
                // visits its vertex twice, and an edge given twice in refs comes up again, yet
                // either counts once.
                if (!vertexEdges.Contains(v.Current()))
                    vertexEdges.Add(v.Current(), TopTools_ListOfShape());
                TopTools_ListOfShape& at = vertexEdges.ChangeFromKey(v.Current());
                bool listed = false;
                for (TopTools_ListOfShape::Iterator it(at); it.More(); it.Next())
                    listed = listed || it.Value().IsSame(edge);
                if (!listed)
                    at.Append(edge);
            }
        // The points are taken from the original body before the fillet is built, because rounding
        // removes these vertices. The positions stay valid as the centres of the balls.
        std::vector<gp_Pnt> corners;
        for (int i = 1; i <= vertexEdges.Extent(); ++i)
            if (vertexEdges(i).Extent() >= 3)
                corners.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertexEdges.FindKey(i))));
        BRepFilletAPI_MakeFillet fillet(original);
        for (const TopoDS_Edge& edge : edges)
            fillet.Add(radius, edge);
        fillet.Build();
        if (!fillet.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the edges could not be rounded");
        BRepTools_History history;
        TopTools_ListOfShape args;
        args.Append(original);
        // Reads from the fillet builder what became of the original's faces and edges, so that
        // PropagateIds can carry their ids over.
        history.Merge(args, fillet);
        TopoDS_Shape shape = fillet.Shape();
        for (const gp_Pnt& corner : corners) {
            TopoDS_Shape filled;
            const KernelResult r = FillCorner(shape, corner, setback, &filled);
            if (!r.ok())
                return r;
            shape = filled;
        }
        if (shape.IsNull() || !BRepCheck_Analyzer(shape).IsValid())
            return KernelResult::Failure(KERR_CHECK, "the blend gave a body that is not valid");
        BodyData* result = NewBodyData(shape);
        if (result == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        PropagateIds({body}, &history, *result);
        *out = result;
        return KernelResult::Success();
    });
}

namespace {

// The face's outward normal at the point of its surface nearest to p.
bool NormalNear(const TopoDS_Face& face, const gp_Pnt& p, gp_Vec* normal) {
    // Projects onto the whole underlying surface, not just the part inside the face's boundary. A
    // point on the face's edge may miss the surface by a small tolerance and still gets its
    // normal.
    GeomAPI_ProjectPointOnSurf project(p, BRep_Tool::Surface(face));
    if (project.NbPoints() == 0)
        return false;
    double u = 0.0, v = 0.0;
    project.LowerDistanceParameters(u, v);
    BRepGProp_Face props(face);
    gp_Pnt at;
    props.Normal(u, v, at, *normal);
    if (normal->Magnitude() < 1e-12)
        return false;
    normal->Normalize();
    return true;
}

}  // namespace

// Returns the largest angle in radians between this face's normal and its neighbours' along their
// common edges: 0 for a smooth join, about 1.57 for the faces of a box. A result of -1 means that
// the reference is not a usable face of the body, which keeps it apart from a perfect 0.
double KernelFaceSeamAngle(const BodyData* body, const KernelRef& ref) {
    if (body == nullptr || ref.body != body || ref.kind != KernelKind::Face)
        return -1.0;
    const TopoDS_Shape s = body->Resolve(ref);
    if (s.IsNull())
        return -1.0;
    double worst = -1.0;
    KernelTry("KernelFaceSeamAngle", [&]() {
        const TopoDS_Face face = TopoDS::Face(s);
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndUniqueAncestors(body->Shape(), TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        // From here on the face counts as measured, so a face without neighbours, such as a whole
        // sphere, gives 0 and not -1.
        worst = 0.0;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge edge = TopoDS::Edge(e.Current());
            if (BRep_Tool::Degenerated(edge))
                continue;
            const TopTools_ListOfShape* at = edgeFaces.Seek(edge);
            if (at == nullptr)
                continue;
            for (TopTools_ListOfShape::Iterator it(*at); it.More(); it.Next()) {
                const TopoDS_Face other = TopoDS::Face(it.Value());
                // The list for an edge includes the face itself. A seam lists nothing else, so it
                // adds no angle.
                if (other.IsSame(face))
                    continue;
                BRepAdaptor_Curve curve(edge);
                // Nine points inside the edge, leaving out its ends, where further faces meet and
                // the normals may be unsettled. On a range from 0 to 5 they lie at 0.5, 1.0 and so
                // on up to 4.5.
                for (int k = 1; k < 10; ++k) {
                    const double t = curve.FirstParameter() +
                                     k / 10.0 * (curve.LastParameter() - curve.FirstParameter());
                    const gp_Pnt p = curve.Value(t);
                    gp_Vec n1, n2;
                    // A point where either face has no usable normal is left out and the others
                    // still count.
                    if (!NormalNear(face, p, &n1) || !NormalNear(other, p, &n2))
                        continue;
                    worst = std::max(worst, n1.Angle(n2));
                }
            }
        }
        return true;
    });
    return worst;
}
