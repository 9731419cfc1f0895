// The dialog manager: the default dialog procedure (default button, focus memory, closing as
// Cancel), the keyboard rules of IsDialogMessageA and the dialog-item helpers.
#include "platform/w32/controls_internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace w32 {

namespace {

using detail::StyleOf;

// Kept per dialog window. A defId of 0 means no default button has been set, and lastFocus may
// name a control that has since been destroyed, so it is checked before use.
struct DialogState {
    int defId = 0;
    HWND lastFocus = nullptr;
};

// The dialog's state (also for dialogs of the program's own classes whose procedures call
// DefDlgProcA); freed with the window.
DialogState* EnsureState(HWND dlg) { return detail::ControlState<DialogState>(dlg); }

// Decides whether a control can take part in keyboard movement. It looks at the current state, so
// hiding or disabling a control takes effect at the next key press.
bool IsDialogControl(HWND h) {
    return IsWindowVisible(h) && IsWindowEnabled(h);
}

// The controls of the dialog in tab order: the order of creation (the back of our z-order
// first), entering children with WS_EX_CONTROLPARENT.
void CollectControls(HWND parent, std::vector<HWND>& out) {
    for (HWND h = GetWindow(GetWindow(parent, GW_CHILD), GW_HWNDLAST); h; h = GetWindow(h, GW_HWNDPREV)) {
        // A container is replaced by its children and is not listed itself. When it is hidden or
        // disabled, its whole subtree is left out.
        if (GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            if (IsDialogControl(h))
                CollectControls(h, out);
            continue;
        }
        out.push_back(h);
    }
}

// With a message, the control can answer for that particular key. Without one, it only reports its
// general kind, such as a push button.
LRESULT DlgCode(HWND h, MSG* msg) {
    return SendMessageA(h, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

// The control of the dialog that holds (or is) `h`.
HWND ControlOf(HWND dlg, HWND h) {
    // Climbs until the parent is the dialog or a WS_EX_CONTROLPARENT container, which are the
    // levels CollectControls lists. A window nested inside a composite control thus maps to that
    // composite, which can be found in the list.
    while (h && GetParent(h) && GetParent(h) != dlg &&
           !(GetWindowLongPtrA(GetParent(h), GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
        h = GetParent(h);
    return h;
}

void FocusControl(HWND h, bool selectAll) {
    if (!h)
        return;
    SetFocus(h);
    // Only controls that report DLGC_HASSETSEL get EM_SETSEL; 0 to -1 selects all the text.
    if (selectAll && (DlgCode(h, nullptr) & DLGC_HASSETSEL))
        SendMessageA(h, EM_SETSEL, 0, -1);
}

bool IsPushButton(HWND h) {
    return (DlgCode(h, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Moves the default look from the old default button to the new one.
void SetDefaultId(HWND dlg, DialogState* s, int id) {
    // Every other button that looks like the default loses the look.
    for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (GetDlgCtrlID(h) != id && (DlgCode(h, nullptr) & DLGC_DEFPUSHBUTTON))
            SendMessageA(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    s->defId = id;
    // The look is given only to a button that reports itself as a non-default push button, so
    // other kinds of control keep their style even if their id is made the default.
    HWND now = id ? GetDlgItem(dlg, id) : nullptr;
    if (now && (DlgCode(now, nullptr) & DLGC_UNDEFPUSHBUTTON))
        SendMessageA(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// For these messages the dialog procedure's return value is itself the result, for example a
// brush. For others it only says "handled", and the result is read from DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
    return msg == WM_INITDIALOG || (msg >= WM_CTLCOLOREDIT && msg <= WM_CTLCOLORSTATIC);
}

// Clicks the button `id` of the dialog as Enter or Esc do: WM_COMMAND (id, BN_CLICKED). A
// disabled button beeps instead.
void PressButton(HWND dlg, int id) {
    HWND button = GetDlgItem(dlg, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    // This is sent even when no such button exists, with a null handle, so Esc still reaches a
    // dialog without a Cancel button.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace

LRESULT DefDlgProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd))
        return 0;
    if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, DWLP_DLGPROC))) {
        // Cleared first so that a procedure which handles the message without setting a result
        // yields 0 and not a value left by an earlier message.
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 0);
        const LONG_PTR r = proc(hwnd, msg, wParam, lParam);
        // The procedure may have destroyed the dialog, in which case neither its window data nor
        // its state may be touched.
        if (!IsWindow(hwnd))
            return 0;
        if (r)
            return AnswersDirectly(msg) ? r : GetWindowLongPtrA(hwnd, DWLP_MSGRESULT);
    }
    DialogState* s = EnsureState(hwnd);
    if (!s)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case DM_SETDEFID:
        SetDefaultId(hwnd, s, static_cast<int>(LOWORD(wParam)));
        return TRUE;
    case DM_GETDEFID:
        // The id goes in the low word and DC_HASDEFID in the high word. With no id set, the first
        // direct child that looks like the default is reported, and 0 means there is none.
        if (s->defId)
            return MAKELPARAM(s->defId, DC_HASDEFID);
        for (HWND h = GetWindow(hwnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            if (DlgCode(h, nullptr) & DLGC_DEFPUSHBUTTON)
                return MAKELPARAM(GetDlgCtrlID(h), DC_HASDEFID);
        return 0;
    case WM_CLOSE:
        // Posted, not sent, so the dialog procedure sees the cancel command only after WM_CLOSE
        // has returned.
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND f = GetFocus();
            if (f && IsChild(hwnd, f))
                s->lastFocus = f;
            return 0;
        }
        // Activation restores the focus the same way as receiving it does: to the remembered
        // control if it still belongs to the dialog, otherwise to the first tab stop.
        [[fallthrough]];
    case WM_SETFOCUS: {
        HWND to = IsWindow(s->lastFocus) && IsChild(hwnd, s->lastFocus) ? s->lastFocus
                                                                       : GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (to)
            SetFocus(to);
        return 0;
    }
    case WM_GETDLGCODE: return 0;
    case WM_CTLCOLORDLG: return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateDialogWindow(HWND owner, const char* title, DWORD style, int x, int y, int width,
                        int height, DLGPROC proc) {
    // WS_VISIBLE is masked out, so the window starts hidden and the caller has to show it. The
    // procedure is attached only after creation, so it doesn't see the creation messages;
    // WM_INITDIALOG comes from InitDialog.
    HWND dlg = CreateWindowExA(WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME, WC_DIALOG, title,
                               style & ~WS_VISIBLE, x, y, width, height, owner, nullptr, nullptr,
                               nullptr);
    if (!dlg)
        return nullptr;
    SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    return dlg;
}

LRESULT InitDialog(HWND dialog, LPARAM param) {
    if (!IsWindow(dialog))
        return 0;
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT r = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // A nonzero answer accepts the proposed control. Zero leaves the focus as the procedure set
    // it. The handle is checked again because the procedure may have destroyed the control.
    if (r && first && IsWindow(first))
        FocusControl(first, true);
    return r;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog))
        return nullptr;
    std::vector<HWND> all;
    CollectControls(dialog, all);
    std::vector<HWND> stops;
    for (HWND h : all)
        if ((StyleOf(h) & WS_TABSTOP) && IsDialogControl(h))
            stops.push_back(h);
    if (stops.empty())
        return control;
    if (!control)
        return previous ? stops.back() : stops.front();
    // Position of the control in the full order, so a control without a tab stop still has a
    // place to move from.
    auto at = std::find(all.begin(), all.end(), ControlOf(dialog, control));
    if (at == all.end())
        return previous ? stops.back() : stops.front();
    const size_t n = all.size();
    size_t k = static_cast<size_t>(at - all.begin());
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with n = 4
    // and k = 0, going back gives 3. The n steps end on the starting control, so a lone tab stop
    // returns itself.
    for (size_t step = 0; step < n; ++step) {
        k = previous ? (k + n - 1) % n : (k + 1) % n;
        HWND h = all[k];
        if ((StyleOf(h) & WS_TABSTOP) && IsDialogControl(h))
            return h;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog))
        return nullptr;
    std::vector<HWND> all;
    CollectControls(dialog, all);
    auto at = std::find(all.begin(), all.end(), control ? ControlOf(dialog, control) : nullptr);
    if (at == all.end())
        return all.empty() ? nullptr : all.front();
    // The group: from the nearest WS_GROUP control at or before it to the next WS_GROUP one.
    size_t first = static_cast<size_t>(at - all.begin());
    while (first > 0 && !(StyleOf(all[first]) & WS_GROUP))
        --first;
    // The search starts one past the control, so its own WS_GROUP doesn't end the group. With
    // WS_GROUP at 0, 2 and 5 and the control at 3, first is 2 and last is 5; moving forward gives
    // 4, then wraps to 2.
    size_t last = static_cast<size_t>(at - all.begin()) + 1;
    while (last < all.size() && !(StyleOf(all[last]) & WS_GROUP))
        ++last;
    const size_t n = last - first;
    size_t k = static_cast<size_t>(at - all.begin()) - first;
    for (size_t step = 0; step < n; ++step) {
        k = previous ? (k + n - 1) % n : (k + 1) % n;
        HWND h = all[first + k];
        if (IsDialogControl(h))
            return h;
    }
    return control;
}

// TRUE means the message has been fully dealt with, including translation and dispatch, so the
// caller must not dispatch it again. Keys that the control claims for itself leave the switch and
// are dispatched normally.
BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        HWND focus = msg->hwnd;
        const LRESULT code = DlgCode(focus, msg);
        const int vk = static_cast<int>(msg->wParam);
        const bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        switch (vk) {
        case VK_TAB:
            if (wantsAll || (code & DLGC_WANTTAB))
                break;
            // When the dialog itself has the focus, null is passed, so Tab enters at the first
            // stop and Shift+Tab at the last. A negative GetKeyState means Shift is down.
            FocusControl(GetNextDlgTabItem(dialog, focus == dialog ? nullptr : focus,
                                           GetKeyState(VK_SHIFT) < 0),
                         true);
            return TRUE;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
            if (wantsAll || (code & DLGC_WANTARROWS) || focus == dialog)
                break;
            HWND next = GetNextDlgGroupItem(dialog, focus, vk == VK_LEFT || vk == VK_UP);
            if (next && next != focus) {
                FocusControl(next, false);
                // An auto radio button is also clicked, so the selection follows the arrow keys.
                // Other controls only receive the focus.
                if ((DlgCode(next, nullptr) & DLGC_RADIOBUTTON) &&
                    (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessageA(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN: {
            if (wantsAll)
                break;
            int id = 0;
            // A focused push button takes Enter ahead of the default button. Otherwise the dialog
            // is asked for its default, and IDOK is used if it has none.
            if (focus != dialog && IsPushButton(focus)) {
                id = GetDlgCtrlID(focus);
            } else {
                const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                id = HIWORD(static_cast<uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<uintptr_t>(def)) : IDOK;
            }
            PressButton(dialog, id);
            return TRUE;
        }
        case VK_ESCAPE:
            if (wantsAll)
                break;
            PressButton(dialog, IDCANCEL);
            return TRUE;
        default: break;
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND h = GetDlgItem(dialog, id);
    return h ? SendMessageA(h, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
    HWND h = GetDlgItem(dialog, id);
    return h ? SetWindowTextA(h, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int size) {
    HWND h = GetDlgItem(dialog, id);
    if (!h) {
        // Leaves an empty string when the control is missing, so the caller doesn't read stale
        // text.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(h, buffer, size));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND h = GetDlgItem(dialog, id);
    if (!h)
        return FALSE;
    SendMessageA(h, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND h = GetDlgItem(dialog, id);
    // A missing control gives 0, the same value as BST_UNCHECKED.
    return h ? static_cast<UINT>(SendMessageA(h, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (!IsWindow(dialog))
        return FALSE;
    // Ids without a control are skipped. If check lies outside first to last, every button found
    // in the range is cleared.
    for (int id = first; id <= last; ++id)
        if (HWND h = GetDlgItem(dialog, id))
            SendMessageA(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

}  // namespace w32
