// The drafting assistant's snap points of entities: each entity keeps a cache of the points the
// cursor can snap to, grouped by snap kind, built when the entity changes.
#pragma once

#include <cstdint>

class EntData;
struct Pt3D;

// One entity's snap points: records of three doubles; each group is a header record (x the
// number of points, y the snap kind) followed by its points.
struct SnapPointCache {
    int32_t count = 0;
    Pt3D* records = nullptr;  // MemAlloc'd
};

class DraftAsst {
public:
    // Rebuilds the snap points of an entity by its type. The generators come with the point
    // input; until then no entity gets a cache.
    static void BuildSnapPoints(EntData* entity);
};

// Frees a cache and its records; nothing for null.
void DraftAsst_FreeSnapCache(SnapPointCache* cache);
