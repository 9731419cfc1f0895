// Extrusions (prism, draft on its side faces, up to a face), add-ons and cutouts, and
// revolutions. Ids of the profile and the blank travel through every algorithm's history.
#include "kernel/body_sweep.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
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
#include <vector>

#include "kernel/body_boolean.h"
#include "kernel/body_heal.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "kernel/kernel_wires.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "math/plane_geometry.h"
#include "curves/curve_plane.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// Builds solids by sweeping a planar profile along a vector or turning it about an axis, then
// stores the result on a solid or combines it with a copy of a blank. The adapter functions read
// options and dimensions from the solid, turn the profile into a covered face or a copied one, and
// hand it to the Kernel functions, which work only on bodies. Each intermediate body sits in a
// BodyHolder, so an early return frees it, and Release is called where ownership moves on. Sweeps
// share SweepInto, and their results pass through KernelFixInsideOut before a caller sees them. In
// the add-on and the cutout, PrepareProfileFeature must run first, because it may rewrite the
// option and the direction dimensions that later steps read.
struct BodyHolder {
    BodyData* body = nullptr;
    BodyHolder() = default;
    explicit BodyHolder(BodyData* b) : body(b) {}
    // Copying is deleted below because two holders of one pointer would free the body twice here.
    ~BodyHolder() { GEI_DeleteAcisEntity(body); }
    BodyHolder(const BodyHolder&) = delete;
    BodyHolder& operator=(const BodyHolder&) = delete;
    // Clears the holder before handing the pointer out, so the destructor no longer frees the
    // body. The caller owns it from then on.
    BodyData* Release() {
        BodyData* b = body;
        body = nullptr;
        return b;
    }
};

// The shape a profile sweeps: its one face alone (a solid comes out), else the whole shape.
TopoDS_Shape ProfileShape(const BodyData* profile) {
    // Sweeping a face gives a solid, while sweeping a shell that wraps the same face would not
    // give a plain one. Callers must use this same shape as the history argument, since the
    // history is looked up by its sub-shapes.
    if (profile->Faces().Extent() == 1)
        return profile->Faces()(1);
    return profile->Shape();
}

// The volume is signed: a closed solid whose faces point inward measures negative, which is what
// KernelFixInsideOut looks for.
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
    // The place in the vertex map is 1-based. A profile without vertices yields the origin.
    if (profile->Vertices().Extent() > 0)
        return BRep_Tool::Pnt(TopoDS::Vertex(profile->Vertices()(1)));
    return gp_Pnt();
}

