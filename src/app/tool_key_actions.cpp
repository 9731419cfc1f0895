// What keys during tool input do to the views and the selection: the arrow keys turn or scroll
// the main view, Delete deletes the selection, the space bar and the mouse view keys run the
// dynamic view tools.
#include "app/tool_key_actions.h"

#include "display/doc_window.h"
#include "display/views/view_rotate_tool.h"
#include "display/views/view_tools.h"
#include "document/doc_extents.h"
#include "document/selection/select_set.h"
#include "input/entry_bar.h"
#include "input/tool_events.h"
#include "input/tool_keys.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "select/clipboard_commands.h"
#include "select/menus/right_click.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "views/view_class.h"

namespace {
constexpr int kCellCtrlState = 2;
constexpr int kCellShiftState = 3;
constexpr int kCellAltState = 11;
constexpr uint8_t kKeySpace = 32;
constexpr int16_t kCursorSpacePan = 9;
constexpr double kTurnDegrees = 5.0;
constexpr double kScrollStep = 202.0;  // 2 percent of the window

bool KeyCell(int cell) { return gAppContext && gAppContext->inputCells[cell] > 0; }
bool ShiftHeld() { return gAppContext && gAppContext->inputCells[kCellShiftState] != 0; }

// The space bar held: each left press pans the view while the bar stays down.
bool PanWhileSpaceHeld(uint8_t key) {
    // A blank that a keyboard shortcut holds is the shortcut's.
    if (key != kKeySpace || (Shortcut_Table() && Shortcut_FindByKey(kKeySpace, 0, 0) == 0))
        return false;
    while (Win_IsKeyDown(w32::VK_SPACE) && !gBreakFlag) {
        EVT_Cursor(1, kCursorSpacePan, 0);
        int16_t x = 0, y = 0, button = 0, window = -1;
        uint8_t k = kKeyNone;
        if (Win_GetNextEvent(&x, &y, &k, &button, &window, 0) < 0)
            break;
        if (button == kButtonLeft && Win_IsKeyDown(w32::VK_SPACE)) {
            ViewTool_DynPan(kViewToolFromInput);
        }
    }
    EVT_Cursor(2, 0, 0);
    return true;
}

// The dynamic view tools leave the still picture drawn when they end.
bool MouseViewKeys(int16_t button) {
    if (button == kButtonRight && KeyCell(kCellCtrlState)) {
        ViewTool_DynZoom(kViewToolFromInput);
    } else if ((button == kButtonRight && KeyCell(kCellShiftState)) ||
               button == kButtonMiddle) {
        ViewTool_DynPan(kViewToolFromInput);
    } else if (button == kButtonRight && gAppContext && gAppContext->inputCells[kCellAltState]) {
        EntryBar_SetActive(0);
        ViewRotateTool(kViewToolFromInput);
        Win_PeekAndDispatch();
        EntryBar_SetActive(1);
        return true;
    } else {
        return false;
    }
    Win_PeekAndDispatch();
    return true;
}

// The select tool nudges its selection with the arrow keys.
bool SelectToolNudges() {
    const PopUpClass* main = PopUp_MainToolPalette();
    const bool selectTool = main && main->GetCurrentItem() == 0 && gAppContext &&
                            gAppContext->pendingPalette == 100;
    const double nudge = gPrefsStore && gPrefsStore->GeneralGroup()
                              ? gPrefsStore->GeneralGroup()->GetNudgeDistance()
                              : 0;
    return selectTool && Select_Count(1) > 0 && nudge != 0;
}
}  // namespace

void EVT_ArrowKeys(uint8_t key) {
    if (key < kKeyLeft || key > kKeyDown || !gMainView || SelectToolNudges())
        return;
    if (ShiftHeld()) {
        // Left and right turn the view about its Y axis, up and down about its X axis, through
        // the middle of the document's entities.
        Pt3D centre, low, high;
        ComputeListExtents(2, &centre, &low, &high);
        const int16_t axis = key == kKeyLeft || key == kKeyRight ? 2 : 1;
        const double angle = key == kKeyLeft || key == kKeyUp ? kTurnDegrees : -kTurnDegrees;
        gMainView->RotateAboutViewAxis(axis, centre, angle);
        if (gAppContext && gAppContext->activeWindow != -1) {
            WindowCommand(gAppContext->activeWindow, 2);
            UpdateWindowTitle(gAppContext->activeWindow);
        }
        ViewClass::HandleViewCommand(gMainView, 1);
        return;
    }
    switch (key) {
    case kKeyLeft: gMainView->Scroll(0, kScrollStep); break;
    case kKeyRight: gMainView->Scroll(0, -kScrollStep); break;
    case kKeyUp: gMainView->Scroll(1, kScrollStep); break;
    default: gMainView->Scroll(1, -kScrollStep); break;
    }
}

int16_t EVT_DeleteKey() {
    if (Select_Count(1) < 1)
        return 0;
    // Delete removes the selection as one undo step and leaves the clipboard alone; the cut
    // ends the running tool.
    Edit_Cut(0);
    gBreakFlag = 1;
    return 1;
}

namespace {

class ProgramKeyActions : public ToolKeyActions {
public:
    bool DeleteSelection() override { return EVT_DeleteKey() != 0; }
    void ArrowKey(uint8_t key) override { EVT_ArrowKeys(key); }
    bool SpaceBarPan(uint8_t key) override { return PanWhileSpaceHeld(key); }
    bool MouseViewKey(int16_t button) override { return MouseViewKeys(button); }
    bool RightClickMenu(int16_t x, int16_t y) override {
        EntityInfo_AtCursor(x, y);
        return true;
    }
};

}  // namespace

ToolKeyActions& App_ToolKeyActions() {
    static ProgramKeyActions actions;
    return actions;
}
