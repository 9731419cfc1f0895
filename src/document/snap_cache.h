// The snap points an entity keeps for the drafting assistant: the entity owns the cache, the
// interface builds it when first asked for and drops it when the entity is rebuilt
// (DocumentEvents::EntityRebuilt).
#pragma once

#include <cstdint>

struct Pt3D;

// One entity's snap points: records of three doubles; each group is a header record (x the
// number of points, y the snap kind) followed by its points.
struct SnapPointCache {
    int32_t count = 0;
    Pt3D* records = nullptr;  // MemAlloc'd
};

// Frees a cache and its records; nothing for null.
void DraftAsst_FreeSnapCache(SnapPointCache* cache);
