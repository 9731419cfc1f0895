// Extrusions (prism, draft on its side faces, up to a face or a body, by a distance along the
// profile's normal) and revolutions of profile bodies (with a draft: swept through the profile
// offset as it turns), and the wire helpers of the sweeps.
// Ids of the profile travel through every algorithm's history. The extrusion, add-on, cutout
// and revolution features of solids built on these are in solids/features/solid_sweeps.h.
#include "kernel/ops/body_sweep.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepTools.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_ShapeDivideClosedEdges.hxx>
#include <gp_Circ.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_cover.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_log.h"
#include "kernel/ops/body_heal.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// The shape a profile sweeps: its one face alone (a solid comes out), else the whole shape.
TopoDS_Shape ProfileShape(const BodyData* profile) {
    // A single face is taken out of whatever shell or compound holds it, since sweeping the
    // container would give more than a plain solid. Histories of the sweep have to be built on
    // this same shape.
    if (profile->Faces().Extent() == 1)
        return profile->Faces()(1);
    return profile->Shape();
}

// Signed, so a solid with its faces turned inward measures negative; KernelFixInsideOut depends on
// that.
double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

bool HasSolid(const TopoDS_Shape& shape) {
    TopExp_Explorer s(shape, TopAbs_SOLID);
    return s.More();
}

// A point of the profile (its first vertex).
gp_Pnt ProfilePoint(const BodyData* profile) {
    // Profiles without a vertex answer the origin. The point anchors the neutral plane of the
    // draft and the far end of an extrusion up to a face.
    if (profile->Vertices().Extent() > 0)
        return BRep_Tool::Pnt(TopoDS::Vertex(profile->Vertices()(1)));
    return gp_Pnt();
}

// Sweeps the profile into body along the vector with the draft (radians; positive inward)
// on the side faces. The body takes the result with the profile's ids.
KernelResult SweepInto(const BodyData* profile, const gp_Vec& vector, double draft,
                       BodyData** out) {
    return KernelGuard("KernelExtrudeFace", KERR_MAKE_SHAPE, [&]() {
        if (vector.Magnitude() < 1e-9)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "extrusion length");
        const TopoDS_Shape base = ProfileShape(profile);
        BRepPrimAPI_MakePrism prism(base, vector, Standard_False, Standard_True);
        if (!prism.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "extrusion");
        TopTools_ListOfShape args;
        args.Append(base);
        // The history covers the shapes listed in args, so the swept base has to be in it for the
        // profile's ids to reach the prism.
        BRepTools_History prismHistory(args, prism);
        BodyData* body = NewBodyData(prism.Shape());
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        // From here the holder owns the body, so each early return below frees it; Release at the
        // end hands it to the caller.
        BodyHolder held(body);
        // The ids go on before the draft, because the draft step carries over those that the body
        // already has.
        PropagateIds({profile}, &prismHistory, *body);
        if (draft != 0.0) {
            const gp_Dir dir(vector);
            // The section in the neutral plane keeps its size while the walls tilt about it. For a
            // flat profile at right angles to the vector that is the profile itself. With a draft
            // of 0.1 over a length of 10 each wall moves in by 10 * tan(0.1), about 1.0, at the
            // far end.
            const gp_Pln neutral(ProfilePoint(profile), dir);
            BRepOffsetAPI_DraftAngle drafter(prism.Shape());
            for (TopExp_Explorer e(base, TopAbs_EDGE); e.More(); e.Next()) {
                // The faces generated by the profile's edges are the side walls; the two end faces
                // come from the face itself and stay undrafted.
                const TopTools_ListOfShape& sides = prism.Generated(e.Current());
                for (TopTools_ListOfShape::Iterator it(sides); it.More(); it.Next()) {
                    if (it.Value().ShapeType() != TopAbs_FACE)
                        continue;
                    drafter.Add(TopoDS::Face(it.Value()), dir, draft, neutral);
                    // One refused face fails the whole draft, since the drafter cannot go on until
                    // that face is taken back.
                    if (!drafter.AddDone())
                        return KernelResult::Failure(KERR_MAKE_SHAPE, "draft angle");
                }
            }
            drafter.Build();
            if (!drafter.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE, "draft angle");
            // The drafter's Modified answers faces only: its modified-shape map covers the
            // edges and vertices as well.
            BRepTools_History draftHistory;
            for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
                TopTools_IndexedMapOfShape subs;
                TopExp::MapShapes(prism.Shape(), kind, subs);
                for (int32_t i = 1; i <= subs.Extent(); ++i) {
                    const TopoDS_Shape modified = drafter.ModifiedShape(subs(i));
                    if (!modified.IsNull() && !modified.IsSame(subs(i)))
                        draftHistory.AddModified(subs(i), modified);
                }
            }
            ReplaceShapeKeepingIds(*body, drafter.Shape(), &draftHistory);
        }
        *out = held.Release();
        return KernelResult::Success();
    });
}

