// The kernel-surface entity: construction with the display preferences, display settings and
// curve lists, names by kind, turning over, regeneration of the kinds built so far, planarity
// and the frame of a planar surface.
#include "surfaces/asurf_class.h"

#include "document/stream/document_stream.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/istring.h"
#include "base/run_state.h"
#include "curves/curve_class.h"
#include "curves/curve_makers.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/links/link_mgr.h"
#include "document/lw_primitive.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/frames.h"
#include "model/body_draw.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/mesh_arrays.h"
#include "model/xform_copy_link.h"
#include "prefs/display_prefs_group.h"
#include "workplane/cp_class.h"
#include "surfaces/curve_loops_surface.h"
#include "surfaces/surf_regen.h"

namespace {

// The rows and columns of the planarity samples: fractions i / kPlanarSteps.
constexpr int kPlanarSteps = 9;

// Whenever Regenerate returns, the surface is off the stale-input path.
struct PathBitClear {
    EntData* entity;
    ~PathBitClear() { entity->ClearFlags(ENT_FLAG_REGEN_GUARD); }
};

// The entity's own name buffer, for callers that pass none.
char gSurfaceName[256];

// The lists own their curves. The list is emptied after the deletes so that no dangling pointers
// remain and it can be filled again.
void DeleteCurves(qenList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<CurveClass*>(list.GetItem(i));
    list.RemoveAll(0, 0);
}

}  // namespace

ASurfClass::ASurfClass() {
    SetType(QEN_ASURFACE);
    FaceList = new (std::nothrow) FaceListClass();
    Header.lineStyle.SetArrowStart(0);
    Header.lineStyle.SetArrowEnd(0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&XAxis);
        gWorkPlane->GetYAxis(&YAxis);
    }
    // This value stands when there are no preferences. A preference outside 1 to 5 also falls back
    // to it, so a stored 7 gives 2.
    Header.displayQuality = 2;
    if (const qenDisplayPrefsGroup* prefs = PREFS_GetDisplayGroup()) {
        const int16_t resolution = prefs->GetModeForType(QEN_ASURFACE);
        Header.displayQuality =
            resolution >= 1 && resolution <= 5 ? static_cast<uint8_t>(resolution) : 2;
        IsoU = prefs->GetIsoU(QEN_ASURFACE);
        IsoV = prefs->GetIsoV(QEN_ASURFACE);
        const int16_t silhouette = prefs->GetSilhouetteForType(QEN_ASURFACE);
        SilhouetteMode = silhouette >= 0 && silhouette <= 2 ? static_cast<uint8_t>(silhouette)
                                                            : ASURF_SILHOUETTE_AUTO;
        AuxByte = prefs->IsTransparentByDefault(QEN_ASURFACE);
    }
}

void ASurfClass::Reverse() {
    // The flag and the body turn together. Regenerate relies on the flag to turn a newly built
    // body the same way, so changing one without the other would show the wrong side after the
    // next rebuild.
    Reversed = Reversed ? 0 : 1;
    if (Body)
        GEI_ReverseBody(Body);
    // The cached facets turn over with the body: the shading flips at once, no refaceting.
    ReverseEntityFacets(this);
    // What was derived from the old orientation is dropped. Extents is set to null because
    // Regenerate deletes the same pointer later.
    Display.Free();
    LwPrimitive_Release(&RenderPrimitive);
    delete Extents;
    Extents = nullptr;
}

void ASurfClass::SetSilhouetteMode(uint8_t mode) {
    // SilhouetteMode packs two facts in one byte: the mode, plus ASURF_OWN_SETTINGS when the
    // surface has display settings of its own. The offset is stripped from the argument and the
    // surface's present state put back, so ASURF_OWN_SETTINGS + 1 given to a surface without own
    // settings stores 1.
    const uint8_t plain = mode >= ASURF_OWN_SETTINGS ? mode - ASURF_OWN_SETTINGS : mode;
    SilhouetteMode = HasOwnDisplaySettings() ? plain + ASURF_OWN_SETTINGS : plain;
}

