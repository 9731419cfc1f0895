// Menu items that run menu commands: the items the menus build, and the runner that carries a
// command (menu id, item) to the program's menu dispatch.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "shell/qen_menu.h"

// Runs a menu command (menu id, item) as the program's menu dispatch does (DoMenuCommand). The
// interface installs it at start-up; until then a command runs nothing.
class MenuCommands {
public:
    virtual ~MenuCommands() = default;
    virtual void Run(int16_t /*menuId*/, int16_t /*item*/) {}
};
// The installed runner (the default while none is).
MenuCommands& Menu_Commands();
// Installs a runner (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
MenuCommands* Menu_InstallCommands(MenuCommands* commands);

// The callback of the built items: runs the menu command (menu id, item) and answers 1.
int16_t Menu_ItemCallback(int16_t menuId, int16_t item);
// A built item of a menu: (text, menu id x 256 + item, key, modifiers, Menu_ItemCallback, menu
// id, item); a null text is taken as the empty text.
qenMenuItem* Menu_NewItem(int32_t menuId, int32_t item, const char* text, uint8_t key = 0,
                          uint8_t modifiers = 0);
// A built menu with the language text as its title.
qenMenu* Menu_NewMenu(int32_t menuId, uint32_t titleText);
// Appends the built item whose text is the language text of an id.
void Menu_AppendTextItem(qenMenu* menu, int32_t item, uint32_t text, uint8_t key = 0,
                         uint8_t modifiers = 0);

// One row of a menu table: item number, language text, key and modifiers; item 0 appends a
// separator.
struct MenuRow {
    int32_t item;
    uint32_t text;
    uint8_t key = 0;
    uint8_t modifiers = 0;
};
constexpr MenuRow kMenuSeparatorRow{0, 0};
// Appends the rows' items (built items of the menu's id) and separators in order.
void Menu_AppendRows(qenMenu* menu, std::initializer_list<MenuRow> rows);
