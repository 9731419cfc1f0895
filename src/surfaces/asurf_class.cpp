// The kernel-surface entity: body slot, regeneration of the profile kinds, planarity and the
// frame of a planar surface.
#include "surfaces/asurf_class.h"

#include "document/document_stream.h"

#include <new>

#include "base/run_state.h"
#include "curves/curve_makers.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/link_mgr.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/frames.h"
#include "model/body_draw.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/xform_copy_link.h"
#include "surfaces/curve_loops_surface.h"

namespace {

// The rows and columns of the planarity samples: fractions i / kPlanarSteps.
constexpr int kPlanarSteps = 9;

// Whenever Regenerate returns, the surface is off the stale-input path.
struct PathBitClear {
    EntData* entity;
    ~PathBitClear() { entity->ClearFlags(ENT_FLAG_REGEN_GUARD); }
};

}  // namespace

ASurfClass::ASurfClass() {
    SetType(QEN_ASURFACE);
}

void ASurfClass::Reverse() {
    Reversed = Reversed ? 0 : 1;
    if (Body)
        GEI_ReverseBody(Body);
    DropFacets();
    delete Extents;
    Extents = nullptr;
}

FeatureFieldSlots ASurfClass::FeatureFields() {
    FeatureFieldSlots slots;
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

int16_t ASurfClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    STRM_WriteLong(s, type, 4);  // the length field of empty class data
    return ENT_RECORD_DONE;
}

int16_t ASurfClass::ReadData(DocumentStream* s, uint8_t type) {
    if (s == nullptr || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const int32_t stored = STRM_ReadLong(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    if (stored <= 4)
        return ENT_RECORD_DONE;
    // Class data of a newer record: not known here, so the record is kept as it is instead.
    return ENT_RECORD_DROP;
}

ASurfClass::~ASurfClass() {
    GEI_DetachEntity(this);
    delete FaceList;
    FaceList = nullptr;
}

int16_t ASurfClass::Regenerate() {
    if (!gRunState.regenAllowed)
        return 1;
    PathBitClear pathBit{this};
    const uint8_t hidden = Header.consumed;
    Header.consumed = 1;
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        Header.consumed = hidden;
        return 0;
    }
    int16_t result = 1;
    bool rebuilt = true;
    switch (IsSubType(255)) {
    case ASURF_KIND_PROFILE:
        result = BuildPlanarLoops(this);
        break;
    case ASURF_KIND_FACE_SHEET:
        result = SurfRegen_Kind57(this);
        break;
    case ASURF_KIND_BEND:
    case ASURF_KIND_PATH_BEND:
        result = SurfRegen_Bend(this);
        break;
    case kXformCopySurfaceKind:
        // The source's body is turned as the source's is already.
        result = XformCopy_Regenerate(this);
        rebuilt = false;
        break;
    default:
        rebuilt = false;  // no rebuilder: the body stays, already turned as it should be
        break;
    }
    if (result) {
        if (State == ASURF_STATE_FAILED)
            State = 0;
        DropFacets();
        delete Extents;
        Extents = nullptr;
        if (rebuilt && Reversed && Body)
            GEI_ReverseBody(Body);
        LinkMgr::PropagateChange(0, this);
        SetDirty(0);
        DocEvents().EntityRebuilt(this);
    } else {
        SetDirty(0);
        State = ASURF_STATE_FAILED;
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
    if (kind != KFACE_OTHER)
        return false;
    Pt3D p, middle;
    GEI_EvalFaceAtFraction(this, 0.5, 0.5, &p, &middle, 1);
    if (!middle.Normalize())
        return false;
    for (int i = 0; i <= kPlanarSteps; ++i)
        for (int j = 0; j <= kPlanarSteps; ++j) {
            Pt3D n;
            GEI_EvalFaceAtFraction(this, static_cast<double>(i) / kPlanarSteps,
                                   static_cast<double>(j) / kPlanarSteps, &p, &n, 1);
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
    if (!LINK_GetPLink(surface->Links, LINK_COPY, 1, &source) || source == nullptr)
        if (!LINK_GetPLink(surface->Links, LINK_PROFILE, 1, &source))
            source = nullptr;
    if (source == nullptr) {
        surface->SetSubType(ASURF_KIND_SOURCE_GONE);
        return 0;
    }
    const int32_t faceId = static_cast<int32_t>(surface->Dimension[0]);
    if (!GEI_ExtractFaces(source, faceId, surface) && GEI_ExtractFaces(source, -1, surface)) {
        // The face is gone: the sheet holds the source's first face now, and names it.
        surface->Dimension[0] =
            GEI_GetEntityId(KernelRef{GEI_GetEntity(source), KernelKind::Face, 1});
    }
    return 1;
}
