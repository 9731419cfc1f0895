// Parting-line drafts, face, edge and vertex moves and face deformation on OCCT: the splitter
// and the draft algorithm for the parting line, the offset algorithm and swept Booleans for
// moved faces, and for edges and vertices a rebuild of the faces around them sewn into a solid.
#include "kernel/ops/body_face_moves.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeFilling.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Solid.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <map>

#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_shape_steps.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Changes bodies by drafting along a parting line, moving faces, edges or vertices, and reshaping
// one face. Each operation begins with Start, which clears *out and checks the body, and ends in
// Delivered, which refuses invalid results and carries the ids over. Drafts and planar face moves
// use library algorithms, while curved faces are swept and added or cut. Edge and vertex moves and
// the deformed face replace the affected faces and sew everything into a new solid. The source
// body stays as it is, and a failure leaves *out null.
KernelResult Start(const BodyData* body, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr || body->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelResult::Success();
}

// Gives a null shape when the reference belongs to another body or is of another kind; the callers
// turn that into KERR_NOT_FOUND.
TopoDS_Shape SubOf(const BodyData* body, const KernelRef& ref, KernelKind kind) {
    if (body == nullptr || ref.body != body || ref.kind != kind)
        return TopoDS_Shape();
    return body->Resolve(ref);
}

bool HasSolid(const TopoDS_Shape& shape) {
    return TopExp_Explorer(shape, TopAbs_SOLID).More();
}

// The volume is signed: it is negative when the faces point inward. SolidOf and Delivered rely on
// that sign, so it must not be made absolute here.
double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// The diagonal of the bounding box, used to scale tolerances: a box of 3 x 4 x 12 gives about 13.
// An empty shape gives 1, which keeps the scaled tolerances above zero.
double SizeOf(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    return box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
}

// The one solid of a compound that holds only it, else the shape itself.
TopoDS_Shape Unwrapped(const TopoDS_Shape& shape) { return OccUnwrapped(shape); }

// A point of the face and its outward normal there (the face's orientation counted).
bool FaceNormalAt(const TopoDS_Face& face, double u, double v, gp_Pnt* point, gp_Vec* normal) {
    BRepGProp_Face props(face);
    props.Normal(u, v, *point, *normal);
    // At a singular point, such as the tip of a cone, the surface has no usable normal, and
    // normalizing a near-zero vector would fail.
    if (normal->Magnitude() < 1e-12)
        return false;
    normal->Normalize();
    return true;
}

// Evaluates the middle of the face's parameter range. On a trimmed face that point can lie in a
// hole or beyond the boundary, but it is still on the surface. On a curved face the normal holds
// for that one point only.
bool FaceMidNormal(const TopoDS_Face& face, gp_Pnt* point, gp_Vec* normal) {
    double u1, u2, v1, v2;
    BRepTools::UVBounds(face, u1, u2, v1, v2);
    return FaceNormalAt(face, 0.5 * (u1 + u2), 0.5 * (v1 + v2), point, normal);
}

// The centre of mass of the area, which need not lie on a curved face; it serves only to tell
// which of two faces is further along the draft direction.
gp_Pnt FaceCentre(const TopoDS_Face& face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.CentreOfMass();
}

bool IsPlanar(const TopoDS_Face& face) {
    return BRepAdaptor_Surface(face).GetType() == GeomAbs_Plane;
}

bool IsStraight(const TopoDS_Edge& edge) {
    // The degenerate test comes first because such an edge has no curve in space whose type could
    // be asked.
    return BRep_Tool::Degenerated(edge) || BRepAdaptor_Curve(edge).GetType() == GeomAbs_Line;
}

// A finished solid: one solid (shells closed), turned outward, valid.
KernelResult SolidOf(const TopoDS_Shape& made, const char* what, TopoDS_Shape* solid) {
    if (made.IsNull())
        return KernelResult::Failure(KERR_NOT_DONE, what);
    // Accepts a solid, a shell or a compound around a single one of them. Anything else, such as
    // several separate shells left by sewing, fails with the caller's text.
    TopoDS_Shape result = Unwrapped(made);
    if (result.ShapeType() == TopAbs_SHELL) {
        BRepBuilderAPI_MakeSolid make(TopoDS::Shell(result));
        if (!make.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, what);
        result = make.Solid();
    }
    if (result.ShapeType() != TopAbs_SOLID)
        return KernelResult::Failure(KERR_NOT_DONE, what);
    ShapeFix_Solid fix(TopoDS::Solid(result));
    fix.Perform();
    result = Unwrapped(fix.Shape());
    if (result.IsNull() || !HasSolid(result))
        return KernelResult::Failure(KERR_NOT_DONE, what);
    // A negative volume means the shell was closed with its faces pointing inward, so the solid is
    // turned round before the validity check.
    if (VolumeOf(result) < 0.0)
        result.Reverse();
    if (!BRepCheck_Analyzer(result).IsValid())
        return KernelResult::Failure(KERR_CHECK, "the rebuilt body is not valid");
    *solid = result;
    return KernelResult::Success();
}

