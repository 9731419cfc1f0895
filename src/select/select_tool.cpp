// The Select tool and its pop-up.
#include "select/select_tool.h"
#include "select/selection_commands_ui.h"

#include <algorithm>
#include <string>

#include "base/istring.h"
#include "display/drawing_view_route.h"
#include "display/page_origin_drag.h"
#include "display/views/view_palette.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "entities/surf_class.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "menus/menu_states.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/w32/user.h"
#include "select/palette_tools.h"
#include "select/select_drag.h"
#include "select/select_pick.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/win_cursors.h"
#include "shell/win2d.h"
#include "shell/window_table.h"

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

// The first selected entity under the pixel (the pick square around it), null when none.
EntData* SelectTool_HitSelected(int16_t x, int16_t y) {
    if (!gSelect || !gCurrentView)
        return nullptr;
    const int16_t size = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(size / 2);
    const int16_t rect[4] = {static_cast<int16_t>(x - half), static_cast<int16_t>(y - half),
                             static_cast<int16_t>(x - half + size),
                             static_cast<int16_t>(y - half + size)};
    double box[4];
    Select_MakePickBox(rect, box);
    SelFilter filter = gSelect->filter;
    filter.selectMode = 4;  // a probe: nothing is selected by it
    UpdateAllExtents(0);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->Header.highlight == 0 || !e->IsDisplayable() ||
            !e->Extents)
            continue;
        if (!e->InScreenBox(x, y, size))
            continue;
        SelHit hit;
        hit.pointPick = 1;
        if (e->HitTest(&filter, box, &hit) != 0)
            return e;
    }
    return nullptr;
}

EntData* SelectTool_EntityAt(int16_t x, int16_t y) {
    if (!gSelect || !gCurrentView)
        return nullptr;
    const int16_t size = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(size / 2);
    const int16_t rect[4] = {static_cast<int16_t>(x - half), static_cast<int16_t>(y - half),
                             static_cast<int16_t>(x - half + size),
                             static_cast<int16_t>(y - half + size)};
    double box[4];
    Select_MakePickBox(rect, box);
    SelFilter filter = gSelect->filter;
    filter.selectMode = 4;
    UpdateAllExtents(0);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->IsType(QEN_DRAWINGVIEW) || !e->IsDisplayable() ||
            !e->Extents || !e->InScreenBox(x, y, size))
            continue;
        SelHit hit;
        hit.pointPick = 1;
        if (e->HitTest(&filter, box, &hit) != 0)
            return e;
    }
    return nullptr;
}

SurfClass* SelectTool_TrackPlaneHandles(int16_t x, int16_t y) {
    bool changed = false;
    SurfClass* over = nullptr;
    const int16_t aperture = Select_PickBoxSize();
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        auto* plane = dynamic_cast<SurfClass*>(n->GetEnt());
        if (!plane || !plane->IsSubType(kSurfPlaneSubtype))
            continue;
        if (plane->Header.highlight == 0 || plane->Header.deleted != 0 || !plane->IsDisplayable()) {
            if (plane->activeHandle >= 0) {
                plane->activeHandle = -1;
                changed = true;
            }
            continue;
        }
        changed = plane->TrackHandle(x, y, aperture) || changed;
        if (!over && plane->activeHandle >= 0)
            over = plane;
    }
    if (changed && gAppContext && gAppContext->activeWindow >= 0)
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    if (over)
        Win_SetCursor(over->GetHoverCursor());
    return over;
}

void SelectTool_BoxSelect(int16_t x, int16_t y, int16_t window) {
    if (Win_IsKeyDown(w32::VK_SPACE))
        return;
    Select_RedrawBracket(1);
    int16_t rect[4] = {0, 0, 0, 0};
    int16_t single = 0;
    Select_TrackPickRect(x, y, window, rect, &single);
    SelFilter filter = gSelect->filter;
    filter.selectMode = 1;
    if (!SelectTool_State().addMode)
        gSelect->DeselectAll(1);
    gSelect->PickAtPoint(&filter, rect, single, 1, 0, "");
    SelectTool_LoadEntryBar();
    UpdateEditMenus(1);
    Select_RedrawBracket(2);
}

void SelectTool_StartDrag(int16_t x, int16_t y) {
    qenList list;
    if (DragList_Build(&list) > 0)
        DragSelection(&list, x, y);
}

void SelectTool_Loop() {
    if (!gSelect)
        return;
    SelectTool_ResetState();
    gSelect->selectionActive = 1;
    UpdateEditMenus(1);
    ShowPrompt(kPromptSelect);
    const int16_t active = gAppContext ? gAppContext->activeWindow : -1;
    while (!gBreakFlag) {
        int16_t x = 0, y = 0, button = 0, window = -1;
        uint8_t key = kKeyNone;
        EVT_ReadInput(&x, &y, &key, &button, 0, &window);
        if (gBreakFlag)
            break;
        if (key >= kKeyLeft && key <= kKeyDown) {
            NudgeSelection(key);
            continue;
        }
        if (window != -1 && window == active && button == 0)
            SelectTool_TrackPlaneHandles(x, y);
        if (window == -1 || window != active || button != kButtonLeft ||
            !Win_LastMessageWasButtonDown())
            continue;
        SelectTool_State().addMode = w32::GetKeyState(w32::VK_SHIFT) < 0 ? 1 : 0;
        // A press on the sheet's origin mark (pages shown) drags the sheet.
        if (!SelectTool_State().addMode && PageSetup_DragOrigin(x, y))
            continue;
        // A press on a selected plane's handle drags that handle (the cursor's last resting
        // place may lie a pixel away from the press).
        EntData* under = nullptr;
        if (!SelectTool_State().addMode) {
            under = SelectTool_TrackPlaneHandles(x, y);
            if (!under)
                under = SelectTool_HitSelected(x, y);
        }
        if (under)
            SelectTool_StartDrag(x, y);
        else if (SelectTool_EntityAt(x, y) || !DrawingView_HandleClick(x, y, window, button))
            SelectTool_BoxSelect(x, y, window);
    }
    // Escape empties the selection. The Tools palette's cancel check keeps the Select tool
    // running (its command is still the pending one), so the main loop never sees this key:
    // the tool uses it up, also with nothing selected, so that no later break of the tool (a
    // paste, a menu command) takes it for a new Escape and empties the selection then.
    if (gBreakFlag && gAppContext && gAppContext->inputCells[kCellEscape] != 0) {
        gAppContext->inputCells[kCellEscape] = 0;
        if (gSelect->GetCount() > 0) {
            gSelect->DeselectAll(1);
            UpdateEditMenus(1);
        }
    }
    SelectTool_ResetState();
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
            Eyedropper_Tool();
        } else {
            EVT_IdleUntilCommand();
        }
        if (chosen && gSelectPopUp)
            gSelectPopUp->SelectItem(item, 0);
    }
    PaletteTools_Leave();
}

namespace {

class SelectAsDefaultTool : public ViewPaletteDefaultTool {
public:
    void Run() override { SelectTool_Run(); }
};

} // namespace

ViewPaletteDefaultTool& SelectTool_AsDefaultTool() {
    static SelectAsDefaultTool tool;
    return tool;
}
