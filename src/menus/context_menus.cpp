// Pop-up menus built in code, the palette context menu and the dialogs' hover tooltip state.
#include "menus/context_menus.h"

#include "app/win_fonts.h"
#include "menus/tool_palettes.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"

namespace {
w32::HWND gTipWindow = nullptr;
int32_t gTipKey = 0;
std::string gTipText;
}  // namespace

PopupMenu::PopupMenu(int32_t menuId) : menuId_(menuId), menu_(w32::CreatePopupMenu()) {}

PopupMenu::~PopupMenu() {
    if (menu_)
        w32::DestroyMenu(menu_);
}

int16_t PopupMenu::AddItem(int16_t item, const char* text) {
    if (!menu_)
        return 0;
    const std::string utf8 = Win_TextToUtf8(text ? text : "");
    return w32::AppendMenuA(menu_, w32::MF_STRING, static_cast<w32::UINT_PTR>(menuId_ * 256 + item),
                            utf8.c_str())
               ? 1
               : 0;
}

int16_t PopupMenu::EnableItem(int16_t item, int16_t enabled) {
    if (!menu_)
        return 0;
    w32::EnableMenuItem(menu_, static_cast<w32::UINT>(menuId_ * 256 + item),
                        w32::MF_BYCOMMAND | (enabled ? w32::MF_ENABLED : w32::MF_GRAYED));
    return 1;
}

int16_t PopupMenu::CheckItem(int16_t item, int16_t checked) {
    if (!menu_)
        return 0;
    w32::CheckMenuItem(menu_, static_cast<w32::UINT>(menuId_ * 256 + item),
                       w32::MF_BYCOMMAND | (checked ? w32::MF_CHECKED : w32::MF_UNCHECKED));
    return 1;
}

int16_t PopupMenu::AddSeparator() {
    return menu_ && w32::AppendMenuA(menu_, w32::MF_SEPARATOR, 0, nullptr) ? 1 : 0;
}

int16_t PopupMenu::TrackAtWindow(w32::HWND owner, int16_t x, int16_t y) {
    if (!menu_)
        return 0;
    const w32::BOOL command = w32::TrackPopupMenuEx(
        menu_, w32::TPM_LEFTALIGN | w32::TPM_RIGHTBUTTON | w32::TPM_RETURNCMD | w32::TPM_NONOTIFY,
        x, y, owner, nullptr);
    return command ? static_cast<int16_t>(command & 0xFF) : 0;
}

int16_t Palette_ShowContextMenu(w32::HWND owner, int16_t x, int16_t y, uint8_t checks[8]) {
    PopupMenu menu(61);
    const char* texts[8] = {"", "Palette", "Collapse", "", "Top", "Bottom", "Right", "Left"};
    for (int16_t i = 1; i <= 7; ++i) {
        if (i == 3) {
            menu.AddSeparator();
            continue;
        }
        menu.AddItem(i, texts[i]);
        if (i <= 2)
            menu.EnableItem(i, 0);
        else if (checks)
            menu.CheckItem(i, checks[i]);
    }
    const int16_t chosen = menu.TrackAtWindow(owner, x, y);
    if (chosen >= 4 && chosen <= 7 && checks)
        checks[chosen] = checks[chosen] ? 0 : 1;
    return chosen;
}

void PopUp_TrackHoverTip(w32::HWND window, int32_t key, int16_t, int16_t, const char* text) {
    if (window != gTipWindow || key != gTipKey)
        PopUp_StopHoverTimer(1);
    gTipWindow = window;
    gTipKey = key;
    gTipText = text ? text : "";
}

const std::string& PopUp_HoverTipText() { return gTipText; }

void PopUp_ResetHoverTip() {
    gTipWindow = nullptr;
    gTipKey = 0;
    gTipText.clear();
}