// A face on the whole (bounded to size) surface of a face, for a half-space.
TopoDS_Face SurfaceFace(const TopoDS_Face& face, double size) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (auto plane = Handle(Geom_Plane)::DownCast(surface)) {
        // The plane centred on the face, so that the square covers everything in reach.
        BRepAdaptor_Surface adaptor(face);
        gp_Pln pln = adaptor.Plane();
        return BRepBuilderAPI_MakeFace(pln, -size, size, -size, size).Face();
    }
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    // Surfaces such as a cylinder are unbounded along an axis and need finite limits for a face.
    // With size 63 a cylinder keeps its u range of 0 to 2 pi and v becomes -63 to 63; a surface
    // with narrower bounds keeps them.
    auto clamp = [size](double& a, double& b) {
        a = std::max(a, -size);
        b = std::min(b, size);
    };
    clamp(u0, u1);
    clamp(v0, v1);
    BRepBuilderAPI_MakeFace make(surface, u0, u1, v0, v1, 1e-7);
    TopoDS_Face result = make.Face();
    result.Location(face.Location());
    return result;
}

}  // namespace

// ---- body-level cores ---------------------------------------------------------------------

int16_t KernelFixInsideOut(BodyData* body) {
    if (body == nullptr)
        return 0;
    bool reverse = false;
    KernelTry("KernelFixInsideOut", [&]() {
        // A sheet has no volume of its own to judge by, so only shapes with a solid are measured.
        reverse = HasSolid(body->Shape()) && VolumeOf(body->Shape()) < 1e-14;
    });
    if (!reverse)
        return 0;
    // 1 means that the body was really turned; a reversal that fails answers 0 like a body that
    // needed none.
    return KernelReverseBody(body).ok() ? 1 : 0;
}

KernelResult KernelExtrudeFace(const BodyData* face, const Pt3D& vector, double draft,
                               BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (face == nullptr || face->Faces().IsEmpty())
        return KernelResult::Failure(KERR_NO_FACES);
    // At a right angle the tangent in the draft grows without limit, so the draft must stay
    // strictly between -pi/2 and pi/2.
    if (!std::isfinite(draft) || std::fabs(draft) >= 0.5 * kPi)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "draft angle");
    if (!KernelUsablePoint(vector) || !KernelUsableSize(vector.Length()))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "extrusion vector");
    const KernelResult r = SweepInto(face, ToVec(vector), draft, out);
    if (r.ok())
        KernelFixInsideOut(*out);
    return r;
}

