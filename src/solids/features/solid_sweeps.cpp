// The extrusion, add-on, cutout and revolution features of solids: profiles covered into faces,
// swept through the kernel (kernel/ops/body_sweep.h), united with or subtracted from a copy of the
// blank, and stored in the solid with their failures reported against it.
#include "solids/features/solid_sweeps.h"

#include "curves/curve_plane.h"

#include <cmath>

#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "math/plane_geometry.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// Profiles become bodies in one pattern: the profile is covered or copied, swept by the kernel,
// and the outcome handed to the solid. Add-ons and cutouts first copy the blank, so the boolean
// works on the copy and the blank stays as it was. Settings come from the solid's numbered options
// and dimensions; the preparation shared by add-on and cutout rewrites some of them, and later
// steps read them back. Holders own the bodies in between, and a body reaches the solid only once
// its sweep, and its boolean where there is one, has succeeded, so a failed run stores nothing.
Pt3D UnitNormalOf(EntData* profile) {
    Pt3D n(0.0, 0.0, 1.0);
    // A failed query and a normal of zero length both end at +Z, so callers can scale or negate
    // the result without testing it.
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
    BodyHolder held(wire);
    // The wire has to move before it is covered, since the face is built where the wire lies at
    // that moment.
    if (shift)
        GEI_ShiftProfileBack(wire, direction, solid);
    return GEI_CoverPlanarProfile(wire, direction, face);
}

// The 1-based place of the profile face of a body profile; 0 for none.
int32_t ProfileFaceIndex(SolidClass* solid, EntData* profile, BodyData* copy) {
    const int32_t faces = KernelCount(copy, KernelKind::Face);
    if (faces == 0)
        return 0;
    // A stored face id takes precedence over the surface's own index. When no face of the copy
    // carries it the answer is 0, not the first face, so the wrong face is never swept in its
    // place.
    if (const int32_t id = FeatureFaceId(solid); id > 0) {
        const KernelRef f = GEI_FindFace(copy, id, 0);
        return f.IsNull() ? 0 : f.index;
    }
    auto* surface = dynamic_cast<ASurfClass*>(profile);
    // FaceIndex counts from 0 and the kernel from 1: with 5 faces, FaceIndex 2 gives 3, while
    // FaceIndex 5 is out of range and gives 0. FaceIndex 0 and single-face bodies fall through to
    // face 1.
    if (surface != nullptr && faces > 1 && surface->FaceIndex > 0)
        return surface->FaceIndex < faces ? surface->FaceIndex + 1 : 0;
    return 1;
}

// The body belongs to the solid from here on, so callers pass one that no holder still owns.
void Store(SolidClass* solid, BodyData* body) {
    GEI_SetEntity(solid, body, 0);
}

}  // namespace

int16_t GEI_SweepFeature(EntData* profile, EntData* target, SolidClass* solid) {
    if (profile == nullptr || solid == nullptr)
        return 0;
    // Tested before the kind of profile: the step finds its profile through the solid's links, so
    // the entity passed in only has to be non-null here.
    if (FeatureOption(solid, 1) == 1)
        return GEI_SweepToBody(solid, nullptr) ? 1 : 0;
    if (profile->IsType(QEN_SOLID) || profile->IsType(QEN_ASURFACE))
        return GEI_ExtrudeBodyProfile(solid, profile, target);
    return GEI_ExtrudeCurveProfile(solid, profile);
}

// Covers the curve's wire facing the sweep direction and extrudes that face by dimension 1, with
// dimension 2 as the draft in degrees. A profile that cannot be covered returns 0 without a
// report; a kernel failure is reported.
int16_t GEI_ExtrudeCurveProfile(SolidClass* solid, EntData* profile) {
    if (solid == nullptr || profile == nullptr)
        return 0;
    Pt3D n = UnitNormalOf(profile);
    // Reversed before covering, so that the face and the sweep vector agree: with normal (0,0,1),
    // option 2 at 2 and a distance of 10, the face looks down and the vector is (0,0,-10).
    if (FeatureOption(solid, 2) == 2)
        n.Negate();
    BodyData* face = nullptr;
    if (!CoverProfile(profile, n, solid, false, &face))
        return 0;
    BodyHolder held(face);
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
    // Dimension 3 carries a face id in a double: above 0 it names the face of the target where the
    // sweep ends, otherwise the vector's length decides.
    const double upTo = FeatureDimension(solid, 3);
    if (upTo > 0.0) {
        BodyData* copy = nullptr;
        if (!GEI_CopyBody(target, &copy))
            return KernelResult::Failure(KERR_NO_BODY, "no body to extrude up to");
        // The kernel is given this copy together with the face's index in it, so the copy has to
        // live until the extrusion returns.
        BodyHolder held(copy);
        const KernelRef f = GEI_FindFace(copy, static_cast<int32_t>(upTo), 0);
        if (f.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "face to extrude up to");
        return KernelExtrudeToFace(face, vector, d, copy, f.index, out);
    }
    return KernelExtrudeFace(face, vector, d, out);
}

