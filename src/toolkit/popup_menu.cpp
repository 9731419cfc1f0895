// Pop-up (context) menus built on the spot.
#include "toolkit/popup_menu.h"

#include "base/text_utils.h"
#include "shell/hover_tips.h"
#include "shell/win_fonts.h"
#include "shell/win_menus.h"
#include "shell/window_table.h"
#include "toolkit/qen_user_obj.h"

// Wraps one native-backed menu that is filled item by item, then tracked, and deleted with the
// wrapper. Each command id packs the menu id above the low eight bits and the item number within
// them: menu 3, item 5 gives 773. The three ways of showing it differ only in how they find the
// window, and all end in Track.
PopupMenu::PopupMenu(int32_t menuId)
    : menu_(new qenMenu("popup", menuId * 256)), menuId_(menuId) {}

PopupMenu::~PopupMenu() { delete menu_; }

qenMenuItem* PopupMenu::AddItem(int32_t item, const char* text) {
    const std::string utf8 = Win_TextToUtf8(text ? text : "");
    auto* entry = new qenMenuItem(utf8.c_str(), menuId_ * 256 + item, 0, 0, nullptr, 0, 0);
    menu_->AppendItem(entry);
    return entry;
}

void PopupMenu::AppendSeparator(int32_t) { menu_->AppendSeparator(); }

// The submenu keeps the command ids it was built with, which is why Track reports a menu id beside
// the item number.
void PopupMenu::AppendSubmenu(qenMenu* menu) { menu_->AppendSubmenu(menu); }

void PopupMenu::EnableItem(int32_t position, int16_t flag) {
    if (qenMenuItem* item = menu_->GetItemAt(position))
        item->SetEnabled(flag);
}

void PopupMenu::CheckItem(int32_t position, int16_t flag) {
    if (qenMenuItem* item = menu_->GetItemAt(position))
        item->SetChecked(flag);
}

void PopupMenu::GetItemText(int32_t position, char* buffer, int32_t size) const {
    if (!buffer || size <= 0)
        return;
    // Emptied first, so a position without an item leaves an empty string rather than the caller's
    // old bytes.
    buffer[0] = '\0';
    if (qenMenuItem* item = menu_->GetItemAt(position))
        StrCopyN(buffer, item->GetText(), static_cast<uint32_t>(size));
}

int16_t PopupMenu::GetItemCount() const { return menu_->GetNativeCount(); }

int16_t PopupMenu::Track(w32::HWND window, int16_t x, int16_t y, int16_t, int16_t* menuId) {
    // The hover timer is stopped before the menu starts tracking the mouse.
    PopUp_StopHoverTimer(1);
    int16_t chosenMenu = 0;
    const int16_t item = Win_TrackPopupMenu(window, menu_->GetNativeMenu(), x, y, &chosenMenu);
    if (menuId)
        *menuId = chosenMenu;
    return item;
}

int16_t PopupMenu::TrackAtControl(qenUserObj* control, int16_t x, int16_t y, int16_t ignored,
                                  int16_t* menuId) {
    // A null control becomes a null window, which Track accepts.
    return Track(control ? control->GetSysObj() : nullptr, x, y, ignored, menuId);
}

int16_t PopupMenu::TrackAtWindow(int16_t windowIndex, int16_t x, int16_t y, int16_t ignored,
                                 int16_t* menuId) {
    w32::HWND window = nullptr;
    if (!Win_GetAppWindowHandle(windowIndex, &window))
        return -1;
    return Track(window, x, y, ignored, menuId);
}