namespace {

// The extrusion up to a face: with exactReach the sweep runs the vector's length, else far
// enough to pass the surface wherever it meets the sweep.
KernelResult ExtrudeToFace(const BodyData* face, const Pt3D& vector, double draft,
                           const BodyData* target, int32_t targetFace, bool exactReach,
                           BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (face == nullptr || face->Faces().IsEmpty() || target == nullptr)
        return KernelResult::Failure(KERR_NO_FACES);
    if (targetFace < 1 || targetFace > target->Faces().Extent())
        return KernelResult::Failure(KERR_NOT_FOUND, "face to extrude up to");
    if (!std::isfinite(draft) || std::fabs(draft) >= 0.5 * kPi || !KernelUsablePoint(vector) ||
        !KernelUsableSize(vector.Length()))
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    // Sweep far enough to pass the surface wherever it meets the sweep.
    double reach = 0.0;
    KernelResult r = KernelGuard("KernelExtrudeToFace", KERR_MAKE_SHAPE, [&]() {
        Bnd_Box box;
        BRepBndLib::Add(face->Shape(), box);
        BRepBndLib::Add(target->Faces()(targetFace), box);
        // The box holds the profile and the target face, so its diagonal is at least the distance
        // between any two points of them. A box of 3 x 4 x 12 and a vector of length 5 give 2 * 13
        // + 5 = 31, before the small gap of the box.
        reach = exactReach ? vector.Length()
                           : 2.0 * std::sqrt(box.SquareExtent()) + vector.Length();
        return KernelResult::Success();
    });
    if (!r.ok())
        return r;
    const gp_Vec longVector = gp_Vec(ToDir(vector)) * reach;
    BodyData* swept = nullptr;
    r = SweepInto(face, longVector, draft, &swept);
    if (!r.ok())
        return r;
    BodyHolder held(swept);
    r = KernelGuard("KernelExtrudeToFace", KERR_BOOLEAN, [&]() {
        const TopoDS_Face upTo = TopoDS::Face(target->Faces()(targetFace));
        const TopoDS_Face whole = SurfaceFace(upTo, 2.0 * reach + 1.0);
        // The far end of the long sweep lies beyond the surface: that side goes.
        const gp_Pnt far = ProfilePoint(face).Translated(longVector);
        // The half-space is the side of the surface that holds the point far. When an exact sweep
        // stops short of a plane, far lies on the same side as the profile, so the cut takes the
        // whole sweep away and the test for a solid below reports that the face is not reached.
        BRepPrimAPI_MakeHalfSpace half(whole, far);
        if (!half.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "face to extrude up to");
        BRepAlgoAPI_Cut cut;
        TopTools_ListOfShape args, tools;
        args.Append(swept->Shape());
        tools.Append(half.Solid());
        cut.SetArguments(args);
        cut.SetTools(tools);
        cut.SetRunParallel(Standard_False);
        cut.Build();
        if (!cut.IsDone() || cut.HasErrors())
            return KernelResult::Failure(KERR_BOOLEAN);
        if (!HasSolid(cut.Shape()))
            return KernelResult::Failure(KERR_NOT_DONE, "the extrusion does not reach the face");
        Handle(BRepTools_History) history = cut.History();
        // The sweep already has the profile's ids, so replacing its shape through the cut's
        // history keeps them.
        ReplaceShapeKeepingIds(*swept, cut.Shape(), history.get());
        return KernelResult::Success();
    });
    if (!r.ok())
        return r;
    KernelFixInsideOut(swept);
    *out = held.Release();
    return r;
}

}  // namespace

KernelResult KernelExtrudeToFace(const BodyData* face, const Pt3D& vector, double draft,
                                 const BodyData* target, int32_t targetFace, BodyData** out) {
    return ExtrudeToFace(face, vector, draft, target, targetFace, false, out);
}

KernelResult KernelExtrudeToFaceWithin(const BodyData* face, const Pt3D& vector, double draft,
                                       const BodyData* target, int32_t targetFace,
                                       BodyData** out) {
    // For a flat face square to the vector and 8 away, a vector of length 5 fails here, since the
    // sweep ends before the face, while KernelExtrudeToFace runs on and stops at 8.
    return ExtrudeToFace(face, vector, draft, target, targetFace, true, out);
}

