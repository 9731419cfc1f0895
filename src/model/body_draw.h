// Drawing kernel bodies through the draw target: edges in world space, vertices of bodies
// without edges, single faces or edges in the current colour, tolerant edges in the highlight
// colour; and the closedness test that draws the tolerant edges it meets.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

class EntData;
class Matrix3D;

// Draws the body's edges (world space; the transform is not used, the body's own placement is
// already in its shape), or its vertices as points when it has no edges. The entity's display
// settings may be null.
void GEI_DrawBodyEdges(BodyData* kernel, const Matrix3D* transform, EntData* entity,
                       int16_t flag);
// Draws one face (its edges) or edge of a body in the current colour.
void KernelDrawSubEntity(const KernelRef& entity);
// Draws a tolerant edge in the highlight colour.
void KernelDrawTolerantEdge(const KernelRef& edge);

// KernelIsClosedBody; with drawFlag set the tolerant edges it meets are drawn in the highlight
// colour.
int16_t GEI_IsClosedBody(BodyData* body, int16_t drawFlag);
