// Renderer primitives held by entities: the release of a primitive slot.
#pragma once

// Destroys the renderer primitive held in the slot and clears the slot; nothing for a null
// slot or an empty one.
void LwPrimitive_Release(void** slot);
