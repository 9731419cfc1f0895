// Render primitives of entities: the handle an entity keeps of what the renderer built for it,
// and its release so that the renderer rebuilds it on its next drawing.
#pragma once

// A render primitive; the renderer derives its own kinds from it.
struct LwPrimitive {
    virtual ~LwPrimitive() = default;
};

// Releases an entity's render primitive (null: nothing). The caller clears its handle.
void LwPrimitive_Release(LwPrimitive* handle);