uint8_t ASurfClass::SetOwnDisplaySettings(bool own) {
    // The mode has to come back without the offset here, or a second call with own set would add
    // it twice. It is also the answer to the caller.
    const uint8_t mode = GetSilhouetteMode();
    SilhouetteMode = own ? mode + ASURF_OWN_SETTINGS : mode;
    return mode;
}

void ASurfClass::SetDisplayQuality(int16_t quality) {
    EntData::SetDisplayQuality(quality);
    // Facets of the old quality no longer fit, so they are marked stale and dropped together.
    FacetsStale = 1;
    DisplayState = ASURF_DISPLAY_STALE;
    DropFacets();
}

void ASurfClass::CopyDisplayAttrs(const ASurfClass* source, ASurfClass* target) {
    if (source == nullptr || target == nullptr || source == target)
        return;
    // The byte is copied whole, so whether the source has settings of its own goes along with the
    // mode.
    target->SilhouetteMode = source->SilhouetteMode;
    target->Header.displayQuality = source->Header.displayQuality;
    target->Header.lineStyle = source->Header.lineStyle;
    // Only the flag is taken over. The target's body is not turned here; the flag takes effect
    // when Regenerate next rebuilds a body.
    target->Reversed = source->Reversed;
    target->IsoU = source->IsoU;
    target->IsoV = source->IsoV;
}

void ASurfClass::SetPenRecord(const RGB8* colour) {
    EntData::SetPenRecord(colour);
    // The curves already made carry pens of their own, so they are recoloured here and need not be
    // made again.
    for (qenList* list : {&IsoCurves, &EdgeCurves, &SilhouetteCurves})
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (auto* curve = static_cast<CurveClass*>(list->GetItem(i)))
                curve->SetPenRecord(colour);
}

void ASurfClass::ClearEdgeCurves() { DeleteCurves(EdgeCurves); }
void ASurfClass::ClearIsoCurves() { DeleteCurves(IsoCurves); }
void ASurfClass::ClearSilhouetteCurves() { DeleteCurves(SilhouetteCurves); }

const char* ASurfClass::GetDefaultName(char* dst, int32_t len, int16_t withId) {
    char name[256] = {};
    const int kind = IsSubType(255);
    const SurfKindRow* row = SurfRegen_Row(kind);
    // A kind without a row, or whose row has no name text, takes the other branch: the general
    // text followed by the kind number, such as 12.
    if (const uint32_t id = row ? row->nameText : 0) {
        IStringRef text(id);
        std::snprintf(name, sizeof name, "%s", text.Text() ? text.Text() : "");
    } else {
        IStringRef text(3609);
        std::snprintf(name, sizeof name, "%s %hd", text.Text() ? text.Text() : "",
                      static_cast<short>(kind));
    }
    if (withId) {
        const size_t used = std::strlen(name);
        // The earlier formatting leaves a terminator inside the buffer, so at least one byte
        // remains and a long name is cut, not overrun. Id 42 adds "_42".
        std::snprintf(name + used, sizeof name - used, "_%ld", static_cast<long>(GetId()));
    }
    // Without a destination the name lands in one buffer shared by all surfaces, so the next such
    // call overwrites it. Callers that keep the name must copy it.
    char* out = gSurfaceName;
    size_t size = sizeof gSurfaceName;
    if (dst && len > 0) {
        out = dst;
        size = static_cast<size_t>(len);
    }
    std::snprintf(out, size, "%s", name);
    return out;
}

int16_t ASurfClass::DetachLinks(int16_t saveUndo, int16_t demote) {
    EntData::DetachLinks(saveUndo, demote);
    // The undo step is taken while the old kind is still set; SetSubType has to come after it.
    if (saveUndo)
        UndoAction(UNDO_FLAG, 10);
    // Without its links the surface has nothing to be rebuilt from. As spline data its body is its
    // definition, and Regenerate does not turn it again.
    SetSubType(ASURF_KIND_SPLINE_DATA);
    return 1;
}

bool ASurfClass::AnnouncesSatBody() {
    return Body != nullptr && GEI_HasAcisData(this);
}

bool ASurfClass::TakesSatBody() {
    return PendingBody == ASURF_BODY_IN_DOCUMENT || BodyEntity::TakesSatBody();
}

