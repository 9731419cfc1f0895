// The Text menu and its submenus.
#include "app/menu_text.h"

#include "app/menu_bars.h"

qenMenu* Menu_BuildFontList(int32_t menuId) { return Menu_NewMenu(menuId, 1945); }

qenMenu* Menu_Build156() {
    qenMenu* menu = Menu_NewMenu(156, 1928);
    Menu_AppendRows(menu, {{1, 1929}, {2, 1930}, {3, 1931}, {4, 1932}, {5, 1933}, {6, 1934},
                           {7, 1935}, {8, 1936}, {9, 1937}, kMenuSeparatorRow, {11, 1938},
                           {12, 1939}, {13, 1940}, {14, 1941}, {15, 1942}, kMenuSeparatorRow,
                           {17, 1943}});
    return menu;
}

qenMenu* Menu_Build146() {
    qenMenu* menu = Menu_NewMenu(146, 1922);
    Menu_AppendRows(menu, {{1, 1923}, {2, 1924}, {3, 1925}, {4, 1926}});
    return menu;
}

qenMenu* Menu_Build135() {
    qenMenu* menu = Menu_NewMenu(135, 1789);
    menu->AppendSubmenu(Menu_BuildFontList(144));
    menu->AppendSubmenu(Menu_Build156());
    menu->AppendSubmenu(Menu_Build146());
    Menu_AppendRows(menu, {kMenuSeparatorRow, {5, 1790}, {6, 1791}, {7, 1792},
                           kMenuSeparatorRow, {9, 2136}, {10, 288}, {11, 2137}});
    return menu;
}
