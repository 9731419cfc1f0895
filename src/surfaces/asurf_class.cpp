// The kernel-surface entity's body slot.
#include "surfaces/asurf_class.h"

#include "model/gei_entity.h"
#include "solids/facet_cache.h"

ASurfClass::ASurfClass() {
    SetType(QEN_ASURFACE);
}

ASurfClass::~ASurfClass() {
    GEI_DetachEntity(this);
    delete FaceList;
    FaceList = nullptr;
}
