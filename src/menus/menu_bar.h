// qenMenuBar: the program's menu bar: the texts, enable states and check marks of its items,
// kept by menu id and item number so that the menu code and the window layer show the same
// state.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/w32/types.h"

class qenMenuBar {
public:
    // Enables (non-zero) or greys an item.
    static void EnableItem(int16_t menu, int16_t item, int16_t enable);
    // Sets an item's text (a null text is stored as empty).
    static void SetItemText(int16_t menu, int16_t item, const char* text);
    // The state last set; an item never set is enabled and has an empty text.
    static bool IsItemEnabled(int16_t menu, int16_t item);
    static std::string GetItemText(int16_t menu, int16_t item);
    // How often an item's enable state was set (for checks of repeated refreshes).
    static int32_t EnableCount(int16_t menu, int16_t item);
    // Forgets every text and enable state.
    static void Reset();

    // Checks or unchecks item `item` of menu `menuId` (the Window menu is 138, Edit 130).
    void CheckItem(int16_t menuId, int16_t item, int16_t checked);
    // 1 when the item is checked.
    int16_t IsItemChecked(int16_t menuId, int16_t item) const;
    // Number of check operations done (tests).
    int32_t CheckCount() const { return checkCount_; }

    // Attaches the bar to the frame (non-zero) or detaches it.
    void Attach(int16_t on) { attached_ = on != 0; }
    bool IsAttached() const { return attached_; }
    // The bar attached to the frame: the main bar, else the alternate bar, else null.
    static qenMenuBar* Attached();
    // Redraws the bar on the frame.
    void Redraw() { ++redraws_; }
    int32_t RedrawCount() const { return redraws_; }
    // Runs the callback of the item with the command id (menu id x 256 + item); 0 when the bar
    // has no such item. The bars hold no items until the menus are built.
    int16_t RunItemCommand(int32_t commandId);
    // The native pop-up of a menu (138 the Window menu); null while the bar has no menus.
    w32::HMENU GetNativeSubMenu(int16_t menuId) const;

private:
    bool attached_ = false;
    int32_t redraws_ = 0;
    std::map<std::pair<int16_t, int16_t>, bool> checked_;
    int32_t checkCount_ = 0;
};

// The main menu bar and the alternate one while the main window exists; null before.
extern qenMenuBar* gMenuBar;
extern qenMenuBar* gAltMenuBar;

// Builds the main and the alternate menu bars.
void Menu_CreateMenuBars();
// Deletes the main bar, then the alternate bar.
void Menu_DeleteMenuBars();