namespace {

// One wire of a drafted revolution: the wire swept along the spine (the circle its face's
// centre follows about the axis) from its place to its offset turned to the end. `grow` is
// the offset of the wire's own face at the end (negative: inward). A null shape when the
// offset does not leave one wire.
TopoDS_Shape DraftedWireSweep(const TopoDS_Wire& wire, const Handle(Geom_Surface)& plane,
                              const TopoDS_Wire& spine, const gp_Ax1& axis, double angle,
                              double grow, BRepTools_History* history) {
    // A hole's wire runs reversed in its face. Taken forward and given a face of its own, it
    // offsets like an outer wire: a positive grow enlarges it and a negative one shrinks it.
    const TopoDS_Wire forward = TopoDS::Wire(wire.Oriented(TopAbs_FORWARD));
    TopoDS_Face own = BRepBuilderAPI_MakeFace(plane, forward, Standard_True);
    // The offset's bisecting locus cannot take a closed edge on its own (a circle): such edges
    // are split in two first.
    ShapeUpgrade_ShapeDivideClosedEdges divide(own);
    divide.SetNbSplitPoints(1);
    divide.Perform();
    own = TopoDS::Face(divide.Result());
    BRepOffsetAPI_MakeOffset offset(own, GeomAbs_Intersection, Standard_False);
    offset.Perform(grow);
    if (!offset.IsDone())
        return TopoDS_Shape();
    TopExp_Explorer wires(offset.Shape(), TopAbs_WIRE);
    if (!wires.More())
        return TopoDS_Shape();
    TopoDS_Wire end = TopoDS::Wire(wires.Current());
    wires.Next();
    if (wires.More())
        return TopoDS_Shape();  // the offset split the profile
    gp_Trsf turn;
    // The offset is made in the profile's plane and then turned by the full angle, which puts the
    // end section where the spine ends.
    turn.SetRotation(axis, angle);
    end = TopoDS::Wire(BRepBuilderAPI_Transform(end, turn, Standard_True).Shape());
    BRepOffsetAPI_MakePipeShell pipe(spine);
    pipe.SetMode(axis.Direction());  // the sections turn about the axis as they travel
    // The two flags leave the sections where they stand; they are neither moved to touch the spine
    // nor turned square to it, so both must be in place already.
    pipe.Add(forward, Standard_False, Standard_False);
    pipe.Add(end, Standard_False, Standard_False);
    pipe.Build();
    if (!pipe.IsDone() || !pipe.MakeSolid())
        return TopoDS_Shape();
    TopTools_ListOfShape args;
    args.Append(forward);
    // The caller's history gathers the sweeps of all wires, and a wire is entered only when its
    // sweep succeeded.
    history->Merge(BRepTools_History(args, pipe));
    return pipe.Shape();
}

// The drafted revolution of one planar face (see KernelRevolve).
KernelResult DraftedRevolution(const BodyData* profile, gp_Ax1 axis, double angle, double draft,
                               BodyData** out) {
    if (profile->Faces().Extent() != 1)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a drafted revolution needs one profile face");
    const TopoDS_Face face = TopoDS::Face(profile->Faces()(1));
    const Handle(Geom_Surface) plane = BRep_Tool::Surface(face);
    if (BRepAdaptor_Surface(face).GetType() != GeomAbs_Plane)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a drafted revolution needs a planar profile");
    // The end section differs in size from the start, so after a full turn the two would not meet.
    if (std::fabs(angle) >= 2.0 * kPi)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a full turn cannot be drafted");
    // A negative turn is the same as a positive one about the reversed axis, so -90 degrees about
    // +z becomes 90 degrees about -z. The arc and the length of the path below then have a
    // positive angle to work with.
    if (angle < 0.0) {
        axis.Reverse();
        angle = -angle;
    }
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    const gp_Pnt centre = props.CentreOfMass();
    const gp_Pnt origin = axis.Location();
    const gp_Vec up(axis.Direction());
    // The foot is the centre dropped onto the axis. For the z axis and a centre at (5, 0, 3) it is
    // (0, 0, 3) and the radius is 5.
    const gp_Pnt foot = origin.Translated(up * gp_Vec(origin, centre).Dot(up));
    const double radius = centre.Distance(foot);
    if (radius < Precision::Confusion())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the profile's centre lies on the axis");
    // The circle's X direction points from the foot to the centre, so parameter 0 is the centre
    // itself and the spine starts there.
    const gp_Circ path(gp_Ax2(foot, axis.Direction(), gp_Dir(gp_Vec(foot, centre))), radius);
    const TopoDS_Wire spine = BRepBuilderAPI_MakeWire(
        BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(path, 0.0, angle, Standard_True).Value()));
    // The wall gives way by the tangent of the draft along the path of the centre: radius 5, a
    // quarter turn and a draft of 0.1 give 5 * 1.571 * 0.1003, about 0.79.
    const double inward = radius * angle * std::tan(draft);
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    BRepTools_History history;
    TopoDS_Shape result;
    std::vector<TopoDS_Shape> holes;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        const TopoDS_Wire wire = TopoDS::Wire(w.Current());
        const bool isOuter = wire.IsSame(outer);
        // With a positive draft the outer wire shrinks and a hole grows by the same amount, so
        // both take material away towards the end.
        const TopoDS_Shape swept = DraftedWireSweep(wire, plane, spine, axis, angle,
                                                    isOuter ? -inward : inward, &history);
        if (swept.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE,
                                         "the draft closes the profile before the end of the turn");
        if (isOuter)
            result = swept;
        else
            holes.push_back(swept);
    }
    if (result.IsNull())
        return KernelResult::Failure(KERR_MAKE_SHAPE, "drafted revolution");
    // The holes were swept as solids of their own and are now cut from the outer one. Each cut
    // enters the history after the sweeps it builds on, with both inputs read before result is
    // replaced.
    for (const TopoDS_Shape& hole : holes) {
        BRepAlgoAPI_Cut cut(result, hole);
        if (!cut.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "a hole of the drafted revolution");
        TopTools_ListOfShape args;
        args.Append(result);
        args.Append(hole);
        history.Merge(BRepTools_History(args, cut));
        result = cut.Shape();
    }
    BodyData* body = NewBodyData(result);
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    PropagateIds({profile}, &history, *body);
    *out = body;
    return KernelResult::Success();
}

}  // namespace