// The last gate of the operations here: nothing reaches the caller without passing the validity
// check.
KernelResult Delivered(const TopoDS_Shape& shape, const BodyData* source,
                       const BRepTools_History* history, BodyData** out) {
    if (shape.IsNull() || !BRepCheck_Analyzer(shape).IsValid())
        return KernelResult::Failure(KERR_CHECK, "the operation gave a body that is not valid");
    // Applies only to shapes with a solid, since a sheet has no volume to judge by.
    if (HasSolid(shape) && VolumeOf(shape) <= 0.0)
        return KernelResult::Failure(KERR_CHECK, "the operation turned the body inside out");
    BodyData* result = NewBodyData(shape);
    if (result == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    // Without a history the sub-shapes that are still the source's own carry their ids.
    PropagateIds({source}, history, *result);
    *out = result;
    return KernelResult::Success();
}

// The history of a modification algorithm over every face, edge and vertex of its input.
template <class Algo>
void AddModified(const TopoDS_Shape& input, Algo& algo, BRepTools_History* history) {
    // The map holds each sub-shape once, although edges and vertices are shared by several faces.
    TopTools_IndexedMapOfShape subs;
    TopExp::MapShapes(input, TopAbs_FACE, subs);
    TopExp::MapShapes(input, TopAbs_EDGE, subs);
    TopExp::MapShapes(input, TopAbs_VERTEX, subs);
    for (int i = 1; i <= subs.Extent(); ++i) {
        const TopoDS_Shape modified = algo.ModifiedShape(subs(i));
        // Unchanged sub-shapes are left out of the history; they are still the same shapes in the
        // result.
        if (!modified.IsNull() && !modified.IsSame(subs(i)))
            history->AddModified(subs(i), modified);
    }
}

// ---- parting line -------------------------------------------------------------------------

// The edges the tool cuts on the shape.
bool CuttingEdges(const TopoDS_Shape& shape, const KernelPartingTool& tool,
                  TopTools_ListOfShape* edges) {
    // The sources are tried in a fixed order: the plane, then the tool body, then the curves.
    // Curves are taken as they stand, without being projected onto the shape, so they have to lie
    // on it already to split its faces.
    TopoDS_Shape cut;
    if (tool.byPlane) {
        BRepAlgoAPI_Section section(shape, gp_Pln(ToPnt(tool.planeOrigin), ToDir(tool.planeNormal)),
                                    Standard_False);
        section.Build();
        if (!section.IsDone())
            return false;
        cut = section.Shape();
    } else if (tool.tool != nullptr) {
        BRepAlgoAPI_Section section(shape, tool.tool->Shape(), Standard_False);
        section.Build();
        if (!section.IsDone())
            return false;
        cut = section.Shape();
    } else {
        BRep_Builder builder;
        TopoDS_Compound all;
        builder.MakeCompound(all);
        for (const BodyData* curve : tool.curves)
            if (curve != nullptr)
                builder.Add(all, curve->Shape());
        cut = all;
    }
    for (TopExp_Explorer ex(cut, TopAbs_EDGE); ex.More(); ex.Next())
        edges->Append(ex.Current());
    // An empty list is still a success here; the caller reports it as a missing parting edge.
    return true;
}

// A face to be drafted, with what is needed to choose its angle and, when there is no common
// neutral plane, a plane of its own.
struct PartingFace {
    TopoDS_Face face;
    TopoDS_Edge edge;   // a parting edge of the face
    bool above = true;  // on the direction's side of the line
};

}  // namespace