// Sweeps one face of a solid or surface. The face is cut out of a copy as a sheet, so the profile
// entity is left alone. Failures before the sweep return 0 silently; failures of the sweep are
// reported.
int16_t GEI_ExtrudeBodyProfile(SolidClass* solid, EntData* profile, EntData* target) {
    if (solid == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(profile, &copy))
        return 0;
    BodyHolder held(copy);
    const int32_t index = ProfileFaceIndex(solid, profile, copy);
    if (index == 0)
        return 0;
    BodyData* face = nullptr;
    if (!KernelSheetFromFace(copy, index, &face).ok())
        return 0;
    BodyHolder heldFace(face);
    // The way comes from dimensions 5 to 7, not from the face's normal, and only its direction
    // counts: (0,3,4) with a distance of 10 gives the vector (0,6,8).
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

// Tries up to two sweeps: the profile's face when option 1 is 0, then the whole profile body when
// there is one. The first success is stored.
int16_t GEI_RevolveProfile(EntData* profile, const double axisDir[3], const double axisPoint[3],
                           SolidClass* solid) {
    if (profile == nullptr || solid == nullptr || axisDir == nullptr || axisPoint == nullptr)
        return 0;
    const Pt3D n = UnitNormalOf(profile);
    BodyData* face = nullptr;
    // The cover is required even where a face of the profile's body replaces it below, so a
    // profile that cannot be covered ends here.
    if (!CoverProfile(profile, n, solid, false, &face)) {
        GEI_ReportError(KernelResult::Failure(KERR_MAKE_SHAPE, "profile"), solid, nullptr);
        return 0;
    }
    BodyHolder heldFace(face);
    BodyData* copy = nullptr;
    const bool hasBody = GEI_GetEntity(profile) != nullptr && GEI_CopyBody(profile, &copy);
    BodyHolder heldCopy(copy);
    auto* surface = dynamic_cast<ASurfClass*>(profile);
    // For a surface that names one face of a body with several, that face is revolved instead of
    // the cover. FaceIndex 0 does not count as naming one.
    if (hasBody && KernelCount(copy, KernelKind::Face) > 1 && FeatureOption(solid, 1) == 0 &&
        surface != nullptr && surface->FaceIndex > 0) {
        // Release empties the holder before the cover is deleted; otherwise the holder would
        // delete it a second time when the function returns.
        GEI_DeleteAcisEntity(heldFace.Release());
        face = nullptr;
        // The index is 0-based: FaceIndex 3 of 4 faces takes kernel face 4, while 4 of 4 leaves no
        // face and the revolution ends with 0.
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
    // This value is what gets reported when neither attempt runs, which happens when option 1 is
    // not 0 and the profile has no body.
    KernelResult r = KernelResult::Failure(KERR_NOT_DONE);
    BodyData* body = nullptr;
    if (FeatureOption(solid, 1) == 0) {
        r = KernelRevolve(face, point, dir, angle, draft, &body);
        if (r.ok()) {
            Store(solid, body);
            return 1;
        }
    }
    // Reached directly when option 1 is not 0, or after the face's revolution failed. The second
    // outcome overwrites the first, so the report below tells of the last attempt.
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
    // With direction (0,0,1) and dimension 1 at 10 the wire moves by (0,0,-10), so a sweep of 10
    // along the direction ends where the wire used to lie.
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
    // Handed to the caller's holder at once, so the copy is freed even when a later step fails.
    result.body = copy;
    const int16_t option = FeatureOption(solid, 1);
    // Options 1 to 3 ask for the direction to be taken from the profile's normal. The answer is
    // written to dimensions 5 to 7 and the option becomes 0 or 4, so the next run uses the stored
    // direction. Option 2 with normal (0,0,1) stores (0,0,-1) and leaves 0; option 3 stores
    // (0,0,1) and leaves 4.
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
    // The option is read again because it may just have been rewritten: a request of 3 already
    // counts as 4 in this run. A stored face id switches the shift off.
    const bool shift = FeatureFaceId(solid) <= 0 && FeatureOption(solid, 1) == 4;
    BodyData* f = nullptr;
    if (!CoverProfile(profile, *direction, solid, shift, &f))
        return 0;
    face.body = f;
    return 1;
}

}  // namespace

// Builds a tool from the covered profile and unites it with the copy of the blank. The tool ends
// at a face of the blank when a face id is stored, else after dimension 1.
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
    // The face is looked up in the copy that is passed to the kernel, since its index holds for
    // that body only. The vector gives the way with a fixed length, and dimension 1 plays no part
    // in this branch.
    if (const int32_t faceId = FeatureFaceId(solid); faceId > 0) {
        const KernelRef upTo = GEI_FindFace(result.body, faceId, 0);
        if (upTo.IsNull())
            return 0;
        r = KernelExtrudeToFace(face.body, Pt3DScaleToLength(&direction, 100.0), d, result.body,
                                upTo.index, &tool);
    } else if (FeatureOption(solid, 1) == 4) {
        // The add-on runs from the profile's own plane: the shifted cover is rebuilt unshifted.
        SetFeatureOption(solid, 1, 0);
        BodyData* unshifted = nullptr;
        const int16_t covered = CoverProfile(profile, direction, solid, false, &unshifted);
        // Restored before the cover's outcome is tested, so a failure leaves the solid with the
        // option it had.
        SetFeatureOption(solid, 1, 4);
        if (!covered)
            return 0;
        // The shifted cover goes only once its replacement exists; until then the holder still
        // owns it and frees it on the early return.
        GEI_DeleteAcisEntity(face.body);
        face.body = unshifted;
        r = KernelExtrudeFace(face.body, v, d, &tool);
        checkAfter = true;
    } else {
        r = KernelExtrudeFace(face.body, v, d, &tool);
    }
    // Held before the outcome is tested, so that whatever the extrusion produced is freed on every
    // path.
    BodyHolder heldTool(tool);
    if (r.ok()) {
        // Ids come off the tool before the union, so that none of them pass into the result when
        // the solid already has a body.
        if (GEI_GetEntity(solid) != nullptr)
            GEI_RemoveIdAttribs(tool);
        // Operation 0 unites and 1, used by the cutout, subtracts. The outcome replaces the
        // contents of the first body, the blank's copy.
        r = KernelBooleanInto(0, result.body, tool, 0.0);
    }
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    // Only the add-on with option 4 is checked. A healed body takes the place of the faulty one;
    // when healing fails the united body is stored as it is.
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
    // With direction (0,0,1), a distance of 10 and a profile at z = 0, option 4 has put the cover
    // at z = -10 and the tool fills -10 to 0. Without the shift it fills 0 to 10.
    const Pt3D v = Pt3DScaleToLength(&direction, FeatureDimension(solid, 1));
    BodyData* tool = nullptr;
    // With option 4 the cover was moved back, so the tool ends in the profile's plane.
    KernelResult r = KernelExtrudeFace(face.body, v, d, &tool);
    BodyHolder heldTool(tool);
    if (r.ok()) {
        if (GEI_GetEntity(solid) != nullptr)
            GEI_RemoveIdAttribs(tool);
        r = KernelBooleanInto(1, result.body, tool, 0.0);
    }
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    Store(solid, result.Release());
    return 1;
}

