// Slices of entity bodies as program curves.
#include "model/gei_slices.h"

#include <vector>

#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "document/ent_data.h"
#include "kernel/body_slices.h"
#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"

namespace {

// The section edges are in world space already: no transform is applied again.
constexpr int16_t kEdgeToCurveTransformed = 6;

}  // namespace

int16_t GEI_PlanarSliceToCurves(EntData* entity, Pt3D planePoint, Pt3D planeNormal,
                                double /*tolerance*/, qenList* curves) {
    BodyData* body = entity != nullptr ? GEI_GetEntity(entity) : nullptr;
    if (body == nullptr)
        return 0;
    // Works on the by-value copy, so the caller's normal keeps its length.
    planeNormal.Normalize();
    std::vector<BodyData*> edges;
    const KernelResult r = KernelPlanarSliceEdges(body, planePoint, planeNormal, edges);
    if (!r.ok()) {
        GEI_ReportFailure(r);
        return 0;
    }
    const Matrix3D identity;
    // Each section edge becomes at most one curve; one that cannot be converted is skipped, and
    // the method still returns 1.
    for (BodyData* edge : edges) {
        EntData* curve = nullptr;
        if (GEI_EdgeToCurve(KernelRef{edge, KernelKind::Edge, 1}, &identity,
                            kEdgeToCurveTransformed, entity->Header.displayQuality, &curve) &&
            curve != nullptr) {
            // The list receives the curve when Append succeeds; a curve with no list, or refused
            // by it, is deleted here or it would leak.
            if (curves == nullptr || !curves->Append(curve))
                delete curve;
        }
        // Freed whether or not the conversion worked; the curve does not need the edge any more.
        GEI_DeleteAcisEntity(edge);
    }
    return 1;
}
