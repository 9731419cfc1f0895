// The drafting assistant's snap points of entities.
#include "input/draft_asst.h"

#include "base/memory.h"
#include "document/ent_data.h"

void DraftAsst::BuildSnapPoints(EntData* /*entity*/) {}

void DraftAsst_FreeSnapCache(SnapPointCache* cache) {
    if (!cache)
        return;
    MemFree(cache->records);
    cache->records = nullptr;
    cache->count = 0;
    MemFree(cache);
}
