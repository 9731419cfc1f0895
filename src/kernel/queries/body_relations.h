// Whether a kernel edge lies in a face, an edge or a body, by the relation codes the callers
// ask for (the imprint's edge filter, the rib's lump choice).
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

// Relation codes of GEI_EdgeInEntity. Against a face: 0 the edge lies on the face's surface,
// 1 inside the face, 2 on its boundary, 3 crossing it, 4 outside it. Against an edge or a
// body: 0 and 4 the edge lies on or in it, 1 inside, 2 on its boundary, 3 crossing. Against
// anything else every code asks for an edge inside it. Codes above 4 ask what 0 asks.
inline constexpr int16_t kEdgeInOn = 0;
inline constexpr int16_t kEdgeInInside = 1;
inline constexpr int16_t kEdgeInBoundary = 2;
inline constexpr int16_t kEdgeInCrossing = 3;
inline constexpr int16_t kEdgeInOutside = 4;

// True when the edge stands to the entity (a face, edge, vertex or body reference) as the code
// asks; false when it does not or the relation cannot be computed (a missing edge or entity,
// a degenerate edge). Nothing is written and no kernel setting changes.
bool GEI_EdgeInEntity(const KernelRef& edge, const KernelRef& entity, int16_t code);
