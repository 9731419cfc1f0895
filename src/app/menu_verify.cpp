// The Verify menu. Separators take item numbers here: the numbers run on past them.
#include "app/menu_verify.h"

#include "app/menu_bars.h"

qenMenu* Menu_Build204() {
    qenMenu* menu = Menu_NewMenu(204, 3150);
    // The entries do not stand in the order of their item numbers.
    Menu_AppendRows(menu, {{8, 5519}, {6, 4646}, {7, 5720}, {5, 3153}, {1, 3154}});
    return menu;
}

qenMenu* Menu_Build137() {
    qenMenu* menu = Menu_NewMenu(137, 1800);
    Menu_AppendRows(menu, {{1, 1801}, {2, 1802}, {3, 1803}, {4, 1804}, kMenuSeparatorRow,
                           {6, 1805}, {7, 1806}, {8, 1807}, {9, 1808}, {10, 3155},
                           kMenuSeparatorRow, {12, 3475}, {13, 3474}, {14, 4406},
                           kMenuSeparatorRow, {16, 1811}, {17, 1812}, kMenuSeparatorRow});
    menu->AppendSubmenu(Menu_Build204());
    return menu;
}
