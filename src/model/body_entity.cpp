// The base operations of the entity classes that hold a kernel entity.
#include "model/body_entity.h"

#include "model/gei_entity.h"

KernelResult BodyEntity::MakeKernelWire(BodyData** /*wire*/) {
    return KernelResult::Failure(KERR_BAD_ARGUMENT, "no kernel form for this curve");
}

bool BodyEntity::TakesSatBody() {
    return GEI_GetEntity(this) != nullptr;
}
