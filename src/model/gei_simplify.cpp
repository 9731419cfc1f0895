// Merging the faces of an entity's body that lie on one surface.
#include "model/gei_simplify.h"

#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_merge_faces.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"

namespace {

constexpr double kPlaneTolerance = 0.0005;

}  // namespace

int16_t GEI_MergeCoplanarFaces(EntData* entity, int32_t counts[4]) {
    if (counts == nullptr)
        return 0;
    for (int i = 0; i < 4; ++i)
        counts[i] = 0;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy) || copy == nullptr)
        return 0;
    KernelCountFacesBySurface(copy, &counts[0], &counts[1]);
    BodyData* healed = nullptr;
    const int16_t ok = GEI_HealBody(copy, &healed);
    GEI_DeleteAcisEntity(copy);
    if (!ok || healed == nullptr)
        return 0;
    // A body that cannot be simplified or merged is stored healed, as it is.
    KernelSimplifyAndMergeFaces(healed, kPlaneTolerance);
    KernelCountFacesBySurface(healed, &counts[2], &counts[3]);
    GEI_SetEntity(entity, healed, 0);
    return 1;
}