KernelResult KernelRevolve(const BodyData* profile, const Pt3D& axisPoint, const Pt3D& axisDir,
                           double angle, double draft, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    // Edges are enough here, so a wire can be revolved into a sheet; a drafted turn asks for one
    // planar face on top of that.
    if (profile == nullptr || profile->Edges().IsEmpty())
        return KernelResult::Failure(KERR_NO_BODY);
    if (!std::isfinite(draft) || std::fabs(draft) >= 0.5 * kPi)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "draft angle");
    if (!std::isfinite(angle) || angle == 0.0 || !KernelUsablePoint(axisPoint) ||
        !KernelUsablePoint(axisDir) || axisDir.Length() == 0.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "revolution axis or angle");
    if (draft != 0.0) {
        KernelResult r = KernelGuard("KernelRevolve", KERR_MAKE_SHAPE, [&]() {
            return DraftedRevolution(profile, gp_Ax1(ToPnt(axisPoint), ToDir(axisDir)), angle,
                                     draft, out);
        });
        if (r.ok())
            KernelFixInsideOut(*out);
        return r;
    }
    KernelResult r = KernelGuard("KernelRevolve", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Shape base = ProfileShape(profile);
        const gp_Ax1 axis(ToPnt(axisPoint), ToDir(axisDir));
        // An angle of 7 is more than one turn and gives a closed revolution without end faces. The
        // sign no longer matters then.
        const bool full = std::fabs(angle) >= 2.0 * kPi;
        BRepPrimAPI_MakeRevol revol = full ? BRepPrimAPI_MakeRevol(base, axis, Standard_False)
                                           : BRepPrimAPI_MakeRevol(base, axis, angle, Standard_False);
        if (!revol.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "revolution");
        TopTools_ListOfShape args;
        args.Append(base);
        BRepTools_History history(args, revol);
        BodyData* body = NewBodyData(revol.Shape());
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        PropagateIds({profile}, &history, *body);
        *out = body;
        return KernelResult::Success();
    });
    if (r.ok())
        KernelFixInsideOut(*out);
    return r;
}

