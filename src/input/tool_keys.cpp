// Keys during tool input.
#include "input/tool_keys.h"

#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "display/render_entity.h"
#include "display/render_options.h"
#include "display/view_rotate_tool.h"
#include "display/view_tools.h"
#include "shell/window_table.h"
#include "document/doc_extents.h"
#include "document/select_set.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "platform/w32/user.h"
#include "menus/popup_class.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "menus/tool_palettes.h"
#include "prefs/prefs_store.h"
#include "select/clipboard_commands.h"
#include "views/view_class.h"

namespace {
constexpr uint8_t kKeyEscape = 27;
constexpr uint8_t kKeyCancel = 5;
constexpr int kCellPendingKeyCode = 6;
constexpr int kCellCtrlState = 2;
constexpr int kCellShiftState = 3;
constexpr int kCellAltState = 11;
constexpr uint8_t kKeySpace = 32;
constexpr int16_t kCursorSpacePan = 9;

int16_t gViewKeyGuard = 0;
constexpr double kTurnDegrees = 5.0;
constexpr double kScrollStep = 202.0;  // 2 percent of the window

bool KeyCell(int cell) { return gAppContext && gAppContext->inputCells[cell] > 0; }
bool ShiftHeld() { return gAppContext && gAppContext->inputCells[kCellShiftState] != 0; }

// After a dynamic view the view is drawn again in the static mode when the two modes differ.
void RedrawStatic() {
    if (gMainView && gRenderOptions && DrawModeChanged())
        ViewClass::DrawView(gMainView, gRenderOptions->StaticMode, 1, 1, nullptr);
}

// The space bar held: each left press pans the view while the bar stays down.
bool SpaceBarPan(uint8_t key) {
    // A blank that a keyboard shortcut holds is the shortcut's.
    if (key != kKeySpace || (Shortcut_Table() && Shortcut_FindByKey(kKeySpace, 0, 0) == 0))
        return false;
    bool panned = false;
    while (Win_IsKeyDown(w32::VK_SPACE) && !gBreakFlag) {
        EVT_Cursor(1, kCursorSpacePan, 0);
        int16_t x = 0, y = 0, button = 0, window = -1;
        uint8_t k = kKeyNone;
        if (Win_GetNextEvent(&x, &y, &k, &button, &window, 0) < 0)
            break;
        if (button == kButtonLeft && Win_IsKeyDown(w32::VK_SPACE)) {
            ViewTool_DynPan(kViewToolFromInput);
            panned = true;
        }
    }
    EVT_Cursor(2, 0, 0);
    if (panned)
        RedrawStatic();
    return true;
}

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
        RedrawStatic();
        return true;
    } else {
        return false;
    }
    Win_PeekAndDispatch();
    RedrawStatic();
    return true;
}

// The virtual key that types a key code, 0 when none is known (letters and digits).
int VirtualKeyOf(uint8_t key) {
    if (key >= 'a' && key <= 'z')
        return key - 'a' + 'A';
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == ' ')
        return key;
    if (key >= kKeyF1 && key <= kKeyF1 + 14)
        return w32::VK_F1 + (key - kKeyF1);
    return 0;
}

// Removes the presses of the key waiting in the queue.
void DropWaitingPresses(uint8_t key) {
    w32::MSG msg;
    const int vk = VirtualKeyOf(key);
    while (vk && w32::PeekMessageA(&msg, nullptr, w32::WM_KEYDOWN, w32::WM_KEYDOWN, w32::PM_NOREMOVE) &&
           static_cast<int>(msg.wParam & 0xFF) == vk)
        w32::PeekMessageA(&msg, nullptr, w32::WM_KEYDOWN, w32::WM_KEYDOWN, w32::PM_REMOVE);
    while (w32::PeekMessageA(&msg, nullptr, w32::WM_CHAR, w32::WM_CHAR, w32::PM_NOREMOVE) &&
           static_cast<uint8_t>(msg.wParam & 0xFF) == key)
        w32::PeekMessageA(&msg, nullptr, w32::WM_CHAR, w32::WM_CHAR, w32::PM_REMOVE);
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

void EVT_HandleKey(uint8_t* key, int16_t /*button*/) {
    if (key && *key != kKeyNone) {
        // A key that runs a command skips the value-entry bar, and its presses already
        // waiting (a held key's repeats) are dropped, so one press runs its command once.
        // Before the command list exists every key is offered to the bar.
        const bool shortcut = Shortcut_Table() && Shortcut_FindByKey(*key, 0, 0) == 0;
        bool taken = false;
        if (shortcut)
            DropWaitingPresses(*key);
        else
            taken = EntryBar_TypeKey(*key) != 0;
        if (!taken && gMsgLine)
            taken = gMsgLine->HandleDigit() != 0;
        if (!taken) {
            if (Shortcut_RunKey(*key))
                *key = kKeyNone;
            else if (*key == kKeyEscape || *key == kKeyCancel)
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

int16_t EVT_ViewKeysActive() { return gViewKeyGuard; }

ViewKeysHold::ViewKeysHold() : saved_(gViewKeyGuard) { gViewKeyGuard = 1; }
ViewKeysHold::~ViewKeysHold() { gViewKeyGuard = saved_; }

int16_t EVT_ViewKeys(uint8_t* key, int16_t* button) {
    if (gViewKeyGuard)
        return 1;
    // The chord hook stays quiet while a view key runs.
    AppHook16 chord = gAppContext ? gAppContext->GetCallback3() : nullptr;
    if (gAppContext)
        gAppContext->SetCallback3(nullptr);
    gViewKeyGuard = 1;
    const bool acted = SpaceBarPan(key ? *key : kKeyNone) || MouseViewKeys(button ? *button : 0);
    if (acted) {
        if (button)
            *button = 0;
        if (key)
            *key = kKeyNone;
    }
    gViewKeyGuard = 0;
    if (gAppContext)
        gAppContext->SetCallback3(chord);
    return acted ? 1 : 0;
}
