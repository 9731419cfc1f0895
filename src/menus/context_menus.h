// Pop-up menus built in code (command ids menu id x 256 + item) and the two the dialogs use:
// the palette context menu (collapse modes) and the hover tooltip of dialog controls.
#pragma once

#include <cstdint>
#include <string>

#include "platform/w32/types.h"

class PopupMenu {
public:
    explicit PopupMenu(int32_t menuId);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    int16_t AddItem(int16_t item, const char* text);
    int16_t EnableItem(int16_t item, int16_t enabled);
    int16_t CheckItem(int16_t item, int16_t checked);
    int16_t AddSeparator();
    w32::HMENU GetNativeMenu() const { return menu_; }
    // Tracks the menu at a screen point for the window; the chosen item (the low byte of the
    // command id), 0 when nothing was chosen.
    int16_t TrackAtWindow(w32::HWND owner, int16_t x, int16_t y);

private:
    int32_t menuId_;
    w32::HMENU menu_;
};

// The palette context menu of a dialog at a screen point: items 1 and 2 greyed, 4 top,
// 5 bottom, 6 right, 7 left, checked as checks[item] says. The chosen item's check is toggled
// in checks[]; answers the item (0 for none).
int16_t Palette_ShowContextMenu(w32::HWND owner, int16_t x, int16_t y, uint8_t checks[8]);

// The hover tooltip of a window and key at a point: restarts the hover delay when the window or
// the key changed; an empty text shows nothing.
void PopUp_TrackHoverTip(w32::HWND window, int32_t key, int16_t x, int16_t y, const char* text);
// The text the hover tooltip holds now (tests).
const std::string& PopUp_HoverTipText();
void PopUp_ResetHoverTip();