void ASurfClass::ForgetAwaitedSatBody() {
    // Only the waiting state is cleared; any other value of PendingBody is kept.
    if (PendingBody == ASURF_BODY_IN_DOCUMENT)
        PendingBody = 0;
}

FeatureFieldSlots ASurfClass::FeatureFields() {
    FeatureFieldSlots slots;
    // The slots point into this surface, so writing through them changes it, and they are valid
    // only as long as it lives.
    slots.dimensions = Dimension;
    for (int i = 0; i < 4; ++i)
        slots.options[i] = &OptionValue[i];
    slots.faceId = &FaceId;
    slots.xAxis = &XAxis;
    slots.yAxis = &YAxis;
    return slots;
}

int16_t GEI_BodyToSurface(BodyData* body, ASurfClass** out) {
    if (out)
        *out = nullptr;
    // Only an open body with at least one face becomes a surface. On 0 the body has not been
    // stored and stays with the caller; on 1 it belongs to the new surface.
    if (out == nullptr || !KernelIsBody(body) || KernelCount(body, KernelKind::Face) == 0 ||
        GEI_IsClosedBody(body, 0))
        return 0;
    auto* a = new (std::nothrow) ASurfClass();
    if (a == nullptr)
        return 0;
    GEI_SetEntity(a, body, 0);
    a->SetSubType(225);
    a->Changed();
    *out = a;
    return 1;
}

ASurfClass::~ASurfClass() {
    ClearEdgeCurves();
    ClearIsoCurves();
    ClearSilhouetteCurves();
    // DropFacets runs while FaceList still exists; the list object itself is deleted further down.
    DropFacets();
    GEI_DetachEntity(this);
    GEI_ForgetRawAcisData(this);
    delete FaceList;
    FaceList = nullptr;
    SplineData.Free();
}

int16_t ASurfClass::Regenerate() {
    // With regeneration switched off this counts as success, and neither the body nor any state is
    // touched.
    if (!gRunState.regenAllowed)
        return 1;
    PathBitClear pathBit{this};
    const uint8_t hidden = Header.consumed;
    // The surface counts as consumed while it is being rebuilt. The former value is put back at
    // both exits below, and any new return added between them must do the same.
    Header.consumed = 1;
    DisplayState = ASURF_DISPLAY_REBUILDING;
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        Header.consumed = hidden;
        return 0;
    }
    // Stays 1 for a kind without a rebuilder, which then goes through the same refresh and
    // announcements as a rebuilt one.
    int16_t result = 1;
    // A kind without a rebuilder keeps its body, already turned as it should be; so do a
    // spline-data surface, whose body is its definition, and a transformed copy, whose body is
    // its source's turned as the source's already is.
    const SurfKindRow* row = SurfRegen_Row(IsSubType(255));
    const bool rebuilt = row && row->rebuild && row->kind != ASURF_KIND_SPLINE_DATA &&
                         row->kind != kXformCopySurfaceKind;
    if (row && row->rebuild)
        result = row->rebuild(this);
    if (result) {
        // Only the failed mark is lifted by a success; other states are kept.
        if (State == ASURF_STATE_FAILED)
            State = 0;
        DropFacets();
        ClearEdgeCurves();
        ClearSilhouetteCurves();
        ClearIsoCurves();
        delete Extents;
        Extents = nullptr;
        DisplayState = ASURF_DISPLAY_STALE;
        // A rebuilder delivers the body unturned, so a reversed surface has to turn it after every
        // rebuild. This comes before PropagateChange, so that the dependants find the body already
        // the right way round.
        if (rebuilt && Reversed && Body)
            GEI_ReverseBody(Body);
        LinkMgr::PropagateChange(0, this);
        SetDirty(0);
        DocEvents().EntityRebuilt(this);
    } else {
        // On failure neither PropagateChange nor EntityRebuilt is called, so dependants are not
        // told of a change that did not happen.
        SetDirty(0);
        State = ASURF_STATE_FAILED;
        // The last body and display data stay and are shown.
        DisplayState = ASURF_DISPLAY_STALE;
    }
    Header.consumed = hidden;
    return result ? 1 : 0;
}