// Sweeps the profile into body along the vector with the draft (radians; positive inward)
// on the side faces. The body takes the result with the profile's ids.
KernelResult SweepInto(const BodyData* profile, const gp_Vec& vector, double draft,
                       BodyData** out) {
    // Works in two stages: a straight prism that takes the profile's ids, then, for a non-zero
    // draft, a replacement of its shape that carries those ids over. out is written only at the
    // very end, so a failure at any stage leaves it untouched.
    return KernelGuard("KernelExtrudeFace", KERR_MAKE_SHAPE, [&]() {
        if (vector.Magnitude() < 1e-9)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "extrusion length");
        const TopoDS_Shape base = ProfileShape(profile);
        // The base is swept without being copied, so its own edges can be used as keys for
        // Generated below. The last flag asks for canonical surfaces, such as planes and
        // cylinders, which the draft algorithm can work on.
        BRepPrimAPI_MakePrism prism(base, vector, Standard_False, Standard_True);
        if (!prism.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "extrusion");
        TopTools_ListOfShape args;
        args.Append(base);
        BRepTools_History prismHistory(args, prism);
        BodyData* body = NewBodyData(prism.Shape());
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        // From here each failing return in the draft stage frees the half-built body.
        BodyHolder held(body);
        // Ids must be on the body before the draft, because the draft history starts from the
        // prism's shapes and not from the profile's.
        PropagateIds({profile}, &prismHistory, *body);
        if (draft != 0.0) {
            const gp_Dir dir(vector);
            // The neutral plane passes through the profile and stays fixed while the sides tilt
            // about it, so the profile keeps its size. With a draft of 5 degrees and a length of
            // 10, the far edge of a side moves by 10 * tan(5°), about 0.87.
            const gp_Pln neutral(ProfilePoint(profile), dir);
            BRepOffsetAPI_DraftAngle drafter(prism.Shape());
            // Only the faces generated by profile edges are side faces. The two end caps come from
            // the profile face itself and so are not drafted.
            for (TopExp_Explorer e(base, TopAbs_EDGE); e.More(); e.Next()) {
                const TopTools_ListOfShape& sides = prism.Generated(e.Current());
                for (TopTools_ListOfShape::Iterator it(sides); it.More(); it.Next()) {
                    if (it.Value().ShapeType() != TopAbs_FACE)
                        continue;
                    drafter.Add(TopoDS::Face(it.Value()), dir, draft, neutral);
                    // AddDone must be asked after each Add: once a face has been refused the
                    // drafter cannot go on to Build.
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
                    // Only real replacements are recorded. A sub-shape that the draft left alone
                    // comes back as itself and needs no entry.
                    if (!modified.IsNull() && !modified.IsSame(subs(i)))
                        draftHistory.AddModified(subs(i), modified);
                }
            }
            // Swaps the shape inside the same body object, so the pointer in held stays valid.
            ReplaceShapeKeepingIds(*body, drafter.Shape(), &draftHistory);
        }
        *out = held.Release();
        return KernelResult::Success();
    });
}

// A face on the whole (bounded to size) surface of a face, for a half-space.
TopoDS_Face SurfaceFace(const TopoDS_Face& face, double size) {
    // The trimmed face may be smaller than the sweep's cross-section, so the cut needs its surface
    // extended well past the face's borders.
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (auto plane = Handle(Geom_Plane)::DownCast(surface)) {
        // The plane centred on the face, so that the square covers everything in reach.
        BRepAdaptor_Surface adaptor(face);
        gp_Pln pln = adaptor.Plane();
        return BRepBuilderAPI_MakeFace(pln, -size, size, -size, size).Face();
    }
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    // Infinite or very long parameter ranges are cut to [-size, size], while shorter ones stay as
    // they are. With size 401, a cylinder's angle range 0 to 6.28 is kept and its endless height
    // becomes -401 to 401.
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
    // Measures the signed volume and reverses the body when it is negative or practically zero. A
    // 10 x 10 x 10 cube turned inside out measures -1000, is reversed and gives 1. A return of 0
    // covers a null body, nothing to do and a failed reversal alike.
    if (body == nullptr)
        return 0;
    bool reverse = false;
    KernelTry("KernelFixInsideOut", [&]() {
        // The solid test comes first because the volume of an open sheet has no meaning as a sign
        // of orientation. If the measurement does not finish, reverse keeps its false and the body
        // is left alone.
        reverse = HasSolid(body->Shape()) && VolumeOf(body->Shape()) < 1e-14;
    });
    if (!reverse)
        return 0;
    return KernelReverseBody(body).ok() ? 1 : 0;
}

KernelResult KernelExtrudeFace(const BodyData* face, const Pt3D& vector, double draft,
                               BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    // A wire profile has no faces and is refused here; it has to be covered first.
    if (face == nullptr || face->Faces().IsEmpty())
        return KernelResult::Failure(KERR_NO_FACES);
    // At a right angle the sides would lie in the profile's plane, so the limits themselves are
    // excluded. The finite test is needed too, since a NaN would pass the comparison.
    if (!std::isfinite(draft) || std::fabs(draft) >= 0.5 * kPi)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "draft angle");
    // Only an exact zero length stops here. A length such as 1e-10 passes and is turned down by
    // the 1e-9 limit in SweepInto.
    if (!KernelUsablePoint(vector) || vector.Length() == 0.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "extrusion vector");
    const KernelResult r = SweepInto(face, ToVec(vector), draft, out);
    if (r.ok())
        KernelFixInsideOut(*out);
    return r;
}

