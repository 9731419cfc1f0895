// The palette context menu.
#include "menus/context_menus.h"

#include "menus/menu_bar.h"

#include "app/win_fonts.h"
#include "menus/tool_palettes.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"

// Builds a local pop-up menu, tracks it at the given point and records the choice in the caller's
// array. A null checks leaves items 4 to 7 unmarked and nothing toggled.
int16_t Palette_ShowContextMenu(w32::HWND owner, int16_t x, int16_t y, uint8_t checks[8]) {
    PopupMenu menu(61);
    const char* texts[8] = {"", "Palette", "Collapse", "", "Top", "Bottom", "Right", "Left"};
    for (int16_t i = 1; i <= 7; ++i) {
        if (i == 3) {
            menu.AppendSeparator(i);
            continue;
        }
        menu.AddItem(i, texts[i]);
        if (i <= 2)
            menu.EnableItem(i, 0);
        else if (checks)
            menu.CheckItem(i, checks[i]);
    }
    const int16_t chosen = menu.Track(owner, x, y, 0, nullptr);
    // Any nonzero check becomes 0 and 0 becomes 1; other results leave the array untouched.
    if (chosen >= 4 && chosen <= 7 && checks)
        checks[chosen] = checks[chosen] ? 0 : 1;
    return chosen;
}
