// The undo of kernel surfaces: the usual entity actions, and a snapshot of the surface's own
// fields restored without touching its body or display curves.
#include "surfaces/asurf_class.h"

#include <cstring>
#include <type_traits>

#include "document/document.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"

namespace {

// The kind of a transformed copy: its links are recorded with its fields.
constexpr int kKindTransformCopy = 22;

// Every own field of the surface that describes it rather than caches something made from
// its body: kind fields, directions, display settings, the state and the commands' settings.
struct ASurfSnapshot {
    double dimension[7];
    int16_t optionValue[4];
    int32_t faceId;
    int32_t kindValue2;
    int32_t faceIndex;
    double faceU;
    double faceV;
    Pt3D xAxis;
    Pt3D yAxis;
    Pt3D planeNormal;
    Pt3D secondDirection;
    uint8_t reversed;
    uint8_t silhouetteMode;
    uint8_t facetsStale;
    uint8_t state;
    int16_t isoU;
    int16_t isoV;
    uint8_t overlayEnabled[3];   // the analysis overlays' switches and weights
    double overlayPercent[3];
    int32_t silhouetteTime;
    int16_t silhouetteView;
    double fitTolerance;
    int16_t fitCountU;
    int16_t fitCountV;
    int16_t joinMode;
    double joinTolerance;
    double joinTolerance2;
    double joinSetting3;
};
static_assert(std::is_trivially_copyable_v<ASurfSnapshot>, "the undo list copies the bytes");

ASurfSnapshot TakeSnapshot(const ASurfClass& s) {
    ASurfSnapshot snap;
    std::memset(&snap, 0, sizeof snap);
    std::memcpy(snap.dimension, s.Dimension, sizeof snap.dimension);
    std::memcpy(snap.optionValue, s.OptionValue, sizeof snap.optionValue);
    snap.faceId = s.FaceId;
    snap.kindValue2 = s.KindValue2;
    snap.faceIndex = s.FaceIndex;
    snap.faceU = s.FaceU;
    snap.faceV = s.FaceV;
    snap.xAxis = s.XAxis;
    snap.yAxis = s.YAxis;
    snap.planeNormal = s.PlaneNormal;
    snap.secondDirection = s.SecondDirection;
    snap.reversed = s.Reversed;
    snap.silhouetteMode = s.SilhouetteMode;
    snap.facetsStale = s.FacetsStale;
    snap.state = s.State;
    snap.isoU = s.IsoU;
    snap.isoV = s.IsoV;
    std::memcpy(snap.overlayEnabled, s.MeshBufs.enabled, sizeof snap.overlayEnabled);
    std::memcpy(snap.overlayPercent, s.MeshBufs.percent, sizeof snap.overlayPercent);
    snap.silhouetteTime = s.SilhouetteTime;
    snap.silhouetteView = s.SilhouetteView;
    snap.fitTolerance = s.FitTolerance;
    snap.fitCountU = s.FitCountU;
    snap.fitCountV = s.FitCountV;
    snap.joinMode = s.JoinMode;
    snap.joinTolerance = s.JoinTolerance;
    snap.joinTolerance2 = s.JoinTolerance2;
    snap.joinSetting3 = s.JoinSetting3;
    return snap;
}

}  // namespace

int16_t ASurfClass::UndoAction(int16_t kind, int32_t argument) {
    if (kind != UNDO_MISC_DATA)
        return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
    UndoList* undo = DocUndo();
    if (undo == nullptr)
        return 0;
    const ASurfSnapshot snap = TakeSnapshot(*this);
    if (!undo->SaveMiscData(this, &snap, static_cast<int32_t>(sizeof snap),
                            &ASurfClass::RestoreSnapshot, nullptr))
        return 0;
    if (IsSubType(255) == kKindTransformCopy)
        undo->SaveLinks(this);
    undo->SavePts(this);
    if (IsSubType(255) == ASURF_KIND_SPLINE_DATA)
        undo->SaveXform(this);
    return 1;
}

int16_t ASurfClass::RestoreSnapshot(EntData* entity, void* data, int32_t size) {
    if (entity == nullptr || data == nullptr || !entity->IsType(QEN_ASURFACE) ||
        size != static_cast<int32_t>(sizeof(ASurfSnapshot)))
        return 0;
    auto* s = dynamic_cast<ASurfClass*>(entity);
    if (s == nullptr)
        return 0;
    ASurfSnapshot snap;
    std::memcpy(&snap, data, sizeof snap);
    // What was made from the body goes; the body itself and the display curves stay.
    s->DropFacets();
    s->SplineData.Free();
    s->SplineData.Clear();
    std::memcpy(s->Dimension, snap.dimension, sizeof snap.dimension);
    std::memcpy(s->OptionValue, snap.optionValue, sizeof snap.optionValue);
    s->FaceId = snap.faceId;
    s->KindValue2 = snap.kindValue2;
    s->FaceIndex = snap.faceIndex;
    s->FaceU = snap.faceU;
    s->FaceV = snap.faceV;
    s->XAxis = snap.xAxis;
    s->YAxis = snap.yAxis;
    s->PlaneNormal = snap.planeNormal;
    s->SecondDirection = snap.secondDirection;
    s->Reversed = snap.reversed;
    s->SilhouetteMode = snap.silhouetteMode;
    s->State = snap.state;
    s->IsoU = snap.isoU;
    s->IsoV = snap.isoV;
    std::memcpy(s->MeshBufs.enabled, snap.overlayEnabled, sizeof snap.overlayEnabled);
    std::memcpy(s->MeshBufs.percent, snap.overlayPercent, sizeof snap.overlayPercent);
    s->SilhouetteTime = snap.silhouetteTime;
    s->SilhouetteView = snap.silhouetteView;
    s->FitTolerance = snap.fitTolerance;
    s->FitCountU = snap.fitCountU;
    s->FitCountV = snap.fitCountV;
    s->JoinMode = snap.joinMode;
    s->JoinTolerance = snap.joinTolerance;
    s->JoinTolerance2 = snap.joinTolerance2;
    s->JoinSetting3 = snap.joinSetting3;
    s->FacetsStale = 1;  // the facets of the kept body are made again on demand
    delete s->Extents;
    s->Extents = nullptr;
    LinkMgr::PropagateChange(1, s);
    return 1;
}
