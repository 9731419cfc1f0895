// Release of entities' render primitives.
#include "render/lw_primitive.h"

void LwPrimitive_Release(LwPrimitive** slot) {
    if (slot == nullptr)
        return;
    delete *slot;
    *slot = nullptr;
}
