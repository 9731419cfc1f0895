// The renderer's primitive kept by an entity between renders: released (and so destroyed in
// the renderer) by the entity when its geometry changes or it is destroyed.
#pragma once

#include "document/lw_primitive.h"
#include "raytrace/li_primitive.h"

struct LwRenderPrimitive : LwPrimitive {
    explicit LwRenderPrimitive(rt::LiHandle primitive) : handle(primitive) {}
    ~LwRenderPrimitive() override {
        if (handle)
            rt::LiPrimitiveDestroy(handle);  // lists that hold it keep it; a stale handle is refused
    }
    rt::LiHandle handle = 0;
};

// The handle an entity's slot holds (0 for none).
inline rt::LiHandle LwRenderPrimitive_Handle(const LwPrimitive* slot) {
    const auto* held = dynamic_cast<const LwRenderPrimitive*>(slot);
    return held ? held->handle : 0;
}
