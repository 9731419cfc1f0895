// Pop-up (context) menus built on the spot over the menu objects, shown at a point, a control
// or a program window.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"
#include "shell/qen_menu.h"

class qenUserObj;

// A pop-up (context) menu built on the spot: items carry the command id menu id x 256 + item
// number and no callback; callers number items by their positions.
class PopupMenu {
public:
    explicit PopupMenu(int32_t menuId);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    qenMenuItem* AddItem(int32_t item, const char* text);
    // The argument (the caller's running position) is not used.
    void AppendSeparator(int32_t position = 0);
    void AppendSubmenu(qenMenu* menu);
    // The item at a 1-based position; nothing when the position holds no item.
    void EnableItem(int32_t position, int16_t flag);
    void CheckItem(int32_t position, int16_t flag);
    void GetItemText(int32_t position, char* buffer, int32_t size) const;
    int16_t GetItemCount() const;
    qenMenu* GetMenu() const { return menu_; }
    int32_t GetMenuId() const { return menuId_; }

    // Shows the menu at a screen point (the window is only the owner; null: the frame) and
    // answers the chosen item number, its menu id in *menuId; 0 and 0 when nothing is chosen.
    int16_t Track(w32::HWND window, int16_t x, int16_t y, int16_t ignored, int16_t* menuId);
    int16_t TrackAtControl(qenUserObj* control, int16_t x, int16_t y, int16_t ignored,
                           int16_t* menuId);
    // -1 without showing anything (and *menuId untouched) for an invalid window index.
    int16_t TrackAtWindow(int16_t windowIndex, int16_t x, int16_t y, int16_t ignored,
                          int16_t* menuId);

private:
    qenMenu* menu_;
    int32_t menuId_;
};
