// The palettes' hover: the tip of the item under the pointer, with its shortcut key.
#include "menus/popup_class.h"

#include "base/log.h"
#include "menus/popup_table.h"
#include "menus/shortcut_sets.h"
#include "shell/event_pump.h"
#include "shell/hover_tips.h"
#include "shell/tooltip_window.h"
#include "shell/window_table.h"

// ---- the palettes' hover ----

std::string PopUpClass::ItemTip(int16_t i) const {
    if (i < 0 || i >= GetNumItems())
        return std::string();
    const std::string& tip = Tips[static_cast<size_t>(i)];
    if (tip.empty())
        return tip;
    uint8_t key = 0;
    // A child palette's items are registered under the parent item that links to it.
    const int16_t found =
        ParentId == -1 ? Shortcut_KeyOfCommand(MenuId, -1, i, &key)
                       : Shortcut_KeyOfCommand(ParentId, i, PopUp_FindLinkingItem(ParentId, MenuId),
                                               &key);
    return found ? PopUp_BuildTipText(tip, static_cast<int8_t>(key)) : tip;
}

void PopUpClass::ShowPopOutItemName(int16_t item) {
    const std::string text = ItemTip(item);
    if (text.empty()) {
        Win_ToolTipCommand(kToolTipHide);
        EventPump_WindowRoutes().ShowOnMessageLine(nullptr);
        return;
    }
    // Beside the pop-out, where the tip covers none of its cells: below a row of cells, right of
    // a column. The tip's top lies 16 pixels below the point given.
    int16_t x = 0, y = 0;
    GetItemPos(item, &x, &y);
    if (IsTall())
        x = GetWidth();
    else
        y = static_cast<int16_t>(GetHeight() - 14);
    Win_ClientToScreen16(WindowId, &x, &y);
    Win_ToolTipCommand(kToolTipShow, x, y, text.c_str());
    EventPump_WindowRoutes().ShowOnMessageLine(text.c_str());
}

void PopUpClass::TrackHover(int32_t screenX, int32_t screenY) {
    SelectDrawWindow(WindowId, 0);
    int16_t x = static_cast<int16_t>(screenX), y = static_cast<int16_t>(screenY);
    Win_ScreenToClient16(WindowId, &x, &y);
    int16_t i = -1;
    ItemAt(x, y, &i);
    if (i >= GetNumItems())
        LOGGER_Assert("item < GetNumItems()", "popup", -1);
    if (i < 0 || i >= GetNumItems()) {
        PopUp_StopHoverTimer(1);
        return;
    }
    if (Tips[static_cast<size_t>(i)].empty())
        return;
    std::string text = ItemTip(i);
    const int16_t link = LinkId[static_cast<size_t>(i)];
    PopUpClass* linked = nullptr;
    if (link != -1 && PopUp_FindByMenuId(link, &linked) && linked && linked->sel >= 0 &&
        linked->sel < linked->GetNumItems() &&
        !linked->Tips[static_cast<size_t>(linked->sel)].empty()) {
        // A cell standing for a pop-out shows the tip and the key of the tool chosen in it.
        const std::string& chosen = linked->Tips[static_cast<size_t>(linked->sel)];
        uint8_t childKey = 0;
        if (Shortcut_KeyOfCommand(MenuId, linked->sel, i, &childKey))
            text = PopUp_BuildTipText(chosen, static_cast<int8_t>(childKey));
        else
            text = chosen;
    }
    Win_ClientToScreen16(WindowId, &x, &y);
    PopUp_TrackHoverTip(static_cast<intptr_t>(WindowId), i, x, y, text.c_str());
}
