// qenMenuBar: the program's menu bars on native menus. The texts, enable states and check
// marks of the items are kept once, by menu id and item number, and shown by every bar that
// holds the item; a bar's items carry the command id menu id x 256 + item and a callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/w32/types.h"

// The callback of an item: (menu id, item); answers non-zero when it handled the command.
using MenuItemCallback = std::function<int16_t(int16_t menuId, int16_t item)>;

class qenMenuBar {
public:
    // kind 1 the main bar, 2 the alternate bar. The native bar is made when the first menu is
    // added.
    explicit qenMenuBar(int16_t kind = 1) : kind_(kind) {}
    ~qenMenuBar();
    qenMenuBar(const qenMenuBar&) = delete;
    qenMenuBar& operator=(const qenMenuBar&) = delete;

    // ---- item state, shared by the bars ----
    // Enables (non-zero) or greys an item.
    static void EnableItem(int16_t menu, int16_t item, int16_t enable);
    // Sets an item's text (a null text is stored as empty).
    static void SetItemText(int16_t menu, int16_t item, const char* text);
    // The state last set; an item never set is enabled and has the text it was built with.
    static bool IsItemEnabled(int16_t menu, int16_t item);
    static std::string GetItemText(int16_t menu, int16_t item);
    // How often an item's enable state was set (for checks of repeated refreshes).
    static int32_t EnableCount(int16_t menu, int16_t item);
    // Forgets every text, enable state and check mark.
    static void Reset();

    // Checks or unchecks item `item` of menu `menuId` (the Window menu is 138, Edit 130).
    void CheckItem(int16_t menuId, int16_t item, int16_t checked);
    // 1 when the item is checked.
    int16_t IsItemChecked(int16_t menuId, int16_t item) const;
    // Number of check operations done on this bar (tests).
    int32_t CheckCount() const { return checkCount_; }

    // ---- building ----
    // Appends a top-level menu with its title to the bar; answers its native pop-up.
    w32::HMENU AddMenu(int16_t menuId, const char* title);
    // Appends an item to a menu added before: its text with the shortcut (key 0 none,
    // modifiers 1 Ctrl, 2 Alt, 4 Shift) and its callback (null: Menu_ItemCallback).
    void AddItem(int16_t menuId, int16_t item, const char* text, uint8_t key = 0,
                 int16_t modifiers = 0, MenuItemCallback callback = nullptr);
    void AddSeparator(int16_t menuId);
    // Removes every entry of the menu after the item (items and separators).
    void TruncateAfter(int16_t menuId, int16_t item);
    // Whether the bar holds the item.
    bool HasItem(int16_t menuId, int16_t item) const;
    w32::HMENU Native() const { return bar_; }

    // Attaches the bar to the frame (non-zero) or detaches it.
    void Attach(int16_t on);
    bool IsAttached() const { return attached_; }
    // The bar attached to the frame: the main bar, else the alternate bar, else null.
    static qenMenuBar* Attached();
    // Redraws the bar on the frame.
    void Redraw();
    int32_t RedrawCount() const { return redraws_; }
    // Runs the callback of the item with the command id (menu id x 256 + item); 0 when the bar
    // has no such item.
    int16_t RunItemCommand(int32_t commandId);
    // The native pop-up of a menu (138 the Window menu); null while the bar has no such menu.
    w32::HMENU GetNativeSubMenu(int16_t menuId) const;

private:
    struct Item {
        int16_t menuId = 0;
        int16_t item = 0;  // 0 for a separator
        MenuItemCallback callback;
    };
    struct Menu {
        int16_t id = 0;
        w32::HMENU native = nullptr;
        std::vector<Item> entries;  // in native order
    };
    Menu* FindMenu(int16_t menuId);
    const Menu* FindMenu(int16_t menuId) const;
    // Shows the shared state of one item in this bar.
    void Apply(int16_t menuId, int16_t item);
    static void ApplyAll(int16_t menuId, int16_t item);

    int16_t kind_ = 1;
    w32::HMENU bar_ = nullptr;
    std::vector<Menu> menus_;
    bool attached_ = false;
    int32_t redraws_ = 0;
    int32_t checkCount_ = 0;
};

// The main menu bar and the alternate one while the main window exists; null before.
extern qenMenuBar* gMenuBar;
extern qenMenuBar* gAltMenuBar;

// Builds the main and the alternate menu bars (nothing when they exist).
void Menu_CreateMenuBars();
// Deletes the main bar, then the alternate bar.
void Menu_DeleteMenuBars();
// The callback of the built items: runs DoMenuCommand (menu id, item) and answers 1.
int16_t Menu_ItemCallback(int16_t menuId, int16_t item);
// The language text of an id ("" when it has none).
std::string Menu_Text(uint32_t id);
// Rebuilds the recent-file items of the File menus (item 24 + k is recent file k) from the
// filing preferences.
void Menu_UpdateRecentFiles();
