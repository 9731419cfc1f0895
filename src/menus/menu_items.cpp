// Building menu items that run menu commands, and the runner of the menu commands.
#include "menus/menu_items.h"

#include "shell/ui_text.h"

namespace {
// Turns the choice of a built item into a command: the item carries Menu_ItemCallback with its
// menu and item numbers, and the callback hands them to the installed runner. Without one,
// gNoCommands takes the call and does nothing, so menus can be built and used before a runner is
// installed.
MenuCommands gNoCommands;
MenuCommands* gCommands = nullptr;
} // namespace

MenuCommands& Menu_Commands() { return gCommands ? *gCommands : gNoCommands; }

MenuCommands* Menu_InstallCommands(MenuCommands* commands) {
    MenuCommands* before = gCommands;
    gCommands = commands;
    return before;
}

int16_t Menu_ItemCallback(int16_t menuId, int16_t item) {
    Menu_Commands().Run(menuId, item);
    return 1;
}

qenMenuItem* Menu_NewItem(int32_t menuId, int32_t item, const char* text, uint8_t key,
                          uint8_t modifiers) {
    return new qenMenuItem(text ? text : "", menuId * 256 + item, key, modifiers,
                           Menu_ItemCallback, menuId, item);
}

qenMenu* Menu_NewMenu(int32_t menuId, uint32_t titleText) {
    return new qenMenu(Menu_Text(titleText).c_str(), menuId * 256, 1);
}

void Menu_AppendTextItem(qenMenu* menu, int32_t item, uint32_t text, uint8_t key,
                         uint8_t modifiers) {
    if (!menu)
        return;
    // Undoes the multiplication in Menu_NewMenu: a base id of 34304 gives menu 134. A menu whose
    // base id is below 256 would give 0 here.
    const int32_t menuId = menu->GetBaseId() / 256;
    menu->AppendItem(Menu_NewItem(menuId, item, Menu_Text(text).c_str(), key, modifiers));
}

void Menu_AppendRows(qenMenu* menu, std::initializer_list<MenuRow> rows) {
    if (!menu)
        return;
    for (const MenuRow& r : rows) {
        if (r.item == 0)
            menu->AppendSeparator();
        else
            Menu_AppendTextItem(menu, r.item, r.text, r.key, r.modifiers);
    }
}
