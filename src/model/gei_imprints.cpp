// Curves imprinted on copies of entity bodies along a direction, and the imprint feature.
#include "model/gei_imprints.h"

#include <cmath>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "kernel/ops/body_imprint.h"
#include "kernel/kernel_body.h"
#include "model/entity_wires.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"

namespace {

// The body with one curve imprinted (a new body), or null after a reported failure.
BodyData* ImprintOne(BodyData* body, EntData* curve, const Pt3D& direction, int32_t faceId,
                     int16_t mode, EntData* blamed) {
    BodyData* wire = nullptr;
    if (!GEI_EntityToWire(curve, &wire) || wire == nullptr) {
        GEI_DeleteAcisEntity(wire);
        GEI_ReportError(KernelResult::Failure(KERR_NO_BODY, "the curve has no kernel curve"),
                        blamed, nullptr);
        return nullptr;
    }
    BodyHolder heldWire(wire);
    BodyData* made = nullptr;
    const KernelResult r = KernelImprintAlongDirection(body, wire, direction, faceId, mode, &made);
    if (!r.ok()) {
        GEI_ReportError(r, blamed, nullptr);
        return nullptr;
    }
    return made;
}

// The face id and the imprint mode the target keeps.
void ImprintSettings(EntData* target, int32_t* faceId, int16_t* mode) {
    *faceId = -1;
    *mode = 0;
    // A solid's reference id 1 and dimension 0, a kernel surface's face id and dimension value
    // 1: the feature fields of either.
    const FeatureFieldSlots fields = FeatureFieldsOf(target);
    if (fields.faceId && fields.dimensions) {
        *faceId = *fields.faceId;
        *mode = std::isfinite(fields.dimensions[0]) ? static_cast<int16_t>(fields.dimensions[0])
                                                    : 0;
    }
}

}  // namespace

BodyData* GEI_ImprintAlongDirection(EntData* target, EntData* tool, Pt3D direction,
                                    int32_t faceId, int16_t mode) {
    BodyData* copy = nullptr;
    if (target == nullptr || !GEI_CopyBody(target, &copy) || copy == nullptr)
        return nullptr;
    if (mode != KIMPRINT_PROJECT && mode != KIMPRINT_SWEEP && mode != KIMPRINT_TO_FACE)
        return copy;
    BodyData* made = ImprintOne(copy, tool, direction, faceId, mode, target);
    if (made == nullptr)
        return copy;
    GEI_DeleteAcisEntity(copy);
    return made;
}

int16_t GEI_ImprintFeature(EntData* source, EntData* target, Pt3D direction, int16_t skip,
                           qenList* curves) {
    if (skip != 0 || source == nullptr)
        return 0;
    BodyData* body = nullptr;
    if (!GEI_CopyBody(source, &body) || body == nullptr)
        return 0;
    int32_t faceId = -1;
    int16_t mode = 0;
    ImprintSettings(target, &faceId, &mode);
    const int32_t count = curves ? curves->GetCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* curve = static_cast<EntData*>(curves->GetItem(i));
        if (curve == nullptr)
            continue;
        if (mode != KIMPRINT_PROJECT && mode != KIMPRINT_SWEEP && mode != KIMPRINT_TO_FACE)
            break;  // another mode imprints nothing: the plain copy
        if (BodyData* next = ImprintOne(body, curve, direction, faceId, mode, target)) {
            GEI_DeleteAcisEntity(body);
            body = next;
        }
    }
    if (target == nullptr) {
        GEI_DeleteAcisEntity(body);
        return 0;
    }
    GEI_SetEntity(target, body, 0);
    return 1;
}