// ---- the extrusion step and the wire helpers of the sweeps ---------------------------------

namespace {

// A piece of a sweep touches the profile when it comes this close to it.
constexpr double kTouchTol = 1e-6;

BodyData* Mutable(const BodyData* body) {
    return const_cast<BodyData*>(body);  // read only: the queries take plain references
}

}  // namespace

BodyData* GEI_EdgesToWire(const BodyData* body) {
    if (body == nullptr || body->Edges().IsEmpty())
        return nullptr;
    const int32_t total = body->Edges().Extent();
    // Only the wire is cut off at this number; the cover further down takes all the edges.
    if (total > kMaxWireEdges)
        KernelLog(3, "GEI_EdgesToWire: " + std::to_string(total - kMaxWireEdges) + " of " +
                         std::to_string(total) + " edges dropped from the profile wire");
    BodyData* wire = nullptr;
    KernelTry("GEI_EdgesToWire", [&]() {
        BRepBuilderAPI_MakeWire make;
        for (int32_t i = 1; i <= total && i <= kMaxWireEdges; ++i) {
            // Each edge is copied, so the wire shares nothing with the body. The copies no longer
            // share vertices either; MakeWire joins them by position, so an edge has to meet the
            // wire built so far.
            BRepBuilderAPI_Copy copy(body->Edges()(i));
            make.Add(TopoDS::Edge(copy.Shape()));
            // An edge that does not connect ends the attempt with wire still null, which leads to
            // the cover below.
            if (!make.IsDone())
                return;
        }
        if (make.IsDone())
            wire = NewBodyData(make.Wire());
    });
    if (wire != nullptr)
        return wire;
    // The edges do not chain: their cover stands in for the wire.
    std::vector<KernelRef> edges;
    for (int32_t i = 1; i <= total; ++i)
        edges.push_back(KernelRef{Mutable(body), KernelKind::Edge, i});
    BodyData* sheet = nullptr;
    // The answer here is a sheet with a face and not a wire, so callers cannot rely on the kind of
    // body.
    return GEI_CoverPlanarEdges(edges, &sheet) ? sheet : nullptr;
}

KernelResult GEI_FirstEdgeWire(const BodyData* body, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("GEI_FirstEdgeWire", KERR_MAKE_SHAPE, [&]() {
        // The first wire and its first edge in exploring order are used and the rest is ignored. A
        // body with loose edges but no wire fails.
        TopExp_Explorer wire(body->Shape(), TopAbs_WIRE);
        if (!wire.More())
            return KernelResult::Failure(KERR_NOT_FOUND, "no wire");
        TopExp_Explorer edge(wire.Current(), TopAbs_EDGE);
        if (!edge.More())
            return KernelResult::Failure(KERR_NOT_FOUND, "no edge");
        BRepBuilderAPI_Copy copy(edge.Current());
        BRepBuilderAPI_MakeWire make(TopoDS::Edge(copy.Shape()));
        if (!make.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "wire");
        *out = NewBodyData(make.Wire());
        return *out ? KernelResult::Success() : KernelResult::Failure(KERR_OUT_OF_MEMORY);
    });
}

