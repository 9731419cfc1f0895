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

// What a repair of an entity's body found and made.
struct BodyRepair {
    BodyData* body = nullptr;  // the repaired copy (the caller owns it); null when none
    int32_t facesBefore = 0, facesAfter = 0;
    int32_t edgesBefore = 0, edgesAfter = 0;
    bool closedBefore = false, closedAfter = false;
};
// A repaired copy of the entity's body, the entity left as it is: the body healed alone with
// the options of GEI_HealBody (gaps up to 0.01 sewn, the result fixed at 0.01 and checked),
// and where that gives nothing usable again with those of GEI_SimplifySolid (0.1, made
// tolerant, checked). A copy is usable when it passes the kernel's check and, for a body that
// encloses a volume (a solid's), is closed. 1 with repair->body, 0 when the body could not be
// repaired (or there is none); the counts are filled either way.
int16_t GEI_RepairEntityBody(EntData* entity, BodyRepair* repair);

// The faces of the body: analytic (plane, cylinder and cone, sphere, torus) and all others.
void GEI_CountFacesBySurface(const BodyData* body, int32_t* other, int32_t* analytic);