// Cuts the parting edges, splits the faces along them, sorts the faces at the line into above and
// below, and drafts each group about the neutral plane. Only faces that have a parting edge are
// drafted; the rest follow as their neighbours change.
KernelResult KernelPartingLineTaper(const BodyData* body, const KernelPartingTool& tool,
                                    const Pt3D& direction, double angleAbove, double angleBelow,
                                    BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    gp_Dir dir;
    if (!UnitDirection(direction, &dir))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "draft direction");
    const double right = 0.5 * kPi;
    // Both angles are in radians and below a right angle. The one above must be greater than 0,
    // while 0 below is allowed and means that the lower faces are not drafted.
    if (!std::isfinite(angleAbove) || !(angleAbove > 0.0) || angleAbove >= right ||
        !std::isfinite(angleBelow) || angleBelow < 0.0 || angleBelow >= right)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "draft angle");
    if (tool.byPlane) {
        gp_Dir n;
        if (!KernelUsablePoint(tool.planeOrigin) || !UnitDirection(tool.planeNormal, &n))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "parting plane");
    }
    return KernelGuard("KernelPartingLineTaper", KERR_NOT_DONE, [&]() {
        const TopoDS_Shape shape = body->Shape();
        TopTools_ListOfShape cutting;
        if (!CuttingEdges(shape, tool, &cutting))
            return KernelResult::Failure(KERR_NOT_DONE, "the parting line could not be cut");
        if (cutting.IsEmpty())
            return KernelResult::Failure(KERR_NOT_FOUND, "no parting edge on the body");
        // Faces split along the line; the solid stays one.
        BRepAlgoAPI_Splitter splitter;
        TopTools_ListOfShape args;
        args.Append(shape);
        splitter.SetArguments(args);
        splitter.SetTools(cutting);
        // The splitter works on the body's own shape, so it must leave its arguments untouched.
        splitter.SetNonDestructive(Standard_True);
        splitter.Build();
        if (!splitter.IsDone() || splitter.HasErrors())
            return KernelResult::Failure(KERR_NOT_DONE, "the faces could not be split along the line");
        const TopoDS_Shape split = Unwrapped(splitter.Shape());
        // The parting edges are the images of the cutting edges.
        TopTools_MapOfShape parting;
        for (TopTools_ListOfShape::Iterator it(cutting); it.More(); it.Next()) {
            const TopTools_ListOfShape& images = splitter.Modified(it.Value());
            // An edge without images went through the splitter unchanged and stands for itself;
            // without this case it would be missing from the parting line.
            if (images.IsEmpty())
                parting.Add(it.Value());
            for (TopTools_ListOfShape::Iterator im(images); im.More(); im.Next())
                parting.Add(im.Value());
        }
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndUniqueAncestors(split, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        std::vector<PartingFace> faces;
        TopTools_MapOfShape taken;
        BRep_Builder builder;
        TopoDS_Compound partingEdges;
        builder.MakeCompound(partingEdges);
        const gp_Vec along(dir);
        for (int i = 1; i <= edgeFaces.Extent(); ++i) {
            const TopoDS_Edge edge = TopoDS::Edge(edgeFaces.FindKey(i));
            if (!parting.Contains(edge))
                continue;
            const TopTools_ListOfShape& at = edgeFaces(i);
            // A parting edge has to separate exactly two different faces. An edge on the border of
            // a sheet has one and is passed over.
            if (at.Extent() != 2)
                continue;
            builder.Add(partingEdges, edge);
            TopoDS_Face f1 = TopoDS::Face(at.First()), f2 = TopoDS::Face(at.Last());
            // The position of each face along the direction. With direction (0, 0, 1) and a box of
            // height 10 split at z = 5, the side centres are at 7.5 and 2.5, so the first face is
            // the one above.
            const double s1 = gp_Vec(FaceCentre(f1).XYZ()).Dot(along);
            const double s2 = gp_Vec(FaceCentre(f2).XYZ()).Dot(along);
            if (s1 < s2)
                std::swap(f1, f2);
            // A face with several parting edges is entered once, with the edge and the side met
            // first, so it is never drafted twice.
            if (taken.Add(f1))
                faces.push_back({f1, edge, true});
            if (taken.Add(f2))
                faces.push_back({f2, edge, false});
        }
        if (faces.empty())
            return KernelResult::Failure(KERR_NOT_FOUND, "no parting edge on the body");
        // The neutral plane: the cutting plane, the plane of the parting edges, else per face.
        bool onePlane = false;
        gp_Pln neutral;
        if (tool.byPlane) {
            neutral = gp_Pln(ToPnt(tool.planeOrigin), ToDir(tool.planeNormal));
            onePlane = true;
        } else {
            // The tolerance grows with the body: at a size of 200 the edges may stray 2e-4 from a
            // common plane.
            BRepBuilderAPI_FindPlane find(partingEdges, 1e-6 * SizeOf(shape));
            if (find.Found()) {
                neutral = find.Plane()->Pln();
                onePlane = true;
            }
        }
        BRepOffsetAPI_DraftAngle draft(split);
        for (const PartingFace& pf : faces) {
            // Both groups are measured against the same direction, so opposite signs make them
            // lean the same way as they leave the line. Angles of 0.05 above and 0.03 below are
            // passed as 0.05 and -0.03.
            const double angle = pf.above ? angleAbove : -angleBelow;
            if (angle == 0.0)
                continue;
            gp_Pln plane = neutral;
            // Without a common plane each face turns about a plane square to the direction through
            // the middle of its own parting edge.
            if (!onePlane) {
                BRepAdaptor_Curve curve(pf.edge);
                plane = gp_Pln(curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter())),
                               dir);
            }
            draft.Add(pf.face, dir, angle, plane);
            // Checked after each Add, so a face that cannot be drafted ends the operation before
            // the build.
            if (!draft.AddDone()) {
                KernelResult failed =
                    KernelResult::Failure(KERR_NOT_DONE, "a face at the parting line cannot be drafted");
                return failed;
            }
        }
        draft.Build();
        if (!draft.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the faces at the parting line could not be drafted");
        // Two steps are chained: from the body to the split shape, then from the split shape to
        // the drafted one. The merge has to follow this order for ids to reach from the source to
        // the result.
        BRepTools_History history(args, splitter);
        BRepTools_History drafted;
        AddModified(split, draft, &drafted);
        history.Merge(drafted);
        return Delivered(draft.Shape(), body, &history, out);
    });
}

