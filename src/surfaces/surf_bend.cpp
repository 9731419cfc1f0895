// Rebuild of the bent surfaces: a body bent about an axis line (kind 70) or onto a path curve
// (kind 71).
#include "document/links/link_mgr.h"
#include "math/point_geometry.h"
#include "model/kernel_report.h"
#include "model/warp_bodies.h"
#include "surfaces/asurf_class.h"

namespace {

// Regenerates a bent surface from the parents linked to it: role 1 gives the source body, role 2
// the path curve or axis line. A path bend passes both straight on, while an axis bend first
// copies the line's start point and direction into the surface.
EntData* Parent(ASurfClass* surface, int32_t role) {
    EntData* parent = nullptr;
    if (!LINK_GetPLink(surface->Links, LINK_SOLID_BEND, role, &parent))
        return nullptr;
    return parent;
}

}  // namespace

int16_t SurfRegen_Bend(ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    EntData* source = Parent(surface, 1);
    EntData* second = Parent(surface, 2);
    if (surface->IsSubType(255) == ASURF_KIND_PATH_BEND)
        return GEI_BendToPathCurve(source, second, surface);
    // Without a second parent, the bend proceeds with the axis the surface already holds.
    if (second != nullptr) {
        Pt3D p0, p1;
        if (second->NumDefPts >= 2) {
            second->GetPts(&p0, 0);
            second->GetPts(&p1, 1);
        }
        if (second->NumDefPts < 2 || Pt3DDistance(p0, p1) == 0.0) {
            GEI_ReportText(WARP_TEXT_BEND_AXIS, surface);
            return 0;
        }
        surface->XAxis = p1 - p0;
        if (surface->NumDefPts < 1)
            surface->AssignPts(&p0, 1);
        else
            surface->SetPts(0, p0);
    }
    return GEI_BendEntity(source, surface);
}
