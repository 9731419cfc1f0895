// Slices of entity bodies as program curves tagged with the faces they lie on.
#include "curves/gei_slices.h"

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "document/ent_data.h"
#include "kernel/ops/body_slices.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"

int16_t GEI_PlanarSliceToCurves(EntData* entity, Pt3D planePoint, Pt3D planeNormal,
                                double /*tolerance*/, qenList* curves) {
    if (entity == nullptr || GEI_GetEntity(entity) == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy) || copy == nullptr)
        return 0;
    BodyHolder heldCopy(copy);
    BodyData* wire = nullptr;
    if (!KernelPlanarSliceWire(copy, planePoint, planeNormal, &wire).ok() || wire == nullptr)
        return 0;
    BodyHolder heldWire(wire);
    return GEI_SliceWireToCurves(wire, copy, entity->Header.displayQuality, curves);
}

int16_t GEI_SliceWireToCurves(BodyData* wire, BodyData* sliced, int16_t quality, qenList* out) {
    // The new curves are tagged on their own list, so that curves the caller had in the list
    // before do not upset the pairing of edges and curves.
    qenList made;
    const int16_t result = GEI_BodyEdgesToCurves(wire, 0, quality, 0, nullptr, &made);
    GEI_TagSliceCurvesWithFaceIds(wire, sliced, &made);
    for (int32_t i = 0; i < made.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(made.GetItem(i));
        if (out == nullptr || !out->Append(curve))
            delete curve;
    }
    return result;
}

void GEI_TagSliceCurvesWithFaceIds(BodyData* wire, BodyData* sliced, qenList* curves) {
    if (wire == nullptr || sliced == nullptr || curves == nullptr)
        return;
    const int32_t edges = KernelCount(wire, KernelKind::Edge);
    if (edges != curves->GetCount())
        return;
    const int32_t faces = KernelCount(sliced, KernelKind::Face);
    for (int32_t i = 1; i <= edges; ++i) {
        const KernelRef edge{wire, KernelKind::Edge, i};
        for (int32_t f = 1; f <= faces; ++f) {
            const KernelRef face{sliced, KernelKind::Face, f};
            if (!GEI_EdgeLiesOnFace(edge, face))
                continue;
            if (auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->GetItem(i - 1)))) {
                const int32_t id = GEI_GetEntityId(face);
                curve->faceId1 = id;
                curve->faceId2 = id;
                curve->SetEdgeId(id);
            }
            break;
        }
    }
}