// ---- moving faces -------------------------------------------------------------------------

namespace {

// Planar faces moved by offsetting each along its normal by the vector's share.
KernelResult MovePlanarFaces(const BodyData* body, const std::vector<TopoDS_Face>& faces,
                             const gp_Vec& vector, bool repair, TopoDS_Shape* result,
                             BRepTools_History* history) {
    // The base offset is 0, so only faces given an offset of their own move. The intersection join
    // extends or trims the neighbours to meet them, which keeps corners sharp.
    BRepOffset_MakeOffset maker;
    maker.Initialize(body->Shape(), 0.0, 1e-7, BRepOffset_Skin, Standard_False,
                     repair ? Standard_True : Standard_False, GeomAbs_Intersection);
    bool any = false;
    for (const TopoDS_Face& f : faces) {
        gp_Pnt p;
        gp_Vec n;
        if (!FaceMidNormal(f, &p, &n))
            return KernelResult::Failure(KERR_NOT_DONE, "a face without a normal");
        // Only the part of the vector along the normal counts. A vector of (3, 0, 4) on a face
        // with normal (0, 0, 1) gives an offset of 4, and the 3 within the plane changes nothing.
        const double d = vector.Dot(n);
        // The limit scales with long vectors: 1e-9 up to length 1, and 1e-6 at length 1000.
        if (std::fabs(d) <= 1e-9 * std::max(1.0, vector.Magnitude()))
            continue;  // a plane moved along itself stays where it is
        maker.SetOffsetOnFace(f, d);
        any = true;
    }
    // When no face has an offset the original shape is handed back and the history stays empty.
    if (!any) {
        *result = body->Shape();
        return KernelResult::Success();
    }
    maker.MakeOffsetShape();
    if (!maker.IsDone())
        return KernelResult::Failure(KERR_NOT_DONE, "the faces could not be moved");
    *result = maker.Shape();
    TopTools_ListOfShape args;
    args.Append(body->Shape());
    // Records which new faces, edges and vertices came from the old ones, so that Delivered can
    // carry the ids.
    history->Merge(BRepTools_History(args, maker));
    return KernelResult::Success();
}

}  // namespace

