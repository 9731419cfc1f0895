// Release of entities' render primitives.
#include "document/lw_primitive.h"

void LwPrimitive_Release(LwPrimitive** slot) {
    if (slot == nullptr)
        return;
    delete *slot;
    *slot = nullptr;
}