bool ASurfClass::IsPlanar() {
    Pt3D point, direction;
    const int16_t kind = GEI_GetFaceGeometry(this, -1, &point, &direction, nullptr, nullptr,
                                             nullptr);
    if (kind == KFACE_PLANE)
        return true;
    // A face the kernel knows as another definite shape is not planar. Only KFACE_OTHER needs
    // sampling, as a free-form face may still lie flat.
    if (kind != KFACE_OTHER)
        return false;
    Pt3D p, middle;
    // The normal at the middle is the reference for all samples. If it has no length there is
    // nothing to compare with, and the surface counts as not planar.
    GEI_EvalFaceAtFraction(this, 0.5, 0.5, &p, &middle, 1);
    if (!middle.Normalize())
        return false;
    // Both bounds are included, so the fractions run 0, 1/9, up to 1 and the borders are sampled
    // too: 10 by 10, or 100 points at most.
    for (int i = 0; i <= kPlanarSteps; ++i)
        for (int j = 0; j <= kPlanarSteps; ++j) {
            Pt3D n;
            GEI_EvalFaceAtFraction(this, static_cast<double>(i) / kPlanarSteps,
                                   static_cast<double>(j) / kPlanarSteps, &p, &n, 1);
            // Both vectors have unit length, so the product is the cosine of the angle between
            // them: 1 for equal directions, less as the face bends. One sample below the limit
            // settles the answer.
            if (!n.Normalize() || n.Dot(middle) < kPlanarNormalDot)
                return false;
        }
    return true;
}

int16_t ASurfClass::ComputeFrame(Pt3D* origin, Pt3D* xAxis, Pt3D* yAxis, Pt3D* normal) {
    if (Body == nullptr || !IsPlanar())
        return 0;
    Pt3D p, n;
    GEI_EvalFaceAtFraction(this, 0.5, 0.5, &p, &n, 1);
    if (!n.Normalize())
        return 0;
    Pt3D x, y;
    MakeFrameFromNormal(n, &x, &y);
    // The outputs are written only once everything has succeeded, and each may be null. The origin
    // is the point at the middle of the parameter range, not a corner.
    if (origin)
        *origin = p;
    if (xAxis)
        *xAxis = x;
    if (yAxis)
        *yAxis = y;
    if (normal)
        *normal = n;
    return 1;
}

// Does not ask whether the surface is planar, unlike ComputeFrame; on a curved one the answer is
// just the normal at the middle.
int16_t ASurfClass::GetNormal(Pt3D* normal) {
    if (Body == nullptr || normal == nullptr)
        return 0;
    Pt3D p, n;
    if (!GEI_EvalFaceAtFraction(this, 0.5, 0.5, &p, &n, 1) || !n.Normalize())
        return 0;
    *normal = n;
    return 1;
}

int16_t SurfRegen_Kind57(ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    EntData* source = nullptr;
    // The copy link is preferred and the profile link is the second choice. The pointer is cleared
    // when both lookups fail, so the test below does not depend on what they left in it.
    if (!LINK_GetPLink(surface->Links, LINK_COPY, 1, &source) || source == nullptr)
        if (!LINK_GetPLink(surface->Links, LINK_PROFILE, 1, &source))
            source = nullptr;
    if (source == nullptr) {
        // The kind changes for good, so the next Regenerate looks up another row. The 0 makes the
        // present one mark the surface as failed.
        surface->SetSubType(ASURF_KIND_SOURCE_GONE);
        return 0;
    }
    // The face id is kept in a dimension, which is a floating-point field: 12.0 is read back as
    // face 12.
    const int32_t faceId = static_cast<int32_t>(surface->Dimension[0]);
    if (!GEI_ExtractFaces(source, faceId, surface) && GEI_ExtractFaces(source, -1, surface)) {
        // The face is gone: the sheet holds the source's first face now, and names it.
        surface->Dimension[0] =
            GEI_GetEntityId(KernelRef{GEI_GetEntity(source), KernelKind::Face, 1});
    }
    return 1;
}