// ---- the extrusion step -----------------------------------------------------------------------

namespace {

// Option 2 of the extrusion step.
constexpr int16_t kSweepAlongVector = 2;
constexpr int16_t kSweepUpToBody = 3;
// Values other than 2, 3 and 4 sweep once by distance; 4 does so twice, with opposite signs.
constexpr int16_t kSweepBothSides = 4;

// The profile body of the step: a copy of the surface's body, else of the first profile parent,
// without ids. Null when there is none.
BodyData* ProfileCopy(SolidClass* solid, EntData* surface, qenList* parents) {
    BodyData* profile = nullptr;
    // A surface that is given but cannot be copied yields null; the parents are not tried in its
    // place.
    if (surface != nullptr) {
        if (!GEI_CopyBody(surface, &profile))
            profile = nullptr;
    } else {
        profile = GEI_CopyFirstBody(solid, parents);
    }
    if (profile != nullptr)
        GEI_RemoveIdAttribs(profile);
    return profile;
}

}  // namespace

BodyData* GEI_CopyFirstBody(SolidClass* /*solid*/, qenList* entities) {
    if (entities == nullptr || entities->GetCount() == 0)
        return nullptr;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(static_cast<EntData*>(entities->GetItem(0)), &copy))
        return nullptr;
    return copy;
}