KernelResult KernelExtrudeToFace(const BodyData* face, const Pt3D& vector, double draft,
                                 const BodyData* target, int32_t targetFace, BodyData** out) {
    // Sweeps too far on purpose, then cuts away whatever lies beyond the target's surface. The
    // vector gives the direction; its length only adds to the reach and does not set the depth of
    // the result. The target is read and not changed.
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (face == nullptr || face->Faces().IsEmpty() || target == nullptr)
        return KernelResult::Failure(KERR_NO_FACES);
    // The face number is 1-based, so 0 is out of range like any number above the face count.
    if (targetFace < 1 || targetFace > target->Faces().Extent())
        return KernelResult::Failure(KERR_NOT_FOUND, "face to extrude up to");
    if (!std::isfinite(draft) || std::fabs(draft) >= 0.5 * kPi || !KernelUsablePoint(vector) ||
        vector.Length() == 0.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    // Sweep far enough to pass the surface wherever it meets the sweep.
    double reach = 0.0;
    KernelResult r = KernelGuard("KernelExtrudeToFace", KERR_MAKE_SHAPE, [&]() {
        Bnd_Box box;
        BRepBndLib::Add(face->Shape(), box);
        BRepBndLib::Add(target->Faces()(targetFace), box);
        // The box holds both the profile and the target face, so its diagonal bounds the distance
        // between them. For a diagonal of 50 and a vector of length 100 the reach is 2 * 50 + 100
        // = 200.
        reach = 2.0 * std::sqrt(box.SquareExtent()) + vector.Length();
        return KernelResult::Success();
    });
    if (!r.ok())
        return r;
    // The direction is made a unit vector first, so the sweep is exactly reach long.
    const gp_Vec longVector = gp_Vec(ToDir(vector)) * reach;
    BodyData* swept = nullptr;
    r = SweepInto(face, longVector, draft, &swept);
    if (!r.ok())
        return r;
    BodyHolder held(swept);
    r = KernelGuard("KernelExtrudeToFace", KERR_BOOLEAN, [&]() {
        const TopoDS_Face upTo = TopoDS::Face(target->Faces()(targetFace));
        // The bounding face is made larger than the sweep itself: a reach of 200 gives a size of
        // 401 to each side.
        const TopoDS_Face whole = SurfaceFace(upTo, 2.0 * reach + 1.0);
        // The far end of the long sweep lies beyond the surface: that side goes.
        const gp_Pnt far = ProfilePoint(face).Translated(longVector);
        // The reference point picks which side of the surface is filled, and the half-space is the
        // part that gets removed. A point on the profile's side would keep the wrong piece.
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
        // A cut can succeed and still leave nothing, for instance when the surface lies behind the
        // profile and the whole sweep is on the removed side.
        if (!HasSolid(cut.Shape()))
            return KernelResult::Failure(KERR_NOT_DONE, "the extrusion does not reach the face");
        Handle(BRepTools_History) history = cut.History();
        // The cut's history is keyed by the shapes of the sweep, so it must be applied while swept
        // still holds the shape that was passed to the cut.
        ReplaceShapeKeepingIds(*swept, cut.Shape(), history.get());
        return KernelResult::Success();
    });
    if (!r.ok())
        return r;
    KernelFixInsideOut(swept);
    *out = held.Release();
    return r;
}

KernelResult KernelRevolve(const BodyData* profile, const Pt3D& axisPoint, const Pt3D& axisDir,
                           double angle, double draft, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    // Edges are tested and not faces, because a bare wire is a valid profile here and turns into a
    // sheet.
    if (profile == nullptr || profile->Edges().IsEmpty())
        return KernelResult::Failure(KERR_NO_BODY);
    if (draft != 0.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a drafted revolution is unavailable");
    if (!std::isfinite(angle) || angle == 0.0 || !KernelUsablePoint(axisPoint) ||
        !KernelUsablePoint(axisDir) || axisDir.Length() == 0.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "revolution axis or angle");
    KernelResult r = KernelGuard("KernelRevolve", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Shape base = ProfileShape(profile);
        const gp_Ax1 axis(ToPnt(axisPoint), ToDir(axisDir));
        // The sign no longer matters once the turn is complete: -7 radians is treated as a full
        // turn, just as 7 is, while -3 keeps its sign and turns backwards.
        const bool full = std::fabs(angle) >= 2.0 * kPi;
        BRepPrimAPI_MakeRevol revol = full ? BRepPrimAPI_MakeRevol(base, axis, Standard_False)
                                           : BRepPrimAPI_MakeRevol(base, axis, angle, Standard_False);
        if (!revol.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "revolution");
        TopTools_ListOfShape args;
        args.Append(base);
        // Built on the same base shape that was revolved, so that the profile's edges and faces
        // can be followed to what they generated.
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

// ---- the adapter's functions ---------------------------------------------------------------

namespace {

Pt3D UnitNormalOf(EntData* profile) {
    Pt3D n(0.0, 0.0, 1.0);
    // A profile with no normal of its own, or with one of zero length, falls back to +Z, so
    // callers can rely on a usable direction.
    if (!GetEntityNormal(profile, &n) || n.Normalize() == 0)
        n.Set(0.0, 0.0, 1.0);
    return n;
}

// The covered face of a profile's wire, oriented to the direction; 0 when either fails.
int16_t CoverProfile(EntData* profile, const Pt3D& direction, SolidClass* solid, bool shift,
                     BodyData** face) {
    *face = nullptr;
    BodyData* wire = nullptr;
    if (!GEI_EntityToWire(profile, &wire) || wire == nullptr)
        return 0;
    // The wire is only an intermediate and is freed on return; the cover in face belongs to the
    // caller.
    BodyHolder held(wire);
    // The move has to come before the covering, so that the cover is built at the shifted place.
    if (shift)
        GEI_ShiftProfileBack(wire, direction, solid);
    return GEI_CoverPlanarProfile(wire, direction, face);
}

// The 1-based place of the profile face of a body profile; 0 for none.
int32_t ProfileFaceIndex(SolidClass* solid, EntData* profile, BodyData* copy) {
    const int32_t faces = KernelCount(copy, KernelKind::Face);
    if (faces == 0)
        return 0;
    // A face id on the feature takes priority, and an id that is not found gives 0 and does not
    // fall through to the choices below.
    if (const int32_t id = FeatureFaceId(solid); id > 0) {
        const KernelRef f = GEI_FindFace(copy, id, 0);
        return f.IsNull() ? 0 : f.index;
    }
    auto* surface = dynamic_cast<ASurfClass*>(profile);
    if (surface != nullptr && faces > 1 && surface->FaceIndex > 0)
        return surface->FaceIndex < faces ? surface->FaceIndex + 1 : 0;
    return 1;
}

// Callers do not free the body after this call; one that keeps it in a holder must Release it
// first.
void Store(SolidClass* solid, BodyData* body) {
    GEI_SetEntity(solid, body, 0);
}

}  // namespace

int16_t GEI_SweepFeature(EntData* profile, EntData* target, SolidClass* solid) {
    if (profile == nullptr || solid == nullptr)
        return 0;
    if (FeatureOption(solid, 1) == 1) {
        // Sweeping up to a body is not available yet.
        GEI_ReportError(KernelResult::Failure(KERR_NOT_DONE, "sweep up to a body is unavailable"),
                        solid, nullptr);
        return 0;
    }
    // Profiles that already have faces take the body route, which picks one of them. Other
    // profiles are treated as curves to be covered, and that route has no use for target.
    if (profile->IsType(QEN_SOLID) || profile->IsType(QEN_ASURFACE))
        return GEI_ExtrudeBodyProfile(solid, profile, target);
    return GEI_ExtrudeCurveProfile(solid, profile);
}

int16_t GEI_ExtrudeCurveProfile(SolidClass* solid, EntData* profile) {
    if (solid == nullptr || profile == nullptr)
        return 0;
    Pt3D n = UnitNormalOf(profile);
    // The flip happens before covering, so the cover's orientation and the sweep vector agree.
    if (FeatureOption(solid, 2) == 2)
        n.Negate();
    BodyData* face = nullptr;
    if (!CoverProfile(profile, n, solid, false, &face))
        return 0;
    BodyHolder held(face);
    // Dimension 1 is the length and dimension 2 the draft in degrees.
    const Pt3D v = Pt3DScaleToLength(&n, FeatureDimension(solid, 1));
    BodyData* body = nullptr;
    const KernelResult r =
        KernelExtrudeFace(face, v, KernelRadians(FeatureDimension(solid, 2)), &body);
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    Store(solid, body);
    return 1;
}

KernelResult GEI_SweepFaceAlongVector(SolidClass* solid, BodyData* face, EntData* target,
                                      const Pt3D& vector, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const double d = KernelRadians(FeatureDimension(solid, 2));
    const double upTo = FeatureDimension(solid, 3);
    // Dimension 3 doubles as a face id: a value above 0 switches from a fixed length to a sweep up
    // to that face, with the fraction dropped, so 12.0 looks for id 12.
    if (upTo > 0.0) {
        BodyData* copy = nullptr;
        if (!GEI_CopyBody(target, &copy))
            return KernelResult::Failure(KERR_NO_BODY, "no body to extrude up to");
        BodyHolder held(copy);
        // The index found is a place in the copy's own face order, so the same copy must be given
        // to the sweep below.
        const KernelRef f = GEI_FindFace(copy, static_cast<int32_t>(upTo), 0);
        if (f.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "face to extrude up to");
        return KernelExtrudeToFace(face, vector, d, copy, f.index, out);
    }
    return KernelExtrudeFace(face, vector, d, out);
}

int16_t GEI_ExtrudeBodyProfile(SolidClass* solid, EntData* profile, EntData* target) {
    if (solid == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(profile, &copy))
        return 0;
    BodyHolder held(copy);
    // The index refers to the copy, not to the profile's own body, and 0 ends the feature without
    // a report.
    const int32_t index = ProfileFaceIndex(solid, profile, copy);
    if (index == 0)
        return 0;
    BodyData* face = nullptr;
    if (!KernelSheetFromFace(copy, index, &face).ok())
        return 0;
    BodyHolder heldFace(face);
    // Unlike the curve route, the direction comes from dimensions 5 to 7 and not from the
    // profile's normal.
    const Pt3D direction(FeatureDimension(solid, 5), FeatureDimension(solid, 6),
                         FeatureDimension(solid, 7));
    const Pt3D v = Pt3DScaleToLength(&direction, FeatureDimension(solid, 1));
    BodyData* body = nullptr;
    const KernelResult r = GEI_SweepFaceAlongVector(solid, face, target, v, &body);
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    Store(solid, body);
    return 1;
}

int16_t GEI_RevolveProfile(EntData* profile, const double axisDir[3], const double axisPoint[3],
                           SolidClass* solid) {
    if (profile == nullptr || solid == nullptr || axisDir == nullptr || axisPoint == nullptr)
        return 0;
    // The normal only orients the cover. The axis comes entirely from the arguments.
    const Pt3D n = UnitNormalOf(profile);
    BodyData* face = nullptr;
    if (!CoverProfile(profile, n, solid, false, &face)) {
        GEI_ReportError(KernelResult::Failure(KERR_MAKE_SHAPE, "profile"), solid, nullptr);
        return 0;
    }
    BodyHolder heldFace(face);
    BodyData* copy = nullptr;
    const bool hasBody = GEI_GetEntity(profile) != nullptr && GEI_CopyBody(profile, &copy);
    BodyHolder heldCopy(copy);
    auto* surface = dynamic_cast<ASurfClass*>(profile);
    // For a surface with several faces, a FaceIndex above 0 names one particular face, which
    // replaces the cover made above. FaceIndex 0 keeps the cover.
    if (hasBody && KernelCount(copy, KernelKind::Face) > 1 && FeatureOption(solid, 1) == 0 &&
        surface != nullptr && surface->FaceIndex > 0) {
        // Release empties the holder before the delete; otherwise the destructor would free the
        // same cover again.
        GEI_DeleteAcisEntity(heldFace.Release());
        face = nullptr;
        if (surface->FaceIndex < KernelCount(copy, KernelKind::Face) &&
            KernelSheetFromFace(copy, surface->FaceIndex + 1, &face).ok())
            heldFace.body = face;
        else
            face = nullptr;
    }
    if (face == nullptr)
        return 0;
    const Pt3D point(axisPoint[0], axisPoint[1], axisPoint[2]);
    const Pt3D dir(axisDir[0], axisDir[1], axisDir[2]);
    const double angle = KernelRadians(FeatureDimension(solid, 1));
    const double draft = KernelRadians(FeatureDimension(solid, 2));
    KernelResult r = KernelResult::Failure(KERR_NOT_DONE);
    BodyData* body = nullptr;
    // Option 1 at 0 tries the single face first and falls back to the whole body. Any other value
    // goes straight to the whole body, and without one the initial KERR_NOT_DONE is what gets
    // reported.
    if (FeatureOption(solid, 1) == 0) {
        r = KernelRevolve(face, point, dir, angle, draft, &body);
        if (r.ok()) {
            Store(solid, body);
            return 1;
        }
    }
    if (hasBody) {
        // The whole profile body turned about the axis.
        r = KernelRevolve(copy, point, dir, angle, draft, &body);
        if (r.ok()) {
            Store(solid, body);
            return 1;
        }
    }
    GEI_ReportError(r, solid, nullptr);
    return 0;
}

int16_t GEI_ShiftProfileBack(BodyData* wire, const Pt3D& direction, SolidClass* solid) {
    // For direction (0, 0, 1) and a dimension 1 of 10 the wire moves by (0, 0, -10). The result is
    // 1 even when there is no wire or the move fails.
    Pt3D back = Pt3DScaleToLength(&direction, FeatureDimension(solid, 1));
    back.Negate();
    if (wire != nullptr)
        (void)KernelTranslateBody(wire, back);
    return 1;
}

namespace {

// The shared first steps of the add-on and the cutout: the blank's copy, the direction (and
// the option and dimensions it rewrites) and the covered profile. 0 when any fails.
int16_t PrepareProfileFeature(EntData* blank, EntData* profile, SolidClass* solid,
                              BodyHolder& result, BodyHolder& face, Pt3D* direction) {
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(blank, &copy))
        return 0;
    // Handed to the caller's holder at once, so the copy is freed even if a later step here fails.
    result.body = copy;
    const int16_t option = FeatureOption(solid, 1);
    // Options 1 to 3 ask for the direction to be taken from the profile. It is stored in
    // dimensions 5 to 7 and the option becomes 0 or 4, so the next run reads the stored direction.
    // Option 2 with normal (0, 0, 1) stores (0, 0, -1) and leaves option 0.
    if (option >= 1 && option <= 3) {
        *direction = UnitNormalOf(profile);
        if (option == 2)
            direction->Negate();
        SetFeatureDimension(solid, 5, direction->x);
        SetFeatureDimension(solid, 6, direction->y);
        SetFeatureDimension(solid, 7, direction->z);
        SetFeatureOption(solid, 1, option == 3 ? 4 : 0);
    } else {
        direction->Set(FeatureDimension(solid, 5), FeatureDimension(solid, 6),
                       FeatureDimension(solid, 7));
    }
    // Reads the option again after the rewrite, so an incoming option 3 counts as 4 here. A
    // feature with a face id is not shifted.
    const bool shift = FeatureFaceId(solid) <= 0 && FeatureOption(solid, 1) == 4;
    BodyData* f = nullptr;
    if (!CoverProfile(profile, *direction, solid, shift, &f))
        return 0;
    face.body = f;
    return 1;
}

}  // namespace

int16_t GEI_ExtrudeProfile(EntData* blank, EntData* profile, SolidClass* solid) {
    if (solid == nullptr || profile == nullptr)
        return 0;
    BodyHolder result, face;
    Pt3D direction;
    if (!PrepareProfileFeature(blank, profile, solid, result, face, &direction))
        return 0;
    if (KernelCount(face.body, KernelKind::Edge) == 0)
        return 0;
    const double d = KernelRadians(FeatureDimension(solid, 2));
    const Pt3D v = Pt3DScaleToLength(&direction, FeatureDimension(solid, 1));
    BodyData* tool = nullptr;
    KernelResult r;
    bool checkAfter = false;
    if (const int32_t faceId = FeatureFaceId(solid); faceId > 0) {
        // The face is looked up in the blank's copy, the same body that is then used as the
        // target.
        const KernelRef upTo = GEI_FindFace(result.body, faceId, 0);
        if (upTo.IsNull())
            return 0;
        // The length 100 only lengthens the reach of the sweep; the target face decides the depth,
        // and dimension 1 plays no part.
        r = KernelExtrudeToFace(face.body, Pt3DScaleToLength(&direction, 100.0), d, result.body,
                                upTo.index, &tool);
    } else if (FeatureOption(solid, 1) == 4) {
        // The add-on runs from the profile's own plane: the shifted cover is rebuilt unshifted.
        SetFeatureOption(solid, 1, 0);
        BodyData* unshifted = nullptr;
        const int16_t covered = CoverProfile(profile, direction, solid, false, &unshifted);
        SetFeatureOption(solid, 1, 4);
        if (!covered)
            return 0;
        GEI_DeleteAcisEntity(face.body);
        face.body = unshifted;
        r = KernelExtrudeFace(face.body, v, d, &tool);
        checkAfter = true;
    } else {
        r = KernelExtrudeFace(face.body, v, d, &tool);
    }
    BodyHolder heldTool(tool);
    if (r.ok()) {
        // When the solid already holds a body, the tool's id attributes are dropped before the
        // tool joins the blank's copy.
        if (GEI_GetEntity(solid) != nullptr)
            GEI_RemoveIdAttribs(tool);
        // Operation 0 unites, and the result replaces the content of result.body. The tool stays
        // with heldTool and is freed on return.
        r = KernelBooleanInto(0, result.body, tool, 0.0);
    }
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    // Only the option 4 route checks the united body. If healing gives nothing, the unhealed union
    // is kept and stored.
    if (checkAfter && !GEI_CheckEntity(result.body)) {
        BodyData* healed = nullptr;
        if (GEI_HealBody(result.body, &healed)) {
            GEI_DeleteAcisEntity(result.body);
            result.body = healed;
        }
    }
    Store(solid, result.Release());
    return 1;
}

int16_t GEI_ExtrudeCut(EntData* blank, EntData* profile, SolidClass* solid) {
    if (solid == nullptr || profile == nullptr)
        return 0;
    BodyHolder result, face;
    Pt3D direction;
    if (!PrepareProfileFeature(blank, profile, solid, result, face, &direction))
        return 0;
    const double d = KernelRadians(FeatureDimension(solid, 2));
    const Pt3D v = Pt3DScaleToLength(&direction, FeatureDimension(solid, 1));
    BodyData* tool = nullptr;
    // With option 4 the cover was moved back, so the tool ends in the profile's plane.
    KernelResult r = KernelExtrudeFace(face.body, v, d, &tool);
    BodyHolder heldTool(tool);
    if (r.ok()) {
        if (GEI_GetEntity(solid) != nullptr)
            GEI_RemoveIdAttribs(tool);
        // Operation 1 subtracts the tool from the blank's copy. The blank itself is not touched,
        // since PrepareProfileFeature copied it.
        r = KernelBooleanInto(1, result.body, tool, 0.0);
    }
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    Store(solid, result.Release());
    return 1;
}
