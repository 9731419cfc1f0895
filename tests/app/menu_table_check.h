// Menus checked entry by entry against a table, in a language where text n reads "T<n>": each
// position's kind (item, separator, submenu, picture), command id, text and shortcut, and the
// native states of the entries.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "menus/menu_bar.h"
#include "platform/w32/user.h"
#include "shell/qen_menu.h"
#include "shell/win_menus.h"

namespace zdtest {
namespace menu_table {

using w32::HMENU;
using w32::UINT;
using w32::MF_BYPOSITION;
using w32::MF_CHECKED;
using w32::MF_GRAYED;

inline std::string TextOf(uint32_t id) { return "T" + std::to_string(id); }

inline std::string NativeText(HMENU menu, int position) {
    char buffer[300];
    Win_GetMenuItemText(menu, static_cast<int16_t>(position), buffer, sizeof buffer);
    return buffer;
}
inline UINT NativeState(HMENU menu, int position) {
    return w32::GetMenuState(menu, static_cast<UINT>(position - 1), MF_BYPOSITION);
}
inline bool Greyed(const qenMenu* menu, int position) {
    return NativeState(menu->GetNativeMenu(), position) & MF_GRAYED;
}
inline bool Checked(const qenMenu* menu, int position) {
    return NativeState(menu->GetNativeMenu(), position) & MF_CHECKED;
}
// The native states of every entry of a menu (to see that a request changed nothing).
inline std::vector<UINT> States(const qenMenu* menu) {
    std::vector<UINT> out;
    for (int p = 1; p <= menu->GetNativeCount(); ++p)
        out.push_back(NativeState(menu->GetNativeMenu(), p) & (MF_GRAYED | MF_CHECKED));
    return out;
}

// One entry of a menu table: 'i' item (number, text, key), 's' separator, 'm' submenu (menu
// id, title), 'b' picture item (number, resource).
struct Row {
    char kind;
    int item;
    std::string text;
    std::string key;
    int resource = 0;
};
inline Row I(int item, uint32_t text, const std::string& key = "") { return {'i', item, TextOf(text), key}; }
inline Row L(int item, const std::string& literal) { return {'i', item, literal, ""}; }
inline Row M(int menu, uint32_t text) { return {'m', menu, TextOf(text), ""}; }
inline Row B(int item, int resource) { return {'b', item, "", "", resource}; }
inline const Row S{'s', 0, "", ""};

// Every entry by position: kind, command id (menu id x 256 + item), the item's own text (the
// bytes it holds), the native text with its shortcut, and for pictures the resource.
inline void CheckMenu(const qenMenu* menu, int menuId, const std::vector<Row>& rows) {
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetBaseId(), menuId * 256);
    ASSERT_EQ(menu->GetCount(), static_cast<int16_t>(rows.size())) << "menu " << menuId;
    EXPECT_EQ(menu->GetNativeCount(), menu->GetCount()) << "menu " << menuId;
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        const MenuList::Entry& e = menu->Entries()[k];
        const int position = static_cast<int>(k + 1);
        const std::string where =
            "menu " + std::to_string(menuId) + " position " + std::to_string(position);
        if (r.kind == 's') {
            EXPECT_EQ(e.kind, kMenuEntrySeparator) << where;
        } else if (r.kind == 'm') {
            ASSERT_EQ(e.kind, kMenuEntrySubmenu) << where;
            EXPECT_EQ(e.menu->GetBaseId(), r.item * 256) << where;
            EXPECT_EQ(NativeText(menu->GetNativeMenu(), position), r.text) << where;
        } else if (r.kind == 'b') {
            ASSERT_EQ(e.kind, kMenuEntryBitmap) << where;
            EXPECT_EQ(e.item->GetCommandId(), menuId * 256 + r.item) << where;
            EXPECT_EQ(static_cast<qenBitmapItem*>(e.item)->GetResource(), r.resource) << where;
            EXPECT_NE(static_cast<qenBitmapItem*>(e.item)->GetBitmap(), nullptr) << where;
        } else {
            ASSERT_EQ(e.kind, kMenuEntryItem) << where;
            EXPECT_EQ(e.item->GetCommandId(), menuId * 256 + r.item) << where;
            EXPECT_EQ(e.item->GetText(), r.text) << where;
            if (r.text.find('\xB0') == std::string::npos) {
                EXPECT_EQ(NativeText(menu->GetNativeMenu(), position),
                          r.key.empty() ? r.text : r.text + "\t" + r.key)
                    << where;
            }
        }
    }
}

}  // namespace menu_table
}  // namespace zdtest
