// The Select tool and its pop-up.
#include "select/select_tool.h"

#include <string>

#include "app/app_context.h"
#include "app/main_loop.h"
#include "base/istring.h"
#include "document/select_set.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "menus/menu_states.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/w32/user.h"
#include "select/palette_tools.h"
#include "select/select_pick.h"
#include "solidcmds/solid_tools.h"

namespace {

constexpr uint8_t kBreakSelectAll = 101;
constexpr uint32_t kPromptSelect = 892;
constexpr uint32_t kSelectTitle = 913;

PopUpClass* gSelectPopUp = nullptr;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* t = gIString->GetString(id);
    std::string s = t ? t : "";
    gIString->ReleaseString(id);
    return s;
}

void ShowPrompt(uint32_t id) { MsgLine_Show(1, 0, Text(id).c_str()); }

} // namespace

void SelectMenu_Build() {
    if (gSelectPopUp)
        return;
    auto* popup = new PopUpClass(2, 6, 2, 1, 100, 100);
    popup->SetCellSize(1, 30, 24);
    popup->AttachToParent(100, 0, 0);
    if (popup->Title.empty())
        popup->SetTitle(Text(kSelectTitle));
    popup->SetName("Select:");
    popup->AddItem({129, Text(1586), Text(1587), "Select"});
    popup->AddItem({11023, Text(2674), Text(2675), "EyeDrop"});
    popup->Create(0);
    gSelectPopUp = popup;
}

PopUpClass* SelectMenu_PopUp() { return gSelectPopUp; }

void SelectMenu_Destroy() {
    if (!gSelectPopUp)
        return;
    gSelectPopUp->DestroyWindow();
    delete gSelectPopUp;
    gSelectPopUp = nullptr;
}

void SelectMenu_Forget() {
    bool registered = false;
    for (int i = 0; i < kPopUpTableSlots; ++i)
        registered = registered || (gSelectPopUp && PopUpTable_At(i) == gSelectPopUp);
    if (!registered)
        delete gSelectPopUp;
    gSelectPopUp = nullptr;
}

void SelectTool_Loop() {
    if (!gSelect)
        return;
    ShowPrompt(kPromptSelect);
    int16_t rect[4] = {0, 0, 0, 0};
    int16_t clicked = 0;
    if (!EVT_DragRectangle(&rect[0], &rect[1], &rect[2], &rect[3], 0, &clicked) || gBreakFlag) {
        // Escape empties the selection. The Tools palette's cancel check keeps the Select tool
        // running (its command is still the pending one), so the main loop never sees this key.
        if (gBreakFlag && gAppContext && gAppContext->inputCells[kCellEscape] != 0 &&
            gSelect->GetCount() > 0) {
            gAppContext->inputCells[kCellEscape] = 0;
            gSelect->DeselectAll(1);
            UpdateEditMenus(1);
        }
        return;
    }
    const bool shift = w32::GetKeyState(w32::VK_SHIFT) < 0;
    SelFilter filter = gSelect->filter;
    filter.selectMode = 1;
    Select_RedrawBracket(1);
    if (!shift)
        gSelect->DeselectAll(1);
    gSelect->PickAtPoint(&filter, rect, clicked, 1, 0, "");
    Select_RedrawBracket(2);
    UpdateEditMenus(1);
    // One solid selected: its values open in the entry bar; any other selection ends the
    // editing of a solid's values.
    EntData* only = gSelect->GetCount() == 1 ? gSelect->ItemEntity(0) : nullptr;
    SolidCmd_EditSelectedSolid(only && only->IsType(QEN_SOLID) ? only : nullptr);
}

void SelectTool_Run() {
    PaletteTools_Enter("SelectTool_Run");
    while (gBreakFlag == 0) {
        int16_t item = 0, chosen = 0;
        if (gSelectPopUp)
            gSelectPopUp->GetCurrentItem(&item, &chosen);
        if (item == 0 && chosen) {
            if (gSelect)
                gSelect->SelectAllMatching(1, 0);
            // Select-all ends a running pick; here the tool goes on with the Select sub-tool.
            if (gBreakFlag == kBreakSelectAll)
                gBreakFlag = 0;
        } else if (item == 0) {
            SelectTool_Loop();
        } else if (item == 1) {
            // EyeDrop waits for the next command until its picking is built.
            EVT_IdleUntilCommand();
        } else {
            EVT_IdleUntilCommand();
        }
        if (chosen && gSelectPopUp)
            gSelectPopUp->SelectItem(item, 0);
    }
    PaletteTools_Leave();
}
