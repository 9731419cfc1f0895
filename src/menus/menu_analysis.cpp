// The surface-analysis submenu.
#include "menus/menu_analysis.h"

#include <utility>

#include "menus/menu_bars.h"

// Builds a menu from number and text pairs; list order sets the positions, so item 8 comes first.
qenMenu* Menu_Build204() {
    qenMenu* menu = Menu_NewMenu(204, 3150);
    for (auto [item, text] : {std::pair{8, 5519u}, {6, 4646u}, {7, 5720u}, {5, 3153u}, {1, 3154u}})
        Menu_AppendTextItem(menu, item, text);
    return menu;
}
