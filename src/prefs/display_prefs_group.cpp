// The display preferences of entity kinds, as the entities read them.
#include "prefs/display_prefs_group.h"

#include "prefs/prefs_store.h"

int16_t qenDisplayPrefsGroup::GetModeForType(int32_t type) {
    if (gPrefsStore == nullptr)
        return 2;
    qenPrefsGroup* group = gPrefsStore->FindGroup("Display");
    if (group == nullptr)
        return 2;
    const bool curve = type == 1 || (type >= 8 && type <= 13) || type == 16 || type == 17;
    PrefsEntry* entry = group->FindEntry(curve ? "CurveQuality" : "Quality");
    if (entry == nullptr || entry->number < 0 || entry->number > 5)
        return 2;
    return entry->number;
}
