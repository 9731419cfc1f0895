// Silhouette curves of bodies and the outline of plane entities.
#include "surfaces/gei_silhouette.h"

#include <new>

#include "base/qen_list.h"
#include "curves/entity_edge_curves.h"
#include "curves/line_class.h"
#include "entities/surf_class.h"
#include "model/gei_entity.h"

bool GEI_SilhouetteCurves(EntData* entity, const Pt3D& eye, const Pt3D& target,
                          qenList* curves) {
    if (entity == nullptr || curves == nullptr || (target - eye).Length() <= 0.0)
        return false;
    if (auto* plane = dynamic_cast<SurfClass*>(entity);
        plane != nullptr && entity->IsSubType(255) == kSurfPlaneSubtype) {
        // The corners of its outline as it is drawn (points 1 to 4 about the centre), else
        // those of the marker square.
        Pt3D corners[5];
        if (plane->GetNumPts() >= 5) {
            for (int32_t i = 0; i < 4; ++i)
                plane->GetPts(&corners[i], i + 1);
            corners[4] = corners[0];
        } else {
            plane->ComputeCorners(corners, 1.0);
        }
        auto* outline = new (std::nothrow) LineClass(corners, 5);
        if (outline == nullptr)
            return false;
        outline->Header.layer = entity->Header.layer;
        outline->Header.lineStyle = entity->Header.lineStyle;
        curves->Append(outline);
        return true;
    }
    if (GEI_GetEntity(entity) == nullptr)
        return false;
    // Mode 0: a parallel view.
    return GEI_EntityEdgesToCurves(entity, 0, 1, &eye, &target, nullptr, curves) != 0;
}
