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
constexpr int16_t kLayerMenu = 131;
constexpr int16_t kArrangeEntry = 7;
constexpr int16_t kGroupMenu = 141;
constexpr int16_t kVerifyMenu = 137;
constexpr int16_t kSolidsPaletteItem = 4;
}  // namespace

void UpdateEditMenus(int16_t) {
    const int16_t selected = gSelect && Select_Count(0) > 0 ? 1 : 0;
    // The items that act on the selection.
    for (int16_t item : {kCutItem, kCopyItem, int16_t(13), int16_t(14), int16_t(15), int16_t(16),
                         int16_t(17), int16_t(23)})
        qenMenuBar::EnableItem(kEditMenu, item, selected);
    // Select Chain needs a selection to start from; it is not greyed again without one.
    if (selected)
        qenMenuBar::EnableItem(kEditMenu, kSelectChainItem, 1);
    for (int16_t item : {int16_t(1), int16_t(2), int16_t(3)})
        qenMenuBar::EnableItem(kGroupMenu, item, selected);
    qenMenuBar::EnableItem(kLayerMenu, kArrangeEntry, selected);
    for (int16_t item : {int16_t(6), int16_t(7), int16_t(9), int16_t(10), int16_t(12), int16_t(13)})
        qenMenuBar::EnableItem(kVerifyMenu, item, selected);
    // Paste: a picture on the clipboard or objects on the program's own clipboard.
    qenMenuBar::EnableItem(kEditMenu, kPasteItem, Win_CanPaste() ? 1 : 0);
    qenMenuBar::EnableItem(kWindowMenu, kSolidsPaletteItem, 1);
}
