// The menus as the model layers see them: the entities and dimensions keep the marks, grey
// states and texts of the menus that show their state, and refill the menus that list document
// contents (font lists, named work planes), addressed by (menu id, item number) as the menu bar
// addresses them. The interface installs the menu bar behind it at start-up; the default holds
// no menus and does nothing.
#pragma once

#include <cstdint>
#include <string>

// The callback of an item the model code appends: (menu id, item number).
using MenuHostCallback = int16_t (*)(int16_t menuId, int16_t item);

class MenuHost {
public:
    virtual ~MenuHost() = default;
    // Whether a bar holds the menu.
    virtual bool HasMenu(int32_t /*menu*/) const { return false; }
    // The item (menu x 256 + item), else the submenu entry at position `item` of the menu.
    virtual void CheckItem(int32_t /*menu*/, int32_t /*item*/, int16_t /*flag*/) {}
    virtual void EnableItem(int32_t /*menu*/, int32_t /*item*/, int16_t /*flag*/) {}
    // Enables or greys a menu's own title in the bars.
    virtual void EnableMenu(int32_t /*menu*/, int16_t /*flag*/) {}
    virtual void SetItemText(int32_t /*menu*/, int32_t /*item*/, const char* /*text*/) {}
    // The item's text, "" when no menu holds it.
    virtual std::string ItemText(int32_t /*menu*/, int32_t /*item*/) const { return {}; }
    virtual bool IsItemChecked(int32_t /*menu*/, int32_t /*item*/) const { return false; }
    // Unchecks every item of the menu.
    virtual void UncheckMenu(int32_t /*menu*/) {}
    // Removes the entries from position `first` on.
    virtual void TruncateMenu(int32_t /*menu*/, int32_t /*first*/) {}
    // Appends an item with command id menu x 256 + item; a null callback runs the menu command
    // (menu, item) as the built items do.
    virtual void AppendItem(int32_t /*menu*/, int32_t /*item*/, const char* /*text*/,
                            MenuHostCallback /*callback*/ = nullptr) {}
    // Appends an item whose command id is given: the callback gets (menu, item), the check
    // marks reach it by the command id (menu x 256 + the position it stands for).
    virtual void AppendItemWithId(int32_t /*menu*/, int32_t /*item*/, int32_t /*commandId*/,
                                  const char* /*text*/, MenuHostCallback /*callback*/) {}
    virtual void AppendSeparator(int32_t /*menu*/) {}
};

// The installed menus (the default while none is).
MenuHost& Menus();
// Installs the menus (null restores the default); the caller keeps them alive while installed.
// Answers the ones installed before.
MenuHost* Menus_Install(MenuHost* host);
