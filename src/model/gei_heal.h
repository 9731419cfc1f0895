// The healing calls on entities: the tolerant edges and vertices of an entity's body (counted,
// and drawn when asked), a solid healed or simplified in its entity, and the count of a body's
// faces by their surfaces.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

class EntData;

// Counts the tolerant edges and vertices of the entity's body; with draw set each tolerant
// edge is drawn in green with a solid pen of width 2 (and each tolerant vertex as a point),
// and the pen goes back to width 1 and named colour 0 afterwards. 1 when either count is above
// 0, else 0 (also for an entity without a body).
int16_t GEI_DrawTolerantEdges(EntData* entity, int16_t draw, int32_t* edges, int32_t* vertices);

// A copy of the entity's body healed alone (stitch and geometry-build tolerance 0.1, made
// tolerant, checked): a healed body, closed or open, is stored in the entity (1); one that
// fails the check is replaced by the unhealed copy simplified, stored when the simplification
// works (1); otherwise the entity keeps its body (0).
int16_t GEI_SimplifySolid(EntData* entity);

// The faces of the body: analytic (plane, cylinder and cone, sphere, torus) and all others.
void GEI_CountFacesBySurface(const BodyData* body, int32_t* other, int32_t* analytic);
