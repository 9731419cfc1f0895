// The drafting assistant's snap points of entities: each entity keeps a cache of the points the
// cursor can snap to, grouped by snap kind (document/snap_cache.h), built when the entity is
// rebuilt.
#pragma once

#include "document/snap_cache.h"

class EntData;

class DraftAsst {
public:
    // Rebuilds the snap points of an entity by its type. The generators come with the point
    // input; until then no entity gets a cache.
    static void BuildSnapPoints(EntData* entity);
};

// Deletes the drafting assistant's state at shut-down. The assistant keeps no state of its
// own yet.
void DraftAsst_Delete();