// Planar faces are offset together in one step, curved ones are swept one by one and joined by
// Booleans. One reference that is not a face of this body fails the whole call.
KernelResult KernelMoveFaces(const BodyData* body, const std::vector<KernelRef>& refs,
                             const Pt3D& vector, BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    if (!KernelUsablePoint(vector))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "move vector");
    std::vector<TopoDS_Face> planar, curved;
    for (const KernelRef& ref : refs) {
        const TopoDS_Shape s = SubOf(body, ref, KernelKind::Face);
        if (s.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "a face to move is not on the body");
        (IsPlanar(TopoDS::Face(s)) ? planar : curved).push_back(TopoDS::Face(s));
    }
    if (planar.empty() && curved.empty())
        return KernelResult::Failure(KERR_NOT_FOUND, "no face to move");
    return KernelGuard("KernelMoveFaces", KERR_NOT_DONE, [&]() {
        const gp_Vec v = ToVec(vector);
        // A zero vector still gives a new body, built from the unchanged shape.
        if (v.Magnitude() == 0.0)
            return Delivered(body->Shape(), body, nullptr, out);
        // The two ways of moving start from the same original faces and cannot be combined in one
        // call.
        if (!planar.empty() && !curved.empty())
            return KernelResult::Failure(KERR_NOT_DONE,
                                         "planar and curved faces cannot be moved in one step");
        BRepTools_History history;
        TopoDS_Shape shape;
        if (!planar.empty()) {
            // Once more with self-intersections removed when the first try fails.
            KernelResult moved = MovePlanarFaces(body, planar, v, false, &shape, &history);
            if (!moved.ok() || !BRepCheck_Analyzer(shape).IsValid()) {
                // The history of the failed try must go; its entries lead to shapes that are not
                // in the new result.
                history = BRepTools_History();
                moved = MovePlanarFaces(body, planar, v, true, &shape, &history);
            }
            if (!moved.ok())
                return moved;
            // The second try is not checked before this point; Delivered rejects it if it is
            // invalid too.
            return Delivered(shape, body, &history, out);
        }
        // Curved faces: the region each sweeps is added (moving out) or cut away (moving in).
        shape = body->Shape();
        // The prisms are swept from the original faces, but each Boolean works on the shape left
        // by the one before it.
        for (const TopoDS_Face& f : curved) {
            gp_Pnt p;
            gp_Vec n;
            if (!FaceMidNormal(f, &p, &n))
                return KernelResult::Failure(KERR_NOT_DONE, "a face without a normal");
            BRepPrimAPI_MakePrism prism(f, v);
            if (!prism.IsDone())
                return KernelResult::Failure(KERR_NOT_DONE, "the face could not be swept");
            // The normal at the middle decides for the whole face. With v = (0, 0, 2), a normal of
            // (0, 0, 1) gives 2 and adds material, while (0, 0, -1) gives -2 and cuts. A vector
            // square to the normal counts as adding.
            const bool add = v.Dot(n) >= 0.0;
            if (!OccAddOrCut(&shape, prism.Shape(), add, &history))
                return KernelResult::Failure(KERR_BOOLEAN, add ? "the moved face could not be added"
                                                               : "the moved face could not be cut");
        }
        // The Booleans leave seams where swept sides continue existing faces; this joins faces and
        // edges that share the same geometry.
        ShapeUpgrade_UnifySameDomain unify(shape, Standard_True, Standard_True, Standard_False);
        unify.Build();
        // Merged last, since it starts from the shape the Booleans made.
        history.Merge(unify.History());
        return Delivered(Unwrapped(unify.Shape()), body, &history, out);
    });
}

// ---- moving an edge or a vertex -----------------------------------------------------------

namespace {

// Describes an edge move and a vertex move alike, so both can use RebuildAround. The map compares
// shapes without orientation, so a shared vertex is recognised from whichever face or edge it is
// reached.
struct VertexMove {
    TopTools_MapOfShape moved;  // the vertices that move
    TopoDS_Edge edge;           // the moved edge (null for a vertex move)
    // The displacement applied in full to each moved vertex and, in an edge move, to the edge's
    // curve.
    gp_Vec vector;
};

// Moved vertices are shifted by the vector and others keep their position, so callers need not
// tell them apart.
gp_Pnt NewPlace(const TopoDS_Vertex& v, const VertexMove& move) {
    const gp_Pnt p = BRep_Tool::Pnt(v);
    return move.moved.Contains(v) ? p.Translated(move.vector) : p;
}

bool TouchesMoved(const TopoDS_Shape& shape, const VertexMove& move) {
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More(); ex.Next())
        if (move.moved.Contains(ex.Current()))
            return true;
    return false;
}

// The new edge for an edge of a rebuilt face, forward as the original's forward.
TopoDS_Edge NewEdge(const TopoDS_Edge& edge, const VertexMove& move) {
    // The orientation is removed here and put back by RebuildFace, so the ends come in the same
    // order from both faces of the edge.
    const TopoDS_Edge forward = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
    // An edge away from the move is returned as the body's own edge, still shared with the
    // neighbouring face.
    if (!TouchesMoved(forward, move))
        return forward;
    TopoDS_Vertex v1, v2;
    TopExp::Vertices(forward, v1, v2);
    // The moved edge keeps its curve and parameter range and is only shifted, so it may be curved.
    // Translated makes a new curve, and the body's own is not touched.
    if (!move.edge.IsNull() && forward.IsSame(move.edge)) {
        double first = 0.0, last = 0.0;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(forward, first, last);
        if (curve.IsNull())
            return TopoDS_Edge();
        Handle(Geom_Curve) moved = Handle(Geom_Curve)::DownCast(curve->Translated(move.vector));
        BRepBuilderAPI_MakeEdge make(moved, first, last);
        return make.IsDone() ? make.Edge() : TopoDS_Edge();
    }
    // Any other edge becomes a straight segment between the new ends: from (0, 0, 0) to (10, 0,
    // 0), with the second end moved by (0, 0, 5), it now runs to (10, 0, 5). If the move brings
    // both ends together no edge can be made, and the null edge tells the caller.
    BRepBuilderAPI_MakeEdge make(NewPlace(v1, move), NewPlace(v2, move));
    return make.IsDone() ? make.Edge() : TopoDS_Edge();
}

