// The display side of kernel surfaces kept up to date: the three lists of display curves (body
// edges, iso lines, silhouettes of the current view) made lazily, the silhouettes brought up to
// a turned view within their time rule, and the facet cache made when it is dirty or empty.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/qen_list.h"
#include "base/run_state.h"
#include "base/win_ticks.h"
#include "curves/curve_makers.h"
#include "curves/entity_edge_curves.h"
#include "document/document_events.h"
#include "facets/facet_cache.h"
#include "model/display_curves.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

// Silhouettes that took longer than this (ticks of 1/60 s) are not made again on a view turn.
constexpr int32_t kSilhouetteSlowTicks = 120;

int16_t CurrentViewNumber() { return gCurrentView ? gCurrentView->Header.subtype : 0; }

Pt3D CurrentViewDirection() { return gCurrentView ? gCurrentView->ViewDirection() : Pt3D(); }

// Directions closer than this count as the same view.
constexpr double kSameViewDirection = 1e-9;

// Whether the current view is a perspective one, and its eye as the silhouettes see it.
bool CurrentPerspectiveEye(Pt3D* eye) {
    Pt3D target;
    int16_t perspective = 0;
    if (!DisplayCurves_ViewEyeTarget(eye, &target, &perspective) || !perspective) {
        *eye = Pt3D();
        return false;
    }
    return true;
}

}  // namespace

int32_t SurfDisplay_ElapsedTicks(uint32_t start, uint32_t end) {
    const auto elapsed = static_cast<int32_t>(end - start);
    return elapsed > 0 ? elapsed : 0;
}

int16_t ASurfClass::Tessellate(int16_t mode, int32_t /*a*/, int32_t /*b*/) {
    if (!gRunState.regenAllowed)
        return 0;
    DisplayState = ASURF_DISPLAY_BUILT;
    if (Body == nullptr && State != ASURF_STATE_FAILED)
        Regenerate();
    if (Body == nullptr)
        return 0;
    Pt3D lo, hi;
    if (Extents && Extents->modelMin.x <= Extents->modelMax.x) {
        lo = Extents->modelMin;
        hi = Extents->modelMax;
    } else {
        lo = Pt3D(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
        hi = Pt3D(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
        GEI_GetBoundingBox(this, 0, &lo, &hi);
    }
    double size = lo.x <= hi.x ? Pt3DSubtract(&hi, &lo).Length() : 0.0;
    if (!std::isfinite(size))
        size = kSurfaceMaxCurveSize;
    size = std::clamp(size, kSurfaceMinCurveSize, kSurfaceMaxCurveSize);

    QuietDocumentEvents quiet;
    if (mode != kSurfaceViewChanged || EdgeCurves.GetCount() == 0) {
        ClearEdgeCurves();
        GEI_EntityEdgesToCurves(this, 0, 0, nullptr, nullptr, &EdgeCurves, nullptr);
        GEI_SyncEdgeRecords(this);
        DisplayCurves_Tessellate(EdgeCurves, mode, size);
        ClearIsoCurves();
        if (IsoU > 0 || IsoV > 0)
            GEI_FaceIsoCurves(this, IsoU, IsoV, &IsoCurves);
        DisplayCurves_Tessellate(IsoCurves, mode, size);
    }
    const uint8_t silhouettes = GetSilhouetteMode();
    if (silhouettes == 1 || silhouettes == ASURF_SILHOUETTE_AUTO) {
        const uint32_t start = Win_Ticks();
        // Slow silhouettes are kept on a view turn; with none left they are made.
        const bool slow = silhouettes == ASURF_SILHOUETTE_AUTO &&
                          SilhouetteTime > kSilhouetteSlowTicks &&
                          SilhouetteCurves.GetCount() > 0;
        if (!slow) {
            ClearSilhouetteCurves();
            Pt3D eye, target;
            int16_t perspective = 0;
            if (DisplayCurves_ViewEyeTarget(&eye, &target, &perspective)) {
                GEI_EntityEdgesToCurves(this, perspective ? GEI_EDGES_PERSPECTIVE : 0, 1, &eye,
                                        &target, nullptr, &SilhouetteCurves);
                DisplayCurves_Tessellate(SilhouetteCurves, mode, size);
            }
            SilhouetteTime = SurfDisplay_ElapsedTicks(start, Win_Ticks());
            if (mode == kSurfaceViewChanged)
                UpdateExtents(17);
        }
    } else if (SilhouetteCurves.GetCount() > 0) {
        ClearSilhouetteCurves();
    }
    SilhouetteView = CurrentViewNumber();
    SilhouetteEye = CurrentViewDirection();
    SilhouettePerspective = CurrentPerspectiveEye(&SilhouetteEyePoint);
    return 1;
}

bool ASurfClass::SilhouettesFitTheView() const {
    if (CurrentViewNumber() != SilhouetteView ||
        Pt3DSubtract(CurrentViewDirection(), SilhouetteEye).Length() > kSameViewDirection)
        return false;
    Pt3D eye;
    const bool perspective = CurrentPerspectiveEye(&eye);
    if (perspective != SilhouettePerspective)
        return false;
    return !perspective ||
           Pt3DSubtract(eye, SilhouetteEyePoint).Length() <= 1e-9 * std::max(1.0, eye.Length());
}

void ASurfClass::RefreshViewCurves() {
    const bool turned = GetSilhouetteMode() == ASURF_SILHOUETTE_AUTO && !SilhouettesFitTheView();
    if (turned || (EdgeCurves.GetCount() == 0 && SilhouetteCurves.GetCount() == 0))
        Tessellate(kSurfaceViewChanged, 0, 0);
}

void ASurfClass::BringSilhouettesUpToView() {
    if (DisplayState != ASURF_DISPLAY_BUILT || Body == nullptr ||
        GetSilhouetteMode() != ASURF_SILHOUETTE_AUTO ||
        (EdgeCurves.GetCount() == 0 && SilhouetteCurves.GetCount() == 0) ||
        SilhouettesFitTheView())
        return;
    Tessellate(kSurfaceViewChanged, 0, 0);
}

int16_t ASurfClass::EnsureDisplayData() {
    if (!gRunState.regenAllowed)
        return 1;
    if (DisplayState == ASURF_DISPLAY_BUILT)
        return 1;
    if (DisplayState == ASURF_DISPLAY_REBUILDING)
        return 0;
    if (Body == nullptr) {
        Regenerate();
        if (Body == nullptr)
            return 0;
        if (DisplayState == ASURF_DISPLAY_REBUILDING)
            return 0;  // a stale parent could not be rebuilt
    }
    Tessellate(1, 0, 0);
    UpdateExtents(17);
    return 1;
}

bool ASurfClass::Facet() {
    if (Body == nullptr)
        return false;
    if (FacetsStale == 0 && FaceList && FaceList->GetFaceCount() > 0)
        return true;
    FacetParams params;
    int16_t own = 0;
    GetFacetParams(this, &params, &own);
    if (FacetsStale == 2)
        params.surfaceTolerance = -1.0;  // no normal tolerance
    if (FacetsStale == 3) {
        params.spare = 1.0;
        own = 1;  // the grid option
    }
    Display.Free();  // made from the facets being replaced
    MeshBufs.Free();
    const bool made = GEI_FacetEntity(this, &params, false, own != 0, nullptr) > 0;
    if (!made)
        DropFacets();
    FacetsStale = made ? 0 : 1;
    return made;
}
