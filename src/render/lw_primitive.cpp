// Release of entities' render primitives.
#include "render/lw_primitive.h"

void LwPrimitive_Release(LwPrimitive* handle) {
    delete handle;
}
