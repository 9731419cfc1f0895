// The keyboard shortcut sets. The sets and their manager come with the menus; until then the
// table is loaded empty.
#include "menus/shortcuts.h"

namespace {
bool gLoaded = false;
}  // namespace

void Shortcut_LoadSet() { gLoaded = true; }
void Shortcut_FreeTable() { gLoaded = false; }
bool Shortcut_IsLoaded() { return gLoaded; }