double PlaneDistance(const gp_Pln& plane, const gp_Pnt& p) {
    return plane.Distance(p);
}

// The corners of a wire in its order, as they will stand.
std::vector<gp_Pnt> Corners(const TopoDS_Wire& wire, const TopoDS_Face& face,
                            const VertexMove& move, int* movedAt) {
    std::vector<gp_Pnt> points;
    *movedAt = -1;
    // The wire explorer follows the connections, so the points come out in order round the loop;
    // the triangles in RebuildFace depend on this.
    for (BRepTools_WireExplorer we(wire, face); we.More(); we.Next()) {
        const TopoDS_Vertex v = we.CurrentVertex();
        // Only the first moved corner is noted. When a whole edge moves the second one is ignored,
        // and with none the index stays -1.
        if (move.moved.Contains(v) && *movedAt < 0)
            *movedAt = static_cast<int>(points.size());
        points.push_back(NewPlace(v, move));
    }
    return points;
}

// The faces that take the place of one face around the moved element.
KernelResult RebuildFace(const TopoDS_Face& face, const VertexMove& move,
                         std::vector<TopoDS_Face>* made) {
    // Rebuilds the loops first, then tries surfaces from the simplest on: the old plane, a new
    // plane, flat triangles, and a filled surface. One face can thus become several, so the result
    // is appended to a list.
    gp_Pnt centre;
    gp_Vec normal;
    // The old normal is kept as the reference for which side of the replacement faces outward.
    if (!FaceMidNormal(face, &centre, &normal))
        return KernelResult::Failure(KERR_NOT_DONE, "a face without a normal");
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    std::vector<TopoDS_Wire> wires;
    bool allStraight = true;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        const TopoDS_Wire wire = TopoDS::Wire(w.Current());
        BRepBuilderAPI_MakeWire make;
        for (BRepTools_WireExplorer we(wire, face); we.More(); we.Next()) {
            const TopoDS_Edge e = we.Current();
            if (!IsStraight(e))
                allStraight = false;
            // Each face makes its own copy of a moved edge. The copies coincide but are not
            // shared, and the sewing later joins them.
            TopoDS_Edge fresh = NewEdge(e, move);
            if (fresh.IsNull())
                return KernelResult::Failure(KERR_NOT_DONE, "an edge could not follow the move");
            if (e.Orientation() == TopAbs_REVERSED)
                fresh.Reverse();
            // Edges are added in loop order, so each one connects to the wire built so far.
            make.Add(fresh);
            if (!make.IsDone())
                return KernelResult::Failure(KERR_NOT_DONE, "the moved edges do not join into a loop");
        }
        TopoDS_Wire rebuilt = make.Wire();
        // The outer loop has to come first: below, wires.front() becomes the boundary and the
        // others are added as holes.
        if (wire.IsSame(outer))
            wires.insert(wires.begin(), rebuilt);
        else
            wires.push_back(rebuilt);
    }
    if (wires.empty())
        return KernelResult::Failure(KERR_NOT_DONE, "a face without edges");
    auto oriented = [&](TopoDS_Face f) {
        gp_Pnt p;
        gp_Vec n;
        // The sewn solid needs its faces turned consistently, so a new face whose middle normal
        // points against the old one is reversed.
        if (FaceMidNormal(f, &p, &n) && n.Dot(normal) < 0.0)
            f.Reverse();
        return f;
    };
    // Still on its own plane: the face on its surface with the new loops.
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (IsPlanar(face)) {
        // A move within the face's plane, or one that slides a corner along it, keeps the face
        // flat on that same plane. Building on the old plane avoids fitting a slightly different
        // one.
        const gp_Pln own = BRepAdaptor_Surface(face).Plane();
        bool onOwn = true;
        for (const TopoDS_Wire& w : wires)
            for (TopExp_Explorer v(w, TopAbs_VERTEX); v.More() && onOwn; v.Next())
                onOwn = PlaneDistance(own, BRep_Tool::Pnt(TopoDS::Vertex(v.Current()))) < 1e-7;
        if (onOwn) {
            BRepBuilderAPI_MakeFace make(own, wires.front(), Standard_True);
            for (size_t i = 1; i < wires.size() && make.IsDone(); ++i)
                make.Add(wires[i]);
            if (make.IsDone()) {
                made->push_back(oriented(make.Face()));
                return KernelResult::Success();
            }
        }
    }
    // A flat loop: a plane through it.
    {
        // The loop may have tilted and still be flat: raising a whole top edge of a box tilts the
        // top into a new plane. Raising a single corner does not, and the face goes on to the
        // triangles.
        BRepBuilderAPI_MakeFace make(wires.front(), Standard_True);
        for (size_t i = 1; i < wires.size() && make.IsDone(); ++i)
            make.Add(wires[i]);
        if (make.IsDone()) {
            made->push_back(oriented(make.Face()));
            return KernelResult::Success();
        }
    }
    // Both ways that remain work on the outer loop alone and would lose the holes.
    if (wires.size() > 1)
        return KernelResult::Failure(KERR_NOT_DONE, "a face with holes no longer lies in a plane");
    if (allStraight) {
        // Triangles from the moved corner, each flat.
        int at = -1;
        const std::vector<gp_Pnt> p = Corners(outer, face, move, &at);
        const int n = static_cast<int>(p.size());
        if (n < 3)
            return KernelResult::Failure(KERR_NOT_DONE, "a degenerate face");
        // If no corner is marked as moved, the triangles start at the first corner.
        if (at < 0)
            at = 0;
        // A loop of n corners gives n - 2 triangles that all meet at corner at. With n = 4 and at
        // = 2 they are (2, 3, 0) and (2, 0, 1), the modulo carrying the indices round the end.
        for (int i = 1; i + 1 < n; ++i) {
            // The last argument closes the polygon back to its first point.
            BRepBuilderAPI_MakePolygon tri(p[at], p[(at + i) % n], p[(at + i + 1) % n], Standard_True);
            if (!tri.IsDone())
                return KernelResult::Failure(KERR_NOT_DONE, "a corner triangle");
            BRepBuilderAPI_MakeFace make(tri.Wire(), Standard_True);
            if (!make.IsDone())
                return KernelResult::Failure(KERR_NOT_DONE, "a corner triangle");
            made->push_back(oriented(make.Face()));
        }
        return KernelResult::Success();
    }
    // Curved edges on a loop that is no longer flat: a surface filled in across the loop.
    BRepOffsetAPI_MakeFilling fill;
    // C0 asks the surface only to pass through the edges, with no tangency to the neighbours.
    for (BRepTools_WireExplorer we(wires.front()); we.More(); we.Next())
        fill.Add(we.Current(), GeomAbs_C0);
    fill.Build();
    if (!fill.IsDone())
        return KernelResult::Failure(KERR_NOT_DONE, "the face could not be filled in on its new edges");
    made->push_back(oriented(TopoDS::Face(fill.Shape())));
    return KernelResult::Success();
}

