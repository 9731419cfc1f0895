// The fillet sheet between two entities' faces, built by the kernel's rolling ball and stored
// in the fillet surface.
#include "surfaces/gei_blend_sheet.h"

#include <cmath>

#include "kernel/ops/body_fillet_sheet.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"

namespace {

// The face of the id, else the body's first face; null without faces.
KernelRef FaceOf(BodyData* body, double id) {
    if (body == nullptr)
        return KernelRef{};
    if (std::isfinite(id) && id >= 1.0 && id < 2e9) {
        const KernelRef face = GEI_FindFace(body, static_cast<int32_t>(id), 1);
        if (!face.IsNull())
            return face;
    }
    if (KernelCount(body, KernelKind::Face) < 1)
        return KernelRef{};
    return KernelRef{body, KernelKind::Face, 1};
}

}  // namespace

int16_t GEI_BlendSheet(EntData* first, EntData* second, ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    const KernelRef a = FaceOf(first ? GEI_GetEntity(first) : nullptr, surface->Dimension[2]);
    const KernelRef b = FaceOf(second ? GEI_GetEntity(second) : nullptr, surface->Dimension[3]);
    if (a.IsNull() || b.IsNull() || surface->GetNumPts() < 2) {
        GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT, "a fillet needs two faces"),
                        surface, nullptr);
        return 0;
    }
    Pt3D pickA, pickB;
    surface->GetPts(&pickA, 0);
    surface->GetPts(&pickB, 1);
    BodyData* sheet = nullptr;
    const KernelResult r = KernelFilletSheet(a, pickA, b, pickB, surface->Dimension[0], &sheet);
    if (!r.ok() || sheet == nullptr) {
        GEI_ReportError(r.ok() ? KernelResult::Failure(KERR_MAKE_SHAPE) : r, surface, nullptr);
        return 0;
    }
    GEI_SetEntity(surface, sheet, 0);
    return 1;
}