bool GEI_SweepToBody(SolidClass* solid, EntData* surface) {
    if (solid == nullptr)
        return false;
    qenList parents;
    // Link order matters: the first parent is the profile and the second the body to sweep up to.
    LinkMgr::CollectLinked(&parents, solid, LINK_DIR_TO_PARENT, LINK_SOLID_EXTRUDE_VEC);
    BodyHolder profile(ProfileCopy(solid, surface, &parents));
    if (profile.body == nullptr)
        return false;
    const int16_t side = FeatureOption(solid, 2);
    double d = FeatureDimension(solid, 1);
    // Halved before the direction check, which takes d by address: the vector, the check and both
    // sweeps must all work with the half, 5 each way for a distance of 10.
    if (side == kSweepBothSides)
        d *= 0.5;
    double draft = KernelRadians(FeatureDimension(solid, 2));
    const Pt3D direction(FeatureDimension(solid, 5), FeatureDimension(solid, 6),
                         FeatureDimension(solid, 7));
    // The stored direction gives the way only; the distance gives the length.
    const Pt3D v = Pt3DScaleToLength(direction, d);
    bool rigid = false;
    bool oblique = GEI_ExtrudeDirectionCheck(profile.body, v, &d, &rigid);
    BodyHolder upTo;
    if (side == kSweepUpToBody) {
        EntData* target = parents.GetCount() > 1 ? static_cast<EntData*>(parents.GetItem(1))
                                                 : nullptr;
        if (!GEI_CopyBody(target, &upTo.body)) {
            GEI_ReportError(KernelResult::Failure(KERR_NO_BODY, "no body to extrude up to"), solid,
                            nullptr);
            return false;
        }
        // The sweep up to a body is chosen only together with this flag, so it is set whatever the
        // direction check answered.
        oblique = true;
    }
    if (rigid)
        draft = 0.0;  // a rigid sweep keeps the profile's shape
    BodyData* swept = nullptr;
    KernelResult r;
    if (oblique && side == kSweepUpToBody)
        r = KernelSweepUpToBody(profile.body, v, draft, upTo.body, &swept);
    else if (oblique && side == kSweepAlongVector)
        r = KernelExtrudeFace(profile.body, v, draft, &swept);
    else
        r = KernelSweepByDistance(profile.body, d, draft, &swept);
    BodyHolder result(swept);
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return false;
    }
    if (side == kSweepBothSides) {
        // The second half from a fresh copy of the same profile (a text's surface as well).
        BodyHolder other(ProfileCopy(solid, surface, &parents));
        BodyData* back = nullptr;
        // The same size with the opposite sign carries the copy to the other side of the profile.
        r = other.body != nullptr ? KernelSweepByDistance(other.body, -d, draft, &back)
                                  : KernelResult::Failure(KERR_NO_BODY, "profile");
        BodyHolder heldBack(back);
        // The first half is united into the second, so from here on `back` holds the whole body.
        if (r.ok())
            r = KernelBooleanInto(0, back, result.body, 0.0);
        // Without draft the side faces of the two halves continue each other across the profile's
        // plane and can become one face each; with draft they meet there at an angle.
        if (r.ok() && draft == 0.0)
            r = KernelMergeSameDomain(back);
        if (!r.ok()) {
            GEI_ReportError(r, solid, nullptr);
            return false;
        }
        GEI_RemoveIdAttribs(back);
        // Both holders let go of their bodies, so the first half is deleted once and the united
        // body has one owner.
        GEI_DeleteAcisEntity(result.Release());
        result.body = heldBack.Release();
    }
    Store(solid, result.Release());
    return true;
}
