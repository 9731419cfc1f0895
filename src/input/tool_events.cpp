// The idle loop and the tool cursor.
#include "input/tool_events.h"

#include <string>

#include "base/istring.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "platform/w32/user.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/win_cursors.h"
#include "shell/window_table.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int16_t kDefaultToolCursor = 38;
// Holds the tool's choice even while the preference shows cursor 1 instead, so a later apply can
// bring it back.
int16_t gToolCursor = kDefaultToolCursor;
}  // namespace

int16_t EVT_IdleUntilCommand() {
    // The text is copied into a string of its own, so the prompt stays usable after the release
    // below.
    const std::string prompt = gIString ? gIString->GetString(kPromptIdle) : "";
    if (gIString)
        gIString->ReleaseString(kPromptIdle);
    MsgLine_Show(1, 0, prompt.c_str());
    // Events go through the tool reader, so view keys, shortcuts and clicks keep working.
    while (!gBreakFlag)
        EVT_ReadInput(nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    return gBreakFlag;
}

int16_t EVT_WaitForCommand() {
    while (!gBreakFlag) {
        // A negative answer ends the wait with the break flag still down, so callers can get 0
        // here.
        if (Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, 0) < 0)
            break;
    }
    return gBreakFlag;
}

int16_t EVT_ToolCursor() { return gToolCursor; }

void EVT_Cursor(int16_t request, int16_t number, int16_t window) {
    if (request == 1) {
        Win_SetCursor(number);
        // Only the context's cursor is remembered; gToolCursor keeps its number, so request 2
        // brings the tool cursor back.
        if (window != -1 && gAppContext)
            gAppContext->cursorId = number;
        return;
    }
    if (request == 2) {
        EVT_ApplyCurrentCursor();
        return;
    }
    // Without an application context no window counts as active, and the arrow is shown.
    const bool active = gAppContext && window == gAppContext->activeWindow;
    Win_SetCursor(active ? gAppContext->cursorId : kCursorArrow);
}

namespace {
// Tool cursors count as on while the preferences store or its general group is absent.
bool ToolCursorsOn() {
    return !gPrefsStore || !gPrefsStore->GeneralGroup() ||
           gPrefsStore->GeneralGroup()->GetToolCursors();
}
bool KeyStateFlag(int16_t i) { return i == 2 || i == 3 || i == 4; }
}  // namespace

int16_t EVT_SetToolCursor(int16_t number) {
    const bool valid = number == 20 || (number >= 22 && number <= 129);
    gToolCursor = valid ? number : kDefaultToolCursor;
    EVT_ApplyCurrentCursor();
    return valid ? 1 : 0;
}

void EVT_ApplyCurrentCursor() {
    const int16_t cursor = ToolCursorsOn() ? gToolCursor : 1;
    Win_SetCursor(cursor);
    if (gAppContext)
        gAppContext->cursorId = cursor;
}

int16_t EVT_TestInputFlag(int16_t i) {
    if (!gAppContext)
        return 0;
    int32_t* cells = gAppContext->inputCells;
    if (i == -1) {
        for (int16_t k = 0; k < 8; ++k)
            if (!KeyStateFlag(k))
                cells[k] = 0;
        return 0;
    }
    if (i < 0 || i >= 8)
        return 0;
    // Read before the clearing below: a second test of the same flag answers 0 unless it was
    // raised again, while key states keep answering 1.
    const int16_t set = cells[i] != 0 ? 1 : 0;
    if (!KeyStateFlag(i))
        cells[i] = 0;
    return set;
}

// Peeks without clearing, so the finish stays pending until the cells are reset, for example by
// EVT_TestInputFlag(-1).
bool EVT_FinishPending() {
    return gAppContext &&
           (gAppContext->inputCells[kCellFinish] != 0 || gAppContext->inputCells[kCellPendingKey] == 13);
}

int16_t EVT_PumpMessage() { return Win_PeekAndDispatch() != 0 ? 1 : 0; }

int16_t EVT_CheckCancel(int16_t mode) {
    if (mode == 10)
        return Win_TestKeyPressed() == 27 ? 1 : 0;
    w32::MSG msg;
    const bool pending = w32::PeekMessageA(&msg, nullptr, 0, 0, w32::PM_REMOVE) != 0;
    if (pending) {
        w32::TranslateMessage(&msg);
        w32::DispatchMessageA(&msg);
    }
    // Mode 3 reaches the Escape test further down only when the queue was empty at the first look;
    // otherwise it answers 1 here.
    if ((mode == 1 || mode == 3) && pending) {
        while (w32::PeekMessageA(&msg, nullptr, 0, 0, w32::PM_REMOVE)) {
            w32::TranslateMessage(&msg);
            w32::DispatchMessageA(&msg);
        }
        return 1;
    }
    if (mode == 2 || mode == 3)
        return Win_TestKeyPressed() == 27 ? 1 : 0;
    return 0;
}

int16_t EVT_DragRectangle(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2, int16_t mode,
                          int16_t* clicked) {
    // Tracking is off during the drag and put back at the single exit; a new early return would
    // leave it off.
    const int16_t savedTracking = DraftAsst::GetFlag(0);
    DraftAsst::SetFlag(0, 0);
    *x1 = *y1 = *x2 = *y2 = 0;
    if (clicked)
        *clicked = 0;
    EVT_TestInputFlag(-1);
    if (mode == 1)
        while (!gBreakFlag && !EVT_FinishPending() && EVT_PumpMessage()) {
        }
    // Read once, so the drag stays bound to the window active at the start. With no context it is
    // -1, which no event passes, and only the break flag ends the loop.
    const int16_t active = gAppContext ? gAppContext->activeWindow : -1;
    bool taken = false;
    while (!taken && !gBreakFlag) {
        EVT_TestInputFlag(-1);
        int16_t x = 0, y = 0, button = 0, window = -1;
        if (!EVT_FinishPending())
            EVT_ReadInput(&x, &y, nullptr, &button, mode == 2 ? 0 : 1, &window);
        if (gBreakFlag)
            break;
        if (window == -1 || window != active || (button == 0 && mode != 2))
            continue;
        SelectDrawWindow(window, 0);
        // The far corner starts at the press point, and the min and max below order the corners
        // whichever way the drag went.
        int16_t ex = x, ey = y;
        W2D_TrackRubberRect(x, y, &ex, &ey);
        W2D_SetPen(1, 1, 1);
        *x1 = std::min(x, ex);
        *x2 = std::max(x, ex);
        *y1 = std::min(y, ey);
        *y2 = std::max(y, ey);
        taken = true;
    }
    // Both sides must be under 4 to count as a click; a 10 by 2 drag stays a rectangle. With size
    // 8, a press at (100, 50) released at (102, 51) gives (96, 46) to (104, 54). The far corner is
    // computed from the already shifted near one, so the order of these assignments matters.
    if (taken && *x2 - *x1 < 4 && *y2 - *y1 < 4) {
        const int16_t size = PREFS_GetSelectGroup()
                                 ? PREFS_GetSelectGroup()->GetPickBoxSize()
                                 : 8;
        *x1 = static_cast<int16_t>(*x1 - size / 2);
        *y1 = static_cast<int16_t>(*y1 - size / 2);
        *x2 = static_cast<int16_t>(*x1 + size);
        *y2 = static_cast<int16_t>(*y1 + size);
        if (clicked)
            *clicked = 1;
    }
    DraftAsst::SetFlag(0, savedTracking);
    // After a break the answer is 0 and the corners keep the zeros set at the start.
    return taken ? 1 : 0;
}
