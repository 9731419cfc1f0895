// The enable states of the selection- and clipboard-dependent menu items.
#include "menus/menu_states.h"

#include "app/app_context.h"
#include "app/win_clipboard.h"
#include "document/ent_list.h"
#include "document/select_set.h"
#include "menus/menu_bar.h"

namespace {
constexpr int16_t kEditMenu = 130;
constexpr int16_t kCutItem = 4;
constexpr int16_t kCopyItem = 5;
constexpr int16_t kPasteItem = 7;
constexpr int16_t kSelectChainItem = 10;
constexpr int16_t kWindowMenu = 138;
constexpr int16_t kSolidsPaletteItem = 4;
}  // namespace

void UpdateEditMenus(int16_t) {
    const int16_t selected = gSelect && gSelect->GetCount() > 0 ? 1 : 0;
    qenMenuBar::EnableItem(kEditMenu, kCutItem, selected);
    qenMenuBar::EnableItem(kEditMenu, kCopyItem, selected);
    if (selected)
        qenMenuBar::EnableItem(kEditMenu, kSelectChainItem, 1);
    // Paste: a picture on the clipboard or objects on the program's own clipboard.
    qenMenuBar::EnableItem(kEditMenu, kPasteItem, Win_CanPaste() ? 1 : 0);
    qenMenuBar::EnableItem(kWindowMenu, kSolidsPaletteItem, 1);
}