BodyData* GEI_KeepProfileFaces(const BodyData* swept, const BodyData* profile) {
    if (swept == nullptr || profile == nullptr)
        return nullptr;
    std::vector<int32_t> kept;
    // A face stays when at least one profile edge lies on its surface. The inner loop ends at the
    // first such edge, so no face is kept twice, and the kept ones stay in index order.
    for (int32_t f = 1; f <= swept->Faces().Extent(); ++f) {
        const KernelRef face{Mutable(swept), KernelKind::Face, f};
        for (int32_t e = 1; e <= profile->Edges().Extent(); ++e) {
            int16_t a = kEdgeOffSurface, b = 0;
            if (KernelEdgeFaceRelation(KernelRef{Mutable(profile), KernelKind::Edge, e}, face, &a,
                                       &b) &&
                a == kEdgeOnSurface) {
                kept.push_back(f);
                break;
            }
        }
        if (static_cast<int32_t>(kept.size()) >= kMaxKeptFaces)
            break;
    }
    if (kept.empty())
        return nullptr;
    BodyData* result = nullptr;
    KernelTry("GEI_KeepProfileFaces", [&]() {
        BRep_Builder builder;
        TopoDS_Compound faces;
        builder.MakeCompound(faces);
        for (int32_t f : kept)
            builder.Add(faces, swept->Faces()(f));
        result = NewBodyData(faces);
        // The faces are taken over as the same shapes, so the ids pass without a history.
        if (result != nullptr)
            PropagateIds({swept}, nullptr, *result);
    });
    return result;
}

// False means one thing: the profile is a single planar face and the vector runs along its normal,
// either way. Everything else gives true, a missing profile included. *rigid is only ever set to
// true, and *distance only changes sign, so the caller has to fill both beforehand.
bool GEI_ExtrudeDirectionCheck(const BodyData* profile, const Pt3D& vector, double* distance,
                               bool* rigid) {
    if (profile == nullptr || profile->Faces().IsEmpty())
        return true;
    const KernelRef first{Mutable(profile), KernelKind::Face, 1};
    Pt3D point, normal;
    const KernelFaceKind kind = KernelFaceGeometry(first, &point, &normal);
    if (kind == KFACE_NONE)
        return true;
    if (kind != KFACE_PLANE) {
        if (rigid)
            *rigid = true;
        return true;
    }
    if (profile->Faces().Extent() > 1)
        return true;
    // The face's normal in world space (the geometry answers it in body coordinates).
    KernelEvalFaceAt(first, 0.5, 0.5, true, &point, &normal);
    Pt3D v = vector;
    v.Normalize();
    const double cosine = normal.Dot(v);
    // With the normal along +z and the vector (0, 0, -4) the cosine is -1 and a distance of 4
    // becomes -4: the distance then counts along the normal, as KernelSweepByDistance takes it.
    if (cosine < 0.0 && distance)
        *distance = -*distance;
    return !(std::fabs(cosine) > kNormalDirectionCos);
}

KernelResult KernelSweepByDistance(const BodyData* profile, double distance, double draft,
                                   BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (profile == nullptr || profile->Faces().IsEmpty())
        return KernelResult::Failure(KERR_NO_FACES);
    if (!KernelUsableSize(distance))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "extrusion length");
    if (!std::isfinite(draft) || std::fabs(draft) >= 0.5 * kPi)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "draft angle");
    Pt3D point, normal;
    // The normal is read in the middle of the first face and used for the whole profile, also when
    // that has more faces.
    if (!KernelEvalFaceAt(KernelRef{Mutable(profile), KernelKind::Face, 1}, 0.5, 0.5, true,
                          &point, &normal))
        return KernelResult::Failure(KERR_NOT_DONE, "the profile has no normal");
    const KernelResult r = SweepInto(profile, ToVec(normal * distance), draft, out);
    if (r.ok())
        KernelFixInsideOut(*out);
    return r;
}

