// Release of the renderer primitives held by entities. No renderer makes primitives yet, so a
// slot only ever holds null and releasing it clears it.
#include "render/lw_primitive.h"

void LwPrimitive_Release(void** slot) {
    if (slot)
        *slot = nullptr;
}
