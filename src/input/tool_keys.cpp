// Keys during tool input.
#include "input/tool_keys.h"

#include "app/app_context.h"
#include "app/event_pump.h"
#include "app/main_loop.h"
#include "display/window_table.h"
#include "document/doc_extents.h"
#include "document/select_set.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "menus/popup_class.h"
#include "menus/tool_palettes.h"
#include "prefs/prefs_store.h"
#include "select/clipboard_commands.h"
#include "views/view_class.h"

namespace {
constexpr uint8_t kKeyEscape = 27;
constexpr uint8_t kKeyCancel = 5;
constexpr int kCellPendingKeyCode = 6;
constexpr int kCellShiftState = 3;
constexpr double kTurnDegrees = 5.0;
constexpr double kScrollStep = 202.0;  // 2 percent of the window

bool ShiftHeld() { return gAppContext && gAppContext->inputCells[kCellShiftState] != 0; }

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

void EVT_HandleKey(uint8_t* key, int16_t /*button*/) {
    if (key && *key != kKeyNone) {
        bool taken = EntryBar_TypeKey(*key) != 0;
        if (!taken && gMsgLine)
            taken = gMsgLine->HandleDigit() != 0;
        if (!taken) {
            if (*key == kKeyEscape || *key == kKeyCancel)
                gBreakFlag = 1;
            else if (*key == kKeyDelete)
                EVT_DeleteKey();
            else if (*key >= kKeyLeft && *key <= kKeyDown)
                EVT_ArrowKeys(*key);
        }
    }
    if (gAppContext && gAppContext->inputRequest == 255) {
        // The palettes asked for the pending palette's pop-out.
        gAppContext->inputRequest = 0;
        PopUp_HandlePendingKey();
    }
    if (gAppContext && gAppContext->inputCells[kCellPendingKeyCode] == kKeyTab) {
        if (gMsgLine)
            gMsgLine->HandleTab();
        gAppContext->inputCells[kCellPendingKeyCode] = 0;
    }
}
