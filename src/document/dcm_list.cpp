// The constraint records an entity owns.
#include "document/dcm_list.h"

#include "document/ent_data.h"

void DCMList::Clear() {
    for (int32_t i = 0; i < GetCount(); ++i)
        delete static_cast<EntData*>(GetItem(i));
    RemoveAll(0, 0);
}
