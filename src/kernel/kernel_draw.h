// Drawing kernel bodies in the current view: edges in world space, vertices of bodies without
// edges, and single faces or edges in a colour.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

class EntData;
class Matrix3D;

// Draws the body's edges in the current view (world space; the transform is not used, the
// body's own placement is already in its shape), or its vertices as points when it has no
// edges. The entity's display settings may be null.
void GEI_DrawBodyEdges(BodyData* kernel, const Matrix3D* transform, EntData* entity,
                       int16_t flag);
// Draws one face (its edges) or edge of a body in the current colour.
void KernelDrawSubEntity(const KernelRef& entity);
