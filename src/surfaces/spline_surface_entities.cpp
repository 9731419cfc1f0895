// Spline surfaces of entities (see spline_surface_entities.h).
#include "surfaces/spline_surface_entities.h"

#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/kernel_types.h"
#include "kernel/spline_surfaces.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"

namespace {

int16_t Store(EntData* target, BodyData* sheet) {
    GEI_SetEntity(target, sheet, 0);
    return 1;
}

}  // namespace

int16_t GEI_DumpSplineSurface(EntData* entity, SplineSurfData* record) {
    if (entity == nullptr || record == nullptr)
        return 0;
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr)
        return 0;
    return KernelDumpSplineSurface(body, record).ok() ? 1 : 0;
}

int16_t GEI_MakeSplineFaceFromPoints(const SplineSurfData* record, EntData* target) {
    if (record == nullptr || target == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    const KernelResult r = KernelSplineSheetFromRecord(*record, &sheet);
    if (!r.ok()) {
        GEI_ReportError(r, target, nullptr);
        return 0;
    }
    return Store(target, sheet);
}

int16_t GEI_MakeSplineSurface(EntData* surface, const SplineSurfData* record) {
    // The surface must already hold a body; asking is enough (no copy is made).
    if (surface == nullptr || record == nullptr || GEI_GetEntity(surface) == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    if (!KernelSplineSheetFromRecord(*record, &sheet).ok())
        return 0;
    return Store(surface, sheet);
}

int16_t GEI_MakeSplineFaceGrid(SplineGridData grid, EntData* target) {
    if (grid.points.empty() || target == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    const KernelResult r = KernelSplineSheetFromGrid(grid, &sheet);
    if (!r.ok()) {
        GEI_ReportError(r, target, nullptr);
        return 0;
    }
    return Store(target, sheet);
}

int16_t GEI_FitSplineSurface(int32_t nu, int32_t nv, double tolerance, const Pt3D* points,
                             EntData* target) {
    if (target == nullptr)
        return 0;
    std::vector<Pt3D> grid;
    if (points == nullptr) {
        auto* surface = dynamic_cast<ASurfClass*>(target);
        if (surface == nullptr)
            return 0;
        tolerance = surface->FitTolerance;
        nu = surface->FitCountU;
        nv = surface->FitCountV;
        const Pt3D* own = surface->AccessPts(-99);
        if (own == nullptr || nu < 1 || nv < 1 ||
            surface->GetNumPts() < static_cast<int64_t>(nu) * nv)
            return 0;
        grid.assign(own, own + static_cast<size_t>(nu) * nv);
    } else {
        if (nu < 1 || nv < 1)
            return 0;
        grid.assign(points, points + static_cast<size_t>(nu) * nv);
    }
    BodyData* sheet = nullptr;
    if (!KernelFitSplineSheet(nu, nv, tolerance, grid, &sheet).ok())
        return 0;
    return Store(target, sheet);
}