// Faces sewn into one solid.
KernelResult SewnSolid(const std::vector<TopoDS_Face>& faces, double size, TopoDS_Shape* solid) {
    // Joins the separate copies of edges made for neighbouring faces. The tolerance is 1e-6 for
    // small bodies and grows with size: at 500 it is 5e-4.
    BRepBuilderAPI_Sewing sewing(1e-6 * std::max(1.0, size));
    for (const TopoDS_Face& f : faces)
        sewing.Add(f);
    sewing.Perform();
    return SolidOf(sewing.SewedShape(), "the faces could not be sewn into a solid", solid);
}

// Checks the edges, rebuilds the faces that touch a moved vertex, passes on the others and sews
// all of them into a solid.
KernelResult RebuildAround(const BodyData* body, const VertexMove& move, BodyData** out) {
    const TopoDS_Shape shape = body->Shape();
    // Every edge that meets a moved vertex follows it, which only straight edges can.
    TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
    for (TopTools_MapOfShape::Iterator it(move.moved); it.More(); it.Next()) {
        const TopTools_ListOfShape* edges = vertexEdges.Seek(it.Value());
        if (edges == nullptr)
            continue;
        for (TopTools_ListOfShape::Iterator e(*edges); e.More(); e.Next()) {
            const TopoDS_Edge edge = TopoDS::Edge(e.Value());
            // The moved edge is exempt, because it is shifted as a whole and not redrawn between
            // its ends.
            if (!move.edge.IsNull() && edge.IsSame(move.edge))
                continue;
            if (!IsStraight(edge)) {
                KernelResult failed =
                    KernelResult::Failure(KERR_NOT_DONE, "a curved edge meets the moved vertex");
                // The offending edge is named in the result, and below the offending face, so the
                // caller can point to it.
                failed.blamed = const_cast<BodyData*>(body)->RefOfShape(edge);
                return failed;
            }
        }
    }
    std::vector<TopoDS_Face> faces;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face face = TopoDS::Face(f.Current());
        // Faces away from the move go into the sewing as the body's own shapes.
        if (!TouchesMoved(face, move)) {
            faces.push_back(face);
            continue;
        }
        KernelResult r = RebuildFace(face, move, &faces);
        if (!r.ok()) {
            r.blamed = const_cast<BodyData*>(body)->RefOfShape(face);
            return r;
        }
    }
    TopoDS_Shape solid;
    KernelResult r = SewnSolid(faces, SizeOf(shape), &solid);
    if (!r.ok())
        return r;
    // Sewing gives no history here, so ids reach only sub-shapes the new solid still has in common
    // with the source.
    return Delivered(solid, body, nullptr, out);
}

}  // namespace

