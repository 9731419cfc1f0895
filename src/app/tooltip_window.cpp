// The tooltip window: a hidden pop-up of the tooltip class, made at start-up. Tooltip texts
// come with the palettes.
#include "app/tooltip_window.h"

#include "app/frame_window.h"
#include "platform/w32/user.h"

namespace {
w32::HWND gToolTip = nullptr;
}  // namespace

int16_t Win_ToolTipCommand(int16_t command) {
    switch (command) {
    case kToolTipHide:
        if (gToolTip && w32::IsWindow(gToolTip))
            w32::ShowWindow(gToolTip, w32::SW_HIDE);
        return 1;
    case kToolTipCreate:
        if (!gToolTip || !w32::IsWindow(gToolTip))
            gToolTip = w32::CreateWindowExA(w32::WS_EX_TOOLWINDOW | w32::WS_EX_NOACTIVATE,
                                            kToolTipClass, "", w32::WS_POPUP | w32::WS_BORDER, 0,
                                            0, 1, 1, Win_FrameWindow(), nullptr,
                                            w32::GetModuleHandleA(nullptr), nullptr);
        return gToolTip ? 1 : 0;
    case kToolTipDestroy:
        if (gToolTip)
            w32::DestroyWindow(gToolTip);
        gToolTip = nullptr;
        return 1;
    default: return 0;
    }
}

w32::LRESULT ToolTipWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam) {
    return w32::DefWindowProcA(hwnd, msg, wParam, lParam);
}
