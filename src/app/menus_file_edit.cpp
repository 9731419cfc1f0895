// The File, Edit and layer menus and the precision submenus of the dimension menu.
#include "app/menus_file_edit.h"
#include "shell/ui_text.h"

#include "app/menu_bars.h"
#include "links/link_texts.h"
#include "links/catalog_library.h"
#include "links/iges_batch.h"
#include "menus/menu_bar.h"
#include "shell/win_clipboard.h"
#include "shell/win_menus.h"

namespace {

constexpr uint8_t kCtrl = kMenuModCtrl;
constexpr uint8_t kAlt = kMenuModAlt;

// One row of a menu table: item 0 is a separator.
struct Row {
    int32_t item;
    uint32_t text;
    uint8_t key = 0;
    uint8_t modifiers = 0;
};

void AppendRows(qenMenu* menu, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        if (r.item == 0)
            menu->AppendSeparator();
        else
            Menu_AppendTextItem(menu, r.item, r.text, r.key, r.modifiers);
    }
}

constexpr Row kSeparator{0, 0};

}  // namespace

qenMenu* Menu_Build129() {
    qenMenu* menu = Menu_NewMenu(129, 1701);
    AppendRows(menu, {{1, 1702, 'N', kCtrl}, {2, 1703, 'O', kCtrl}, kSeparator,
                      {4, 1704, kMenuKeyF4, kCtrl}, {5, 1705, 'S', kCtrl}, {6, 1706},
                      {7, 1707}});
    // Revert has nothing to go back to yet.
    if (qenMenuItem* revert = menu->GetItemAt(menu->GetCount()))
        revert->SetEnabled(0);
    AppendRows(menu, {kSeparator, {9, 1708}, {10, 1709}, {101, 5348}, {12, kTextInsertCatalogPart}});
    if (IgesExport_GetCamCommand())
        AppendRows(menu, {{11, 5317}});
    if (Catalog_Available()) {
        AppendRows(menu, {{kFilePartsCatalogItem, kTextPartsCatalog}});
        if (qenMenuItem* catalog = menu->GetItemAt(menu->GetCount()))
            catalog->SetChecked(Catalog_IsRunning() ? 1 : 0);
    }
    AppendRows(menu, {kSeparator, {14, 1710}, {15, 1711}, kSeparator, {17, 1748}, {18, 1712},
                      {19, 1713, 'P', kCtrl}, {20, 1714}, kSeparator, {22, 1716, 'Q', kCtrl}});
    return menu;
}

qenMenu* Menu_BuildShort129() {
    qenMenu* menu = Menu_NewMenu(129, 1701);
    AppendRows(menu, {{1, 1702, 'N', kCtrl}, {2, 1703, 'O', kCtrl}, kSeparator,
                      {22, 1716, 'Q', kCtrl}});
    return menu;
}

qenMenu* Menu_Build130() {
    qenMenu* menu = Menu_NewMenu(130, 1718);
    AppendRows(menu, {{1, 1618, 'Z', kCtrl}, {2, 3984, 'Y', kCtrl}, kSeparator,
                      {4, 1719, 'X', kCtrl}, {5, 1720, 'C', kCtrl}, {6, 1721},
                      {7, 1722, 'V', kCtrl}});
    // Paste: a picture on the clipboard (asked without pasting).
    if (qenMenuItem* paste = menu->GetItemAt(menu->GetCount()))
        paste->SetEnabled(Win_PasteBitmap(1) ? 1 : 0);
    AppendRows(menu, {kSeparator, {9, 1723, 'A', kCtrl}, {10, 1725, '~', 0}, {11, 1726}});
    if (qenMenuItem* points = menu->GetItemAt(menu->GetCount()))
        points->SetChecked(1);
    AppendRows(menu, {kSeparator, {13, 1727}, {14, 1728}, {15, 1729}, {16, 1730}, {17, 5199},
                      kSeparator, {19, 1745, 'D', kCtrl}});
    return menu;
}

qenMenu* Menu_Build131() {
    qenMenu* menu = Menu_NewMenu(131, 1735);
    AppendRows(menu, {{1, 1739, '7', kAlt}, {2, 1740, '0', kAlt}, {3, 1741, '9', kAlt},
                      {4, 1742, 'L', kCtrl}, kSeparator});
    menu->AppendSubmenu(Menu_Build141());
    menu->AppendSubmenu(Menu_Build183());
    AppendRows(menu, {kSeparator, {10, 1746, 'K', kCtrl}, {11, 1747}, kSeparator, {13, 1822}});
    return menu;
}

qenMenu* Menu_Build141() {
    qenMenu* menu = Menu_NewMenu(141, 1855);
    AppendRows(menu, {{1, 1856}, {2, 1857}, {3, 1858}, {4, 1859}});
    return menu;
}

qenMenu* Menu_Build183() {
    qenMenu* menu = Menu_NewMenu(183, 1849);
    AppendRows(menu, {{1, 1850}, {2, 1851}, {3, 1852}, {4, 1853}});
    return menu;
}

void Menu_Build176(qenMenu* menu, int16_t fractional) {
    if (!menu)
        return;
    const int32_t id = menu->GetBaseId() / 256;
    if (!fractional) {
        AppendRows(menu, {{1, 2024}, {2, 2025}, {3, 2026}, {4, 2027}, {5, 2028}, {6, 2029}});
        menu->AppendItem(Menu_NewItem(id, 7, ".xxxxxx"));
    } else {
        static const char* const kFirst[] = {"1-2", "1-4", "1-8", "1-16", "1-32", "1-64"};
        static const char* const kShown[] = {"1/2", "1/4", "1/8", "1/16", "1/32", "1/64"};
        AppendRows(menu, {{1, 3270}});
        for (int32_t i = 0; i < 6; ++i)
            menu->AppendItem(Menu_NewItem(id, i + 2, kFirst[i]));
        if (gMainMenuBar) {
            qenMenuBar::SetItemText(id, 1, Menu_Text(3270).c_str());
            for (int32_t i = 0; i < 6; ++i)
                qenMenuBar::SetItemText(id, i + 2, kShown[i]);
        }
    }
    AppendRows(menu, {kSeparator, {9, 2030}, {10, 2031}, {11, 2032}, {12, 5260}, {13, 2033},
                      {14, 2034}, {15, 2035}, {16, 2036}});
}

void Menu_Build177(qenMenu* menu) {
    if (!menu)
        return;
    AppendRows(menu, {{1, 2024}, {2, 2025}, {3, 2026}, {4, 2027}, {5, 2028}, {6, 2029}});
}