KernelResult KernelMoveEdge(const BodyData* body, const KernelRef& edgeRef, const Pt3D& vector,
                            BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    const TopoDS_Shape edge = SubOf(body, edgeRef, KernelKind::Edge);
    if (edge.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND, "the edge to move is not on the body");
    if (!KernelUsablePoint(vector))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "move vector");
    return KernelGuard("KernelMoveEdge", KERR_NOT_DONE, [&]() {
        VertexMove move;
        move.edge = TopoDS::Edge(edge);
        move.vector = ToVec(vector);
        // Both end vertices move with the edge. A closed edge has the same vertex at both ends,
        // and the map keeps it once.
        for (TopExp_Explorer v(edge, TopAbs_VERTEX); v.More(); v.Next())
            move.moved.Add(v.Current());
        return RebuildAround(body, move, out);
    });
}

KernelResult KernelMoveVertex(const BodyData* body, const KernelRef& vertexRef,
                              const Pt3D& vector, BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    const TopoDS_Shape vertex = SubOf(body, vertexRef, KernelKind::Vertex);
    if (vertex.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND, "the vertex to move is not on the body");
    if (!KernelUsablePoint(vector))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "move vector");
    return KernelGuard("KernelMoveVertex", KERR_NOT_DONE, [&]() {
        // The edge member stays null, so no edge is exempt in RebuildAround and each one at the
        // vertex must be straight.
        VertexMove move;
        move.vector = ToVec(vector);
        move.moved.Add(vertex);
        return RebuildAround(body, move, out);
    });
}

// ---- deforming a face ---------------------------------------------------------------------

KernelResult KernelDeformFace(const BodyData* body, const KernelRef& faceRef,
                              const std::vector<Pt3D>& points, BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    const TopoDS_Shape s = SubOf(body, faceRef, KernelKind::Face);
    if (s.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND, "the face to deform is not on the body");
    // The points are checked before any geometry is built, so a single unusable one fails the
    // call.
    for (const Pt3D& p : points)
        if (!KernelUsablePoint(p))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "a point the face is to pass through");
    return KernelGuard("KernelDeformFace", KERR_NOT_DONE, [&]() {
        // Without points there is nothing to deform, and the result is a new body of the same
        // shape.
        if (points.empty())
            return Delivered(body->Shape(), body, nullptr, out);
        const TopoDS_Face face = TopoDS::Face(s);
        int wires = 0;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
            ++wires;
        // The new surface is built from the outer loop alone, so holes in the face would be closed
        // over.
        if (wires != 1)
            return KernelResult::Failure(KERR_NOT_DONE, "a face with holes cannot be deformed");
        gp_Pnt centre;
        gp_Vec normal;
        if (!FaceMidNormal(face, &centre, &normal))
            return KernelResult::Failure(KERR_NOT_DONE, "a face without a normal");
        BRepOffsetAPI_MakeFilling fill(3, 15, 2, Standard_False, 1e-5, 1e-4, 1e-2, 0.1, 8, 9);
        // The old edges bound the new surface, so the neighbouring faces still meet it and need no
        // rebuilding. Only position is kept there, not tangency.
        for (BRepTools_WireExplorer we(BRepTools::OuterWire(face), face); we.More(); we.Next())
            fill.Add(we.Current(), GeomAbs_C0);
        // The given points are added as further constraints inside the boundary, and the fill
        // bends the surface towards them.
        for (const Pt3D& p : points)
            fill.Add(ToPnt(p));
        fill.Build();
        if (!fill.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "no surface passes through the points");
        TopoDS_Face made = TopoDS::Face(fill.Shape());
        gp_Pnt p;
        gp_Vec n;
        // The filled face may come out facing either way; it is turned to the side of the face it
        // replaces.
        if (FaceMidNormal(made, &p, &n) && n.Dot(normal) < 0.0)
            made.Reverse();
        std::vector<TopoDS_Face> faces;
        // The new face takes the place of the old one, and the others are reused unchanged for the
        // sewing.
        for (TopExp_Explorer f(body->Shape(), TopAbs_FACE); f.More(); f.Next())
            faces.push_back(f.Current().IsSame(face) ? made : TopoDS::Face(f.Current()));
        TopoDS_Shape solid;
        const KernelResult sewn = SewnSolid(faces, SizeOf(body->Shape()), &solid);
        if (!sewn.ok())
            return sewn;
        return Delivered(solid, body, nullptr, out);
    });
}
