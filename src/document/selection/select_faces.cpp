// The faces picked on selected solids and surfaces written into their references, for the
// commands that read the picked faces from the entity.
#include "document/ent_data.h"
#include "document/selection/select_set.h"

int32_t SelectSet::MarkSelectedFaces(int32_t type) {
    int32_t added = 0;
    for (int32_t i = 0; i < GetCount(); ++i) {
        SelHit* item = Item(i);
        if (!item || !item->entity || item->kind != 6 || !item->entity->IsType(type))
            continue;
        for (int32_t k = 0; k < item->IndexCount(); ++k) {
            const int32_t id = item->Index(k);
            if (id < 0)
                continue;
            const int32_t before = item->entity->NumRefs;
            item->entity->AddRef(id, 6);
            added += item->entity->NumRefs > before;
        }
    }
    return added;
}
