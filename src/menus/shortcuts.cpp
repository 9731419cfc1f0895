// The keyboard shortcut sets. The sets and their manager come with the menus; until then the
// table is loaded empty.
#include "menus/shortcuts.h"

namespace {
bool gLoaded = false;
}  // namespace

void Shortcut_LoadSet() { gLoaded = true; }
void Shortcut_FreeTable() { gLoaded = false; }
bool Shortcut_IsLoaded() { return gLoaded; }

int16_t Shortcut_KeyOfCommand(int16_t, int16_t, int16_t, uint8_t* key) {
    if (key)
        *key = 0;
    return 0;
}