KernelResult KernelSplitSweepByBody(BodyData* swept, const BodyData* profile,
                                    const BodyData* upTo) {
    if (swept == nullptr || profile == nullptr || upTo == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelSplitSweepByBody", KERR_BOOLEAN, [&]() {
        // The splitter divides the sweep along the target and adds no material of the target to
        // the result.
        BRepAlgoAPI_Splitter splitter;
        TopTools_ListOfShape args, tools;
        args.Append(swept->Shape());
        tools.Append(upTo->Shape());
        splitter.SetArguments(args);
        splitter.SetTools(tools);
        splitter.SetRunParallel(Standard_False);
        splitter.Build();
        if (!splitter.IsDone() || splitter.HasErrors())
            return KernelResult::Failure(KERR_BOOLEAN);
        TopTools_IndexedMapOfShape pieces;
        TopExp::MapShapes(splitter.Shape(), TopAbs_SOLID, pieces);
        if (pieces.Extent() < 2)
            return KernelResult::Failure(KERR_NOT_DONE, "the extrusion does not reach the body");
        const TopoDS_Shape base = ProfileShape(profile);
        const bool solidTarget = HasSolid(upTo->Shape());
        BRep_Builder builder;
        TopoDS_Compound kept;
        builder.MakeCompound(kept);
        int32_t keptCount = 0;
        TopoDS_Shape single;
        for (int32_t i = 1; i <= pieces.Extent(); ++i) {
            // Only pieces that touch the profile count. A sweep from z = 0 to 10 through a block
            // from 4 to 6 falls into 0 to 4, 4 to 6 and 6 to 10, and only the first is kept.
            BRepExtrema_DistShapeShape distance(pieces(i), base);
            if (!distance.IsDone() || distance.Value() > kTouchTol)
                continue;
            // When the profile starts on the surface of the target, or inside it, a piece within
            // the target can touch the profile too. Its centre of mass tells it apart from the
            // piece outside.
            if (solidTarget) {
                GProp_GProps props;
                BRepGProp::VolumeProperties(pieces(i), props);
                BRepClass3d_SolidClassifier inside(upTo->Shape(), props.CentreOfMass(), kTouchTol);
                if (inside.State() == TopAbs_IN)
                    continue;
            }
            builder.Add(kept, pieces(i));
            single = pieces(i);
            ++keptCount;
        }
        if (keptCount == 0)
            return KernelResult::Failure(KERR_NOT_DONE, "the extrusion does not reach the body");
        Handle(BRepTools_History) history = splitter.History();
        // A lone piece goes in as a plain solid; the compound is used only for several. Until this
        // line swept is unchanged, so a failure before it leaves the sweep whole.
        ReplaceShapeKeepingIds(*swept, keptCount == 1 ? single : TopoDS_Shape(kept),
                               history.get());
        return KernelResult::Success();
    });
}

KernelResult KernelSweepUpToBody(const BodyData* profile, const Pt3D& vector, double draft,
                                 const BodyData* upTo, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (profile == nullptr || upTo == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    if (!KernelUsablePoint(vector) || !KernelUsableSize(vector.Length()) ||
        !std::isfinite(draft) || std::fabs(draft) >= 0.5 * kPi)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "extrusion vector");
    double reach = 0.0;
    KernelResult r = KernelGuard("KernelSweepUpToBody", KERR_MAKE_SHAPE, [&]() {
        Bnd_Box box;
        BRepBndLib::Add(profile->Shape(), box);
        BRepBndLib::Add(upTo->Shape(), box);
        // Same rule as for a single face: twice the diagonal around profile and target plus the
        // vector's length, which is more than the distance between any two points of them.
        reach = 2.0 * std::sqrt(box.SquareExtent()) + vector.Length();
        return KernelResult::Success();
    });
    if (!r.ok())
        return r;
    BodyData* swept = nullptr;
    r = SweepInto(profile, gp_Vec(ToDir(vector)) * reach, draft, &swept);
    if (!r.ok())
        return r;
    BodyHolder held(swept);
    r = KernelSplitSweepByBody(swept, profile, upTo);
    if (!r.ok())
        return r;
    KernelFixInsideOut(swept);
    *out = held.Release();
    return r;
}
