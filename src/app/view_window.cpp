// The document windows' window procedure.
#include "app/view_window.h"

#include "app/app_context.h"
#include "app/win_table.h"
#include "app/event_pump.h"
#include "app/main_loop.h"
#include "app/win_cursors.h"
#include "display/draw_window_ops.h"
#include "display/window_table.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"

namespace {

// Relies on the function keys having consecutive virtual-key codes: F1 is offset 0, so offset 14
// is F15.
constexpr int kVkF15 = w32::VK_F1 + 14;
// Compared with a strict "less than" on each axis, so presses 4 pixels apart still pair up and 5
// pixels apart do not.
constexpr int kDoubleClickSlop = 5;

// What ButtonDown keeps of the last press to recognise a double click; the time of that press is
// kept apart, in gWinInput.lastButtonTime.
struct PreviousClick {
    int16_t button = -1;
    w32::POINT point;
};
PreviousClick gPreviousClick;

// Goes from the native window to its table index and from there to the record. The upper bound
// turns away the frame and the MDI client, which share the table but have no record; an unknown
// window gives index -1 and so null.
WindowRecord* RecordOf(w32::HWND hwnd) {
    const int16_t index = Win_GetWindowIndex(hwnd);
    WindowRecord* record = nullptr;
    if (index >= 0 && index < APP_WINDOW_SLOTS && FindWindowById(index, &record))
        return record;
    return nullptr;
}

// The program key code of a virtual key, or 126; F keys only on their first press.
uint8_t ViewKeyCode(int vk, w32::LPARAM keyFlags) {
    // These keys are matched before the repeat bit is looked at, so holding an arrow or Delete
    // keeps producing codes.
    switch (vk) {
    case w32::VK_LEFT: return kKeyLeft;
    case w32::VK_UP: return kKeyUp;
    case w32::VK_RIGHT: return kKeyRight;
    case w32::VK_DOWN: return kKeyDown;
    case w32::VK_DELETE: return kKeyDelete;
    default: break;
    }
    // The bit is set when the key was already down. Only function keys matter from here on, so a
    // held F key gives its code once.
    if (keyFlags & w32::KF_REPEAT_BIT)
        return kKeyNone;
    // F3 is VK_F1 + 2 and comes out as kKeyF1 + 2; the program's codes must stay consecutive too.
    if (vk >= w32::VK_F1 && vk <= kVkF15)
        return static_cast<uint8_t>(kKeyF1 + (vk - w32::VK_F1));
    return kKeyNone;
}

// Keeps the code in two places. The context's cell is signed, so a character code of 200 reads
// back there as -56, while gWinInput.keyCode keeps 200.
void StoreKey(uint8_t code) {
    gWinInput.keyCode = code;
    if (gAppContext)
        gAppContext->inputCells[kCellLastKey] = static_cast<int8_t>(code);
}

// GetAsyncKeyState reports the physical buttons, so the two are exchanged when the user has
// swapped them. A negative result means the button is down now. With several held, left wins over
// right and right over middle.
int16_t HeldButtons() {
    const bool swapped = w32::GetSystemMetrics(w32::SM_SWAPBUTTON) != 0;
    const bool left = w32::GetAsyncKeyState(swapped ? w32::VK_RBUTTON : w32::VK_LBUTTON) < 0;
    const bool right = w32::GetAsyncKeyState(swapped ? w32::VK_LBUTTON : w32::VK_RBUTTON) < 0;
    if (left)
        return kButtonLeft;
    if (right)
        return kButtonRight;
    if (w32::GetAsyncKeyState(w32::VK_MBUTTON) < 0)
        return kButtonMiddle;
    return kButtonNone;
}

// Finds double clicks itself from the time and screen position in gWinInput.lastMessage, so that
// must already hold the message being handled when this runs.
void ButtonDown(w32::HWND hwnd, int16_t button) {
    w32::SetFocus(hwnd);
    gWinInput.buttonState = button;
    const w32::MSG& last = gWinInput.lastMessage;
    if (RecordOf(hwnd)) {
        // A time of 0 stands for "no earlier press", so presses of two different buttons do not
        // pair up.
        if (button != gPreviousClick.button)
            gWinInput.lastButtonTime = 0;
        const bool close = last.pt.x - gPreviousClick.point.x < kDoubleClickSlop &&
                           gPreviousClick.point.x - last.pt.x < kDoubleClickSlop &&
                           last.pt.y - gPreviousClick.point.y < kDoubleClickSlop &&
                           gPreviousClick.point.y - last.pt.y < kDoubleClickSlop;
        if (gWinInput.lastButtonTime != 0 &&
            last.time - gWinInput.lastButtonTime < w32::GetDoubleClickTime() && close)
            gWinInput.buttonState = kButtonNone;  // a double click
    }
    // Stores the state after the test, not the button pressed. After a double click this is
    // kButtonNone, so a third quick press differs from it and starts a new single click.
    gPreviousClick.button = gWinInput.buttonState;
    gWinInput.lastButtonTime = last.time;
    gPreviousClick.point = last.pt;
    // The capture brings the button's release here even when the pointer has left the window. A
    // double click has already been turned into kButtonNone and takes no capture.
    if (gWinInput.buttonState == kButtonLeft)
        w32::SetCapture(hwnd);
}

}  // namespace

