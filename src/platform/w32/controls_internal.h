// Shared pieces of the standard controls: per-window state, notifications to the parent and
// the small drawing helpers every control paints with. Platform sources only.
#pragma once

#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

#include <memory>
#include <string>

namespace w32::detail {

template <class T>
struct StateTag {
    static constexpr char id = 0;
};

// The control's state object, made on first use and freed with the window. Null for a stale
// handle, and for a window that already holds another kind of state (a procedure of one kind
// of control called for a window of another kind).
template <class T>
T* ControlState(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w)
        return nullptr;
    if (!w->controlState) {
        w->controlState = std::make_shared<T>();
        w->controlStateType = &StateTag<T>::id;
    }
    if (w->controlStateType != &StateTag<T>::id)
        return nullptr;
    return static_cast<T*>(w->controlState.get());
}

inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

// WM_COMMAND (id, code) from the control to its parent.
inline void NotifyParent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                     reinterpret_cast<LPARAM>(hwnd));
}

// WM_NOTIFY with a bare NMHDR; answers the parent's answer.
inline LRESULT NotifyParentRecord(HWND hwnd, UINT code) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return 0;
    NMHDR nm;
    nm.hwndFrom = hwnd;
    nm.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    nm.code = code;
    return SendMessageA(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Asks the parent for the control's colours (WM_CTLCOLOR*); answers the brush to fill with.
inline HBRUSH ControlColors(HWND hwnd, HDC dc, UINT msg, int defaultBackground) {
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(defaultBackground));
    HWND parent = GetParent(hwnd);
    LRESULT r = parent ? SendMessageA(parent, msg, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(hwnd))
                       : 0;
    HBRUSH b = reinterpret_cast<HBRUSH>(r);
    return b ? b : GetSysColorBrush(defaultBackground);
}

// The font the control draws with (WM_SETFONT), or the GUI font.
HFONT ControlFont(HWND hwnd);
void SetControlFont(HWND hwnd, HFONT font, bool redraw);

// A sunken or raised 3D frame of one pixel.
void Draw3DFrame(HDC dc, const RECT& r, bool sunken);
// A focus rectangle drawn with a dotted pen (NOT-XOR).
void DrawFocusFrame(HDC dc, const RECT& r);

// Class procedures (registered by EnsureSystemClasses).
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboListProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TrackbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT MdiClientProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace w32::detail
