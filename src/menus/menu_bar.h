// The two menu bars of the frame and the pop-up menus built on the spot. A bar holds a root
// menu whose entries are the menus shown left to right; it is the address book of every menu
// command: items are found by command id (menu id x 256 + item number) wherever they hang.
// The program changes items through the static operations, which apply to the main bar and
// then to the alternate bar, each changing only what it holds, so menus both bars carry (File,
// Help) stay in step.
#pragma once

#include <cstdint>
#include <string>

#include "platform/w32/types.h"
#include "shell/qen_menu.h"

class qenUserObj;

class qenMenuBar {
public:
    // kind 1 the main bar, 2 the alternate bar.
    explicit qenMenuBar(int32_t kind);
    virtual ~qenMenuBar();
    qenMenuBar(const qenMenuBar&) = delete;
    qenMenuBar& operator=(const qenMenuBar&) = delete;

    int32_t GetKind() const { return kind_; }
    // Non-zero: makes the bar the frame's menu and rebuilds the frame's accelerator table from
    // every key registered so far. Zero: only notes that the bar is detached.
    void Attach(int16_t flag);
    int16_t IsAttached() const { return attached_; }
    // Redraws the frame's menu bar.
    void Redraw();
    // The root menu (its entries are the bar's menus).
    qenMenu* GetMenuList() const { return root_; }
    // Runs the callback of the item with the command id; its answer, 0 when no item has the id
    // or the item has no callback.
    int16_t RunItemCommand(int32_t commandId);

    // ---- one bar: addressed by (menu id, item number) ----
    // The item with id menu x 256 + item; else, when the entry at position `item` of menu
    // `menu` is a submenu entry, that native entry. Anything else changes nothing.
    void CheckBarItem(int32_t menu, int32_t item, int16_t flag);
    void EnableBarItem(int32_t menu, int32_t item, int16_t flag);
    // The item's text; when no item has the id but the menu exists, the menu's title.
    void SetBarItemText(int32_t menu, int32_t item, const char* text);
    // 1 when the bar holds the item (its text copied, cut to size - 1 and terminated).
    int16_t GetBarItemText(int32_t menu, int32_t item, char* buffer, int32_t size) const;
    // Unchecks every item of the menu.
    void UncheckBarMenu(int32_t menu);
    // Removes the entries from the last down to `first` (0 counts as 1); answers the last
    // position left, 0 when the bar has no such menu.
    int32_t TruncateBarMenu(int32_t menu, int32_t first);
    // The item with the command id, or null.
    qenMenuItem* FindItem(int32_t commandId) const;
    // The menu with the id anywhere in the bar, or null.
    qenMenu* FindMenu(int32_t menuId) const;

    // ---- the program's operations: the main bar, then the alternate bar ----
    static void CheckItem(int32_t menu, int32_t item, int16_t flag);
    static void EnableItem(int32_t menu, int32_t item, int16_t flag);
    static void SetItemText(int32_t menu, int32_t item, const char* text);
    // Empties the buffer (nothing without a buffer or with size 0) and copies the text of the
    // first bar that holds the item.
    static void GetItemText(int32_t menu, int32_t item, char* buffer, int32_t size);
    static void UncheckMenu(int32_t menu);
    // The answer of the main bar when it holds the menu, else of the alternate bar.
    static int32_t TruncateMenu(int32_t menu, int32_t first);
    // The state of an item of the main bar (else of the alternate bar): false for an item
    // neither holds.
    static bool IsItemEnabled(int32_t menu, int32_t item);
    static bool IsItemChecked(int32_t menu, int32_t item);
    static std::string ItemText(int32_t menu, int32_t item);
    // The bar attached to the frame: the main bar, else the alternate bar, else null.
    static qenMenuBar* Attached();

private:
    int32_t kind_;
    int16_t attached_ = 0;
    qenMenu* root_;
};

// The main bar (kind 1) and the alternate bar (kind 2, attached while no document window is
// open); null until Menu_CreateMenuBars.
extern qenMenuBar* gMainMenuBar;
extern qenMenuBar* gAltMenuBar;

