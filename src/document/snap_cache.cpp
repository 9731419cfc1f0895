// The snap-point cache of an entity: freeing it with its records.
#include "document/snap_cache.h"

#include "base/memory.h"

void DraftAsst_FreeSnapCache(SnapPointCache* cache) {
    if (!cache)
        return;
    MemFree(cache->records);
    cache->records = nullptr;
    cache->count = 0;
    MemFree(cache);
}
