// The Dimension menu.
#include "app/menu_dimension.h"

#include "app/menu_bars.h"
#include "app/menu_dim_formats.h"
#include "app/menu_text.h"

namespace {

constexpr int32_t kArrowMenu = 163;
constexpr int32_t kArrowPictures[11] = {10060, 10061, 10062, 10063, 10064, 10065,
                                        10066, 10067, 10083, 10084, 10085};

}  // namespace

int32_t Menu_ArrowPicture(int32_t kind) {
    return kind >= 1 && kind <= 11 ? kArrowPictures[kind - 1] : 0;
}

qenMenu* Menu_Build175() {
    qenMenu* menu = Menu_NewMenu(175, 1968);
    Menu_AppendRows(menu, {{1, 1969}, {2, 1970}, {3, 1971}, {4, 1972}, {5, 1973}, {6, 1974},
                           {7, 1975}, {8, 1976}, kMenuSeparatorRow, {10, 1977}});
    return menu;
}

qenMenu* Menu_Build185() {
    qenMenu* menu = Menu_NewMenu(185, 1953);
    Menu_AppendRows(menu, {{1, 1954}, {2, 1955}, {3, 1956}, {4, 1957}, {5, 1958}, {6, 1959},
                           {7, 1960}, {8, 1961}, kMenuSeparatorRow, {10, 1962}, {11, 1963},
                           {12, 1964}, {13, 1965}, kMenuSeparatorRow, {15, 1966}});
    return menu;
}

qenMenu* Menu_Build163() {
    qenMenu* menu = Menu_NewMenu(kArrowMenu, 1951);
    for (int32_t n = 1; n <= 11; ++n)
        menu->AppendBitmapItem(new qenBitmapItem(Menu_ArrowPicture(n), kArrowMenu * 256 + n,
                                                 Menu_ItemCallback, kArrowMenu, n));
    return menu;
}

qenMenu* Menu_Build181() {
    qenMenu* menu = Menu_NewMenu(181, 1947);
    Menu_AppendRows(menu, {{1, 1948}, {2, 1949}});
    return menu;
}

qenMenu* Menu_Build136() {
    qenMenu* menu = Menu_NewMenu(136, 1794);
    Menu_AppendRows(menu, {{1, 1796}, kMenuSeparatorRow});
    menu->AppendSubmenu(Menu_Create176());
    menu->AppendSubmenu(Menu_Create177());
    menu->AppendSubmenu(Menu_Build195());
    menu->AppendSeparator();
    menu->AppendSubmenu(Menu_Build174());
    menu->AppendSubmenu(Menu_BuildFontList(178));
    menu->AppendSubmenu(Menu_Build179());
    menu->AppendSubmenu(Menu_Build180());
    menu->AppendSubmenu(Menu_Build184());
    menu->AppendSeparator();
    menu->AppendSubmenu(Menu_Build175());
    menu->AppendSubmenu(Menu_Build185());
    menu->AppendSubmenu(Menu_Build186());
    menu->AppendSeparator();
    menu->AppendSubmenu(Menu_Build163());
    // Arrow Size stands at position 18: its command (136, 17) is not position 17.
    Menu_AppendTextItem(menu, 17, 1798);
    menu->AppendSubmenu(Menu_Build181());
    return menu;
}
