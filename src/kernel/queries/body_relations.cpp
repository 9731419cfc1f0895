// The edge-in-entity test over the sampled edge relation of body_cover.
#include "kernel/queries/body_relations.h"

#include "kernel/ops/body_cover.h"

bool GEI_EdgeInEntity(const KernelRef& edge, const KernelRef& entity, int16_t code) {
    int16_t a = kEdgeOffSurface, b = kEdgeOutside;
    // A failed relation answers false for every code, kEdgeInOutside included, so false alone does
    // not prove where the edge lies.
    if (!KernelEdgeEntityRelation(edge, entity, &a, &b))
        return false;
    const bool face = entity.kind == KernelKind::Face;
    const bool edgeOrBody = entity.kind == KernelKind::Edge || entity.kind == KernelKind::Body;
    if (!face && !edgeOrBody)
        return b == kEdgeInside;
    switch (code) {
    case kEdgeInInside: return b == kEdgeInside;
    case kEdgeInBoundary: return b == kEdgeTouching;
    case kEdgeInCrossing: return b == kEdgeCrossing;
    // The output read depends on the kind: a face needs b to be outside, while an edge or body
    // reads a, which makes code 4 answer as code 0.
    case kEdgeInOutside: return face ? b == kEdgeOutside : a == kEdgeOnSurface;
    default: return a == kEdgeOnSurface;  // 0, and any code above 4 (or below 0)
    }
}