// A key without a program code leaves the stored codes as they were.
bool Win_TranslateViewKey(int vk, w32::LPARAM keyFlags) {
    const uint8_t code = ViewKeyCode(vk, keyFlags);
    if (code != kKeyNone)
        StoreKey(code);
    return code != kKeyNone;
}

bool Win_TranslateViewKeyKeepingState(int vk, w32::LPARAM keyFlags) {
    return ViewKeyCode(vk, keyFlags) != kKeyNone;
}

void Win_ActivateDrawWindowOf(w32::HWND hwnd) {
    WindowRecord* record = RecordOf(hwnd);
    if (record && gAppContext && record->id != gAppContext->activeWindow)
        ActivateDrawWindow(record, 1);
}

w32::LRESULT ViewWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam) {
    // Until start-up is done the records and the context are not consulted; only WM_CREATE goes on
    // to the switch.
    if (!gStartupDone && msg != w32::WM_CREATE)
        return w32::DefMDIChildProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case w32::WM_CREATE: return 0;
    case w32::WM_CLOSE: {
        WindowRecord* record = RecordOf(hwnd);
        if (!record)
            break;
        // The close request means "the active window" and carries no handle, so this window has to
        // be made active first. Returning 0 keeps the default procedure from destroying it; here
        // only the request and the break flag are set.
        Win_ActivateDrawWindowOf(hwnd);
        if (gAppContext)
            gAppContext->closeRequest = kCloseActiveWindow;
        gBreakFlag = 1;
        return 0;
    }
    case w32::WM_SETCURSOR:
        // The low word of lParam is the hit-test code. Answering 1 ends the cursor handling for
        // the client area; over borders and scroll bars the default procedure chooses the cursor.
        if (w32::LOWORD(static_cast<w32::WPARAM>(lParam)) == w32::HTCLIENT) {
            Win_SetCursorFlag(true);
            Win_SetCursor(kCursorRestore);
            return 1;
        }
        Win_SetCursorFlag(false);
        break;
    case w32::WM_KEYDOWN: Win_TranslateViewKey(static_cast<int>(wParam), lParam); return 0;
    case w32::WM_CHAR: {
        const auto c = static_cast<uint8_t>(wParam & 0xFF);
        StoreKey(c);
        if (!gAppContext)
            return 0;
        // Enter, Escape and Space also raise a cell of their own besides the last key code. Their
        // virtual-key codes equal their character codes, so the comparison with a character works.
        if (c == w32::VK_RETURN)
            gAppContext->inputCells[kCellEnter] = 1;
        else if (c == w32::VK_ESCAPE)
            gAppContext->inputCells[kCellEscape] = 1;
        else if (c == w32::VK_SPACE)
            gAppContext->inputCells[kCellSpace] = 1;
        return 0;
    }
    case w32::WM_MOUSEMOVE:
        // The buttons are sampled afresh on each move. The window under the pointer becomes active
        // only with no button held, so a drag across another window does not switch to it.
        gWinInput.buttonState = HeldButtons();
        if (gWinInput.buttonState == kButtonNone) {
            if (WindowRecord* record = RecordOf(hwnd))
                Window_SetActive(record->id);
        }
        return 0;
    case w32::WM_SIZE:
        // The window's record and its views follow the new size.
        if (WindowRecord* record = RecordOf(hwnd))
            record->SyncFromNative();
        // The default MDI child procedure needs this message as well, to keep the maximized state
        // of the child windows right.
        break;
    case w32::WM_LBUTTONDOWN: ButtonDown(hwnd, kButtonLeft); return 0;
    case w32::WM_RBUTTONDOWN: ButtonDown(hwnd, kButtonRight); return 0;
    case w32::WM_MBUTTONDOWN: ButtonDown(hwnd, kButtonMiddle); return 0;
    case w32::WM_LBUTTONUP:
    case w32::WM_RBUTTONUP:
    case w32::WM_MBUTTONUP:
        w32::ReleaseCapture();
        gWinInput.buttonState = kButtonNone;
        return 0;
    default: break;
    }
    return w32::DefMDIChildProcA(hwnd, msg, wParam, lParam);
}
