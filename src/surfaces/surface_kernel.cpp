// The surfaces' kernel sheets: closed curves covered into one planar sheet (an outer boundary
// with holes) with their failures reported, the disk of a plane entity, and copying one
// entity's body into another. The geometry is the kernel's (kernel/body_cover.h).
#include "surfaces/surface_kernel.h"

#include <vector>

#include "base/istring.h"
#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "kernel/body_cover.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_class.h"

namespace {

// The text id of the report of a boundary that cannot be covered.
constexpr uint32_t kCoverFailedText = 5269;

}  // namespace

BodyData* GEI_UniteCurveWires(qenList* curves, int16_t order) {
    if (curves == nullptr || curves->GetCount() < 1)
        return nullptr;
    const int32_t n = curves->GetCount();
    std::vector<const BodyData*> wires;
    std::vector<BodyData*> owned;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t index = order == 1 ? (k + 1) % n : k;
        BodyData* wire = nullptr;
        if (GEI_EntityToWire(static_cast<EntData*>(curves->GetItem(index)), &wire) && wire) {
            wires.push_back(wire);
            owned.push_back(wire);
        }
    }
    BodyData* united = nullptr;
    KernelResult r = KernelResult::Failure(KERR_NO_BODY);
    if (!wires.empty())
        r = KernelUniteWires(wires, &united);
    for (BodyData* w : owned)
        GEI_DeleteAcisEntity(w);
    if (wires.empty())
        return nullptr;
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return nullptr;
    }
    return united;
}

int16_t GEI_CoverCurves(qenList* curves, BodyData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    BodyData* wire = GEI_UniteCurveWires(curves, 0);
    if (wire == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    KernelResult r = KernelCoverWires(wire, &sheet);
    GEI_DeleteAcisEntity(wire);
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    const double area = KernelSheetArea(sheet);
    if (area >= kMinCoverArea) {
        *out = sheet;
        return 1;
    }
    GEI_DeleteAcisEntity(sheet);
    sheet = nullptr;
    // The other order: the first curve last.
    BodyData* wire2 = GEI_UniteCurveWires(curves, 1);
    if (wire2 == nullptr)
        return 0;
    r = KernelCoverWires(wire2, &sheet);
    GEI_DeleteAcisEntity(wire2);
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    const double area2 = KernelSheetArea(sheet);
    if (area2 > kMinCoverArea) {
        *out = sheet;
        return 1;
    }
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        if (auto* curve = static_cast<EntData*>(curves->GetItem(i)))
            curve->SetHighlighted(1);
    const char* text = gIString != nullptr ? gIString->GetString(kCoverFailedText) : "";
    GEI_ReportError(KernelResult::Failure(KERR_MAKE_SHAPE, "degenerate cover"), nullptr, text);
    if (gIString != nullptr)
        gIString->ReleaseString(kCoverFailedText);
    if (area2 < 0.0)
        GEI_ReportError(KernelResult::Failure(KERR_PROPERTIES), nullptr, nullptr);
    GEI_DeleteAcisEntity(sheet);
    return 0;
}

int16_t GEI_CoverCurvesToSurface(qenList* curves, ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    if (!GEI_CoverCurves(curves, &sheet))
        return 0;
    GEI_SetEntity(surface, sheet, 0);
    return 1;
}

BodyData* GEI_PlaneToDiskBody(EntData* plane, double radius) {
    auto* surf = dynamic_cast<SurfClass*>(plane);
    if (surf == nullptr || !plane->IsType(QEN_SURFACE) || !plane->IsSubType(kSurfPlaneSubtype))
        return nullptr;
    Pt3D origin;
    if (plane->HasPts() && plane->IsValidPtIndex(0))
        plane->GetPts(&origin, 0);
    BodyData* disk = nullptr;
    if (!KernelMakePlanarDisk(origin, surf->PlaneNormal, radius, &disk).ok())
        return nullptr;
    return disk;
}

int16_t GEI_CopyBodyInto(EntData* source, EntData* target) {
    if (target == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(source, &copy))
        return 0;
    GEI_SetEntity(target, copy, 0);
    return 1;
}
