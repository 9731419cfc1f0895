// The work-plane menu.
#include "app/menu_workplane.h"

#include "app/menu_bars.h"
#include "shell/win_menus.h"

qenMenu* Menu_Build133() {
    qenMenu* menu = Menu_NewMenu(133, 1771);
    Menu_AppendRows(menu, {{1, 4547}, {2, 1772}, {3, 1773}, {4, 1774}, {5, 1775}, {6, 1776},
                           {7, 1777}, {8, 1778}, {9, 1779}, kMenuSeparatorRow, {11, 4548}});
    // The named-plane lists, empty until the work-plane code fills them.
    menu->AppendSubmenu(Menu_NewMenu(12, 4549));
    menu->AppendSubmenu(Menu_NewMenu(13, 4550));
    menu->AppendSubmenu(Menu_NewMenu(14, 4665));
    Menu_AppendRows(menu, {kMenuSeparatorRow, {16, 1744}, {17, 1736, 'G', kMenuModCtrl},
                           {18, 1781}, {19, 4705}});
    return menu;
}
