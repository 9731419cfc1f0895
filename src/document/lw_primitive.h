// Render primitives of entities: the handle an entity keeps of what the renderer built for it,
// and its release so that the renderer rebuilds it on its next drawing.
#pragma once

// A render primitive; the renderer derives its own kinds from it.
struct LwPrimitive {
    virtual ~LwPrimitive() = default;
};

// Destroys the primitive held in the slot and clears the slot; nothing for a null slot or an
// empty one.
void LwPrimitive_Release(LwPrimitive** slot);
