// The bars of the main frame kept in place after every resize.
#include "shell/frame_layout.h"

#include "platform/w32/user.h"
#include "shell/window_table.h"

namespace {
w32::HWND gMessageLineWindow = nullptr;
w32::HWND gEntryBarWindow = nullptr;
}  // namespace

// Places the bars at once when the frame exists. An iconic frame is passed over: its client area
// is not the one the bars have to fit.
void Win_SetFrameBars(w32::HWND messageLine, w32::HWND entryBar) {
    gMessageLineWindow = messageLine;
    gEntryBarWindow = entryBar;
    if (w32::HWND frame = Win_FrameWindow()) {
        w32::RECT c;
        w32::GetClientRect(frame, &c);
        if (!w32::IsIconic(frame))
            Win_LayOutFrameBars(c.right, c.bottom);
    }
}

void Win_LayOutFrameBars(int width, int height) {
    if (gMessageLineWindow && w32::IsWindow(gMessageLineWindow))
        w32::MoveWindow(gMessageLineWindow, 0, 0, width, kMessageLineHeight, w32::TRUE);
    // A bar may be unset or its window already destroyed, so the handle is tested first. At a
    // client height of 600 this bar starts at 558.
    if (gEntryBarWindow && w32::IsWindow(gEntryBarWindow))
        w32::MoveWindow(gEntryBarWindow, 0, height - kEntryBarHeight, width, kEntryBarHeight,
                        w32::TRUE);
}
