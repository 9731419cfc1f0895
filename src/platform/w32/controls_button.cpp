// Push buttons (default, owner-draw, bitmap), check boxes, radio buttons and group boxes, and
// the static control (text, frames, rectangles, bitmaps). Only the user's clicks notify.
#include "platform/w32/controls_internal.h"

namespace w32::detail {

namespace {

// State kept for each button and fetched with ControlState. `tracking` lasts from mouse down until
// release or loss of the capture, while `pushed` also follows the pointer in and out of the client
// area. A release therefore clicks only if both still hold.
struct ButtonState {
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;     // drawn pressed
    bool tracking = false;   // the mouse went down on the button
    // Set by Space going down and cleared by its release or by loss of the focus; a release
    // without it is not a click.
    bool spaceDown = false;
    // Drawn but not owned: nothing here deletes it, and BM_SETIMAGE hands the previous handle back
    // to the sender.
    HGDIOBJ image = nullptr;
};

// The kind is a number in the low four bits, not a set of flags, so it must be compared whole:
// style 0x4003 gives 3, BS_AUTOCHECKBOX. It is read from the style each time because BM_SETSTYLE
// can change it.
DWORD Kind(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }
bool IsCheckKind(DWORD k) {
    return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}
bool IsRadioKind(DWORD k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }

// An auto radio button unchecks the other auto radio buttons of its group.
void UncheckGroupOthers(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    HWND h = hwnd;
    // Walks the group from button to button until the walk comes back to `hwnd` or finds no
    // further control.
    for (;;) {
        h = GetNextDlgGroupItem(parent, h, FALSE);
        if (!h || h == hwnd)
            break;
        char cls[16] = {};
        GetClassNameA(h, cls, sizeof(cls));
        // The class must be checked as well, because the same style bits mean other things
        // elsewhere: a static with SS_WHITEFRAME (0x9) would pass for an auto radio button.
        if (std::string(cls) == WC_BUTTON && (StyleOf(h) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// What a completed click does: auto kinds change their check, then BN_CLICKED.
void Clicked(HWND hwnd) {
    ButtonState* s = ControlState<ButtonState>(hwnd);
    const DWORD k = Kind(hwnd);
    // Kinds without "auto" match no branch: their check stays as it is, and the parent has to set
    // it when it is notified.
    if (k == BS_AUTOCHECKBOX) {
        // The change goes through BM_SETCHECK rather than straight into the state, so the value is
        // normalised and the repaint requested in one place.
        SendMessageA(hwnd, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (k == BS_AUTO3STATE) {
        // Cycles unchecked (0), checked (1), indeterminate (2) and back: (2 + 1) % 3 = 0.
        SendMessageA(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0);
    } else if (k == BS_AUTORADIOBUTTON) {
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroupOthers(hwnd);
    }
    // Sent last, so a parent that asks for the check in its handler gets the new value. The state
    // is not touched afterwards, which matters if the handler destroys the button.
    NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, bool pushed) {
    ButtonState* s = ControlState<ButtonState>(hwnd);
    // Repaints only on a real change, so repeated mouse moves or key repeats with the same state
    // cost nothing.
    if (s->pushed != pushed) {
        s->pushed = pushed;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void PaintButton(HWND hwnd, HDC dc) {
    ButtonState* s = ControlState<ButtonState>(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    const DWORD k = Kind(hwnd);
    const bool focused = GetFocus() == hwnd;
    // The parent draws the whole button, background included, so this returns before any colour or
    // font is set up. `dis` lives on the stack and is valid only while the message is being
    // handled.
    if (k == BS_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (s->pushed ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) |
                        (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = rc;
        SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    // The brush also serves the group box caption below. This call comes before the text settings
    // that follow, so those have the last word over what the owner set on the DC.
    HBRUSH bg = ControlColors(hwnd, dc, k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON
                                            ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    FillRect(dc, &rc, bg);
    SetBkMode(dc, TRANSPARENT);
    // A disabled button's text is grey whatever colour its owner asks for.
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(hwnd));
    const std::string text = WindowText(hwnd);
    if (k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON) {
        RECT f = rc;
        // The default button has a black line around it; the 3D frame, the content and the focus
        // frame then all fit one pixel further in.
        if (k == BS_DEFPUSHBUTTON) {
            FrameRect(dc, &f, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            InflateRect(&f, -1, -1);
        }
        Draw3DFrame(dc, f, s->pushed);
        RECT t = f;
        // Only the content moves when pressed; the focus frame is placed from `f` and stays where
        // it is.
        if (s->pushed)
            OffsetRect(&t, 1, 1);
        // BS_BITMAP without an image falls back to the text.
        if ((StyleOf(hwnd) & BS_BITMAP) && s->image) {
            BITMAP bm;
            if (GetObjectA(s->image, sizeof(bm), &bm)) {
                HDC mem = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(mem, s->image);
                // Centred without scaling: 16 pixels in a width of 75 start at (75 - 16) / 2 = 29.
                // A bitmap larger than the button gets a negative offset and overhangs on both
                // sides.
                BitBlt(dc, t.left + (t.right - t.left - bm.bmWidth) / 2,
                       t.top + (t.bottom - t.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem,
                       0, 0, SRCCOPY);
                // The bitmap must be out of the memory DC before that is deleted, since it lives
                // on and may be selected again at the next paint.
                SelectObject(mem, old);
                DeleteDC(mem);
            }
        } else {
            DrawTextA(dc, text.c_str(), -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        if (focused) {
            RECT fr = f;
            InflateRect(&fr, -3, -3);
            DrawFocusFrame(dc, fr);
        }
    } else if (k == BS_GROUPBOX) {
        RECT box = rc;
        // Lowers the frame's top edge to run about through the middle of the 14 pixel high
        // caption.
        box.top += 6;
        Draw3DFrame(dc, box, true);
        RECT t{rc.left + 8, rc.top, rc.right - 8, rc.top + 14};
        RECT calc = t;
        // DT_CALCRECT only measures. The measured area is then filled to cut a gap into the frame
        // line, and the caption is drawn in that gap.
        DrawTextA(dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_CALCRECT);
        calc.right += 2;
        FillRect(dc, &calc, bg);
        DrawTextA(dc, text.c_str(), -1, &t, DT_SINGLELINE);
    } else {
        const int box = 13;
        // Centres the 13 pixel mark in the height: a button 21 high puts it 4 pixels down.
        const int top = rc.top + (rc.bottom - rc.top - box) / 2;
        RECT b{rc.left, top, rc.left + box, top + box};
        const bool enabled = IsWindowEnabled(hwnd) != FALSE;
        const int face = s->pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW;
        if (IsRadioKind(k)) {
            // A radio button is a round well with a dot when chosen.
            HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
            HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(face));
            Ellipse(dc, b.left, b.top, b.right, b.bottom);
            // SelectObject returns the pen created above, which is deleted once it is out of the
            // DC. The brush comes from GetSysColorBrush, belongs to the system and is only
            // deselected.
            DeleteObject(SelectObject(dc, oldPen));
            SelectObject(dc, oldBrush);
            if (s->check != BST_UNCHECKED) {
                // The dot: a disc of five pixels across, row by row.
                HBRUSH ink = GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
                // Pixels left out at both ends of each row: the first and last rows cover 5 to 7
                // from the left edge, three pixels, and the middle rows 4 to 8, five pixels.
                constexpr int kInset[5] = {1, 0, 0, 0, 1};
                for (int row = 0; row < 5; ++row) {
                    RECT line{b.left + 4 + kInset[row], b.top + 4 + row, b.left + 9 - kInset[row],
                              b.top + 5 + row};
                    FillRect(dc, &line, ink);
                }
            }
        } else {
            FillRect(dc, &b, GetSysColorBrush(face));
            Draw3DFrame(dc, b, true);
            if (s->check != BST_UNCHECKED) {
                RECT mark = b;
                // Leaves a filled square of 7 pixels inside the 13 pixel box. Indeterminate
                // differs from checked by its grey colour alone, which is also the colour of any
                // mark on a disabled button.
                InflateRect(&mark, -3, -3);
                FillRect(dc, &mark, GetSysColorBrush(s->check == BST_INDETERMINATE || !enabled
                                                         ? COLOR_GRAYTEXT
                                                         : COLOR_WINDOWTEXT));
            }
        }
        RECT t{b.right + 4, rc.top, rc.right, rc.bottom};
        DrawTextA(dc, text.c_str(), -1, &t, DT_VCENTER | DT_SINGLELINE);
        if (focused)
            DrawFocusFrame(dc, t);
    }
    SelectObject(dc, oldFont);
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ButtonState* s = ControlState<ButtonState>(hwnd);
    // Without state every message is answered with 0, and none reaches DefWindowProcA.
    if (!s)
        return 0;
    const DWORD k = Kind(hwnd);
    switch (msg) {
    case WM_GETDLGCODE: {
        // These answers tell the dialog keyboard code which buttons are, or could become, the
        // default one. An owner-draw button counts as a push button, and a group box as a static.
        if (k == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (k == BS_PUSHBUTTON || k == BS_OWNERDRAW)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadioKind(k))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (k == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    case BM_GETCHECK: return static_cast<LRESULT>(s->check);
    case BM_SETCHECK: {
        // By program: no notification.
        WPARAM v = wParam;
        // Normalises before comparing: 2 sent to a two-state box becomes 1, and anything above 2
        // becomes 0. Push buttons and group boxes ignore the message.
        if (v == BST_INDETERMINATE && k != BS_3STATE && k != BS_AUTO3STATE)
            v = BST_CHECKED;
        if (v > BST_INDETERMINATE)
            v = BST_UNCHECKED;
        if ((IsCheckKind(k) || IsRadioKind(k)) && s->check != v) {
            s->check = v;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case BM_GETSTATE:
        // The check takes the values 0 to 2 and so stays clear of the flags 4 and 8: checked,
        // pressed and focused gives 1 + 4 + 8 = 13.
        return static_cast<LRESULT>(s->check) | (s->pushed ? BST_PUSHED : 0) |
               (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE: {
        // Replaces the kind alone; the other style bits, such as WS_VISIBLE or BS_BITMAP, are
        // kept.
        const DWORD style = (StyleOf(hwnd) & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
        if (lParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case BM_CLICK:
        // Clicks at once, without the pressed look, the focus or the capture.
        if (IsWindowEnabled(hwnd))
            Clicked(hwnd);
        return 0;
    case BM_SETIMAGE: {
        HGDIOBJ old = s->image;
        s->image = reinterpret_cast<HGDIOBJ>(lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
    case WM_SETFONT: SetControlFont(hwnd, reinterpret_cast<HFONT>(wParam), lParam != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ControlFont(hwnd));
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as an ordinary press, so fast clicking loses no
    // clicks.
    case WM_LBUTTONDBLCLK:
        if (k == BS_GROUPBOX)
            return 0;
        SetFocus(hwnd);
        SetCapture(hwnd);
        s->tracking = true;
        SetPushed(hwnd, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button releases its pressed look and dragging back restores it; the
        // capture keeps the moves coming from outside.
        if (s->tracking && GetCapture() == hwnd) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            SetPushed(hwnd, PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!s->tracking)
            return 0;
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be taken for a
        // cancelled press.
        s->tracking = false;
        // Must be read before SetPushed clears it.
        const bool inside = s->pushed;
        SetPushed(hwnd, false);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        // Runs after the capture is released, so a handler that opens a window or a dialog does
        // not find the mouse still held by this button.
        if (inside)
            Clicked(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture in the middle of a press: the press ends without a
        // click.
        if (s->tracking) {
            s->tracking = false;
            SetPushed(hwnd, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && k != BS_GROUPBOX) {
            s->spaceDown = true;
            SetPushed(hwnd, true);
            return 0;
        }
        break;
    case WM_KEYUP:
        // Space may have gone down while another control had the focus; such a release is not a
        // click here.
        if (wParam == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            SetPushed(hwnd, false);
            Clicked(hwnd);
            return 0;
        }
        break;
    case WM_CHAR: return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The key's release will go to another window, so the press is dropped here or the button
        // would stay pressed.
        if (msg == WM_KILLFOCUS && s->spaceDown) {
            s->spaceDown = false;
            SetPushed(hwnd, false);
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETTEXT: {
        // The new text has to be stored first, because painting reads it back from the window.
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    // Claims the erasing as done: PaintButton fills the client area itself, which avoids flicker.
    // For an owner-draw button the parent has to cover it.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintButton(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// ---- static -------------------------------------------------------------------------------------

namespace {
struct StaticState {
    // Not owned, as with the button's image: STM_SETIMAGE returns the old handle and deletes
    // nothing.
    HGDIOBJ image = nullptr;
};
}  // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    StaticState* s = ControlState<StaticState>(hwnd);
    if (!s)
        return 0;
    const DWORD style = StyleOf(hwnd);
    const DWORD kind = style & SS_TYPEMASK;
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
        // Without SS_NOTIFY the static is transparent to the mouse, so clicks go to the window
        // beneath it.
        return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (style & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case STM_SETIMAGE: {
        HGDIOBJ old = s->image;
        s->image = reinterpret_cast<HGDIOBJ>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
    case WM_SETFONT: SetControlFont(hwnd, reinterpret_cast<HFONT>(wParam), lParam != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ControlFont(hwnd));
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Nothing is filled beforehand, and `itemState` stays 0: the parent is told neither focus
        // nor disabled state.
        if (kind == SS_OWNERDRAW) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_STATIC;
            dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
            dis.itemAction = ODA_DRAWENTIRE;
            dis.hwndItem = hwnd;
            dis.hDC = dc;
            dis.rcItem = rc;
            SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        } else if (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) {
            static const int colours[] = {COLOR_WINDOWFRAME, COLOR_BTNSHADOW, COLOR_WINDOW};
            // Rectangles (4 to 6) and frames (7 to 9) list their colours in the same order, so one
            // table serves both: SS_GRAYFRAME gives (8 - 4) % 3 = 1, COLOR_BTNSHADOW.
            const int colour = colours[(kind - SS_BLACKRECT) % 3];
            HBRUSH bg = ControlColors(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
            if (kind <= SS_WHITERECT) {
                FillRect(dc, &rc, GetSysColorBrush(colour));
            } else {
                FillRect(dc, &rc, bg);
                FrameRect(dc, &rc, GetSysColorBrush(colour));
            }
        } else if (kind == SS_ETCHEDFRAME) {
            FillRect(dc, &rc, ControlColors(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
            Draw3DFrame(dc, rc, true);
        } else {
            HBRUSH bg = ControlColors(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
            FillRect(dc, &rc, bg);
            if (kind == SS_BITMAP) {
                BITMAP bm;
                // With no image, or a handle that GetObjectA refuses, only the background shows.
                // The bitmap goes to the top left corner, neither centred nor scaled.
                if (s->image && GetObjectA(s->image, sizeof(bm), &bm)) {
                    HDC mem = CreateCompatibleDC(dc);
                    HGDIOBJ old = SelectObject(mem, s->image);
                    BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
                    SelectObject(mem, old);
                    DeleteDC(mem);
                }
            } else {
                HGDIOBJ oldFont = SelectObject(dc, ControlFont(hwnd));
                const std::string text = WindowText(hwnd);
                // Any kind not handled above ends here as left-aligned text.
                const UINT align = kind == SS_CENTER ? DT_CENTER : kind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
                DrawTextA(dc, text.c_str(), -1, &rc, align | DT_WORDBREAK);
                SelectObject(dc, oldFont);
            }
            // Drawn last so that the edge lies over text and bitmap. It applies to this branch
            // only; owner-draw, rectangle, frame and etched kinds ignore SS_SUNKEN.
            if (style & SS_SUNKEN)
                Draw3DFrame(dc, rc, true);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace w32::detail
