// The enable states of the selection- and clipboard-dependent menu items.
#include "menus/menu_states.h"

#include "app/app_context.h"
#include "document/ent_list.h"
#include "document/select_set.h"
#include "menus/menu_bar.h"

namespace {
constexpr int16_t kEditMenu = 130;
constexpr int16_t kCutItem = 3;
constexpr int16_t kCopyItem = 4;
constexpr int16_t kPasteItem = 7;
constexpr int16_t kClearItem = 8;
}  // namespace

void UpdateEditMenus(int16_t) {
    const int16_t selected = gSelect && gSelect->GetCount() > 0 ? 1 : 0;
    qenMenuBar::EnableItem(kEditMenu, kCutItem, selected);
    qenMenuBar::EnableItem(kEditMenu, kCopyItem, selected);
    qenMenuBar::EnableItem(kEditMenu, kClearItem, selected);
    const bool clipboard = gAppContext && gAppContext->clipboard &&
                           EntListClass::GetFirst(gAppContext->clipboard) != nullptr;
    qenMenuBar::EnableItem(kEditMenu, kPasteItem, clipboard ? 1 : 0);
}
