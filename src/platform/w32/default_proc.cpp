// The default window procedure: text, hit testing, cursors, activation, painting, closing,
// position notifications and the forwarding rules of the default handling.
#include "platform/w32/gdi.h"
#include "platform/w32/gdi_internal.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"
#include "platform/w32/controls.h"
#include "platform/w32/controls_internal.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace w32 {
namespace detail {
namespace {

LRESULT HitTest(HWND hwnd, int sx, int sy) {
    Window* w = FindWin(hwnd);
    if (!w)
        return HTNOWHERE;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    if (sx < wr.left || sx >= wr.right || sy < wr.top || sy >= wr.bottom)
        return HTNOWHERE;
    const RECT c = ClientRectInWindow(*w);
    const int x = sx - wr.left, y = sy - wr.top;
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom)
        return HTCLIENT;
    const int width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (w->style & WS_THICKFRAME) {
        const int f = 4, corner = 16;
        const bool left = x < f, right = x >= width - f, top = y < f, bottom = y >= height - f;
        if (left || right || top || bottom) {
            const bool nearLeft = x < corner, nearRight = x >= width - corner;
            const bool nearTop = y < corner, nearBottom = y >= height - corner;
            if ((top && nearLeft) || (left && nearTop))
                return HTTOPLEFT;
            if ((top && nearRight) || (right && nearTop))
                return HTTOPRIGHT;
            if ((bottom && nearLeft) || (left && nearBottom))
                return HTBOTTOMLEFT;
            if ((bottom && nearRight) || (right && nearBottom))
                return HTBOTTOMRIGHT;
            if (left)
                return HTLEFT;
            if (right)
                return HTRIGHT;
            if (top)
                return HTTOP;
            return HTBOTTOM;
        }
    }
    const RECT in = NonClientInsets(*w);
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        const int captionHeight = (w->exStyle & WS_EX_TOOLWINDOW) ? 15 : 19;
        int frame = in.left;
        if (w->exStyle & WS_EX_CLIENTEDGE)
            frame -= 2;
        else if (w->exStyle & WS_EX_STATICEDGE)
            frame -= 1;
        if (y >= frame && y < frame + captionHeight) {
            if ((w->style & WS_SYSMENU) && x >= width - frame - captionHeight)
                return HTCLOSE;
            return HTCAPTION;
        }
        if (w->menu && !(w->style & WS_CHILD) && y >= frame + captionHeight &&
            y < frame + captionHeight + 19)
            return HTMENU;
    }
    if (w->menu && !(w->style & WS_CHILD) && y >= c.top - 19 && y < c.top && x >= c.left && x < c.right)
        return HTMENU;
    if ((w->style & WS_VSCROLL) && x >= c.right && x < c.right + 17 && y >= c.top && y < c.bottom)
        return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && y >= c.bottom && y < c.bottom + 17 && x >= c.left && x < c.right)
        return HTHSCROLL;
    return HTBORDER;
}

LRESULT HandleSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w)
        return FALSE;
    const int hit = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
    const UINT mouseMsg = HIWORD(static_cast<uintptr_t>(lParam));
    if ((w->style & WS_CHILD) && w->parent && hit != HTERROR && (hit < HTLEFT || hit > HTBOTTOMRIGHT)) {
        if (SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (!(w = FindWin(hwnd)))
            return FALSE;
    }
    switch (hit) {
    case HTERROR:
        if (mouseMsg == WM_LBUTTONDOWN || mouseMsg == WM_RBUTTONDOWN || mouseMsg == WM_MBUTTONDOWN)
            MessageBeep(MB_OK);
        return FALSE;
    case HTCLIENT:
        if (w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case HTLEFT:
    case HTRIGHT: SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_SIZEWE))); return TRUE;
    case HTTOP:
    case HTBOTTOM: SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_SIZENS))); return TRUE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_SIZENWSE))); return TRUE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_SIZENESW))); return TRUE;
    default: SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW))); return TRUE;
    }
}

// The thickness of the window's outer frame (the client edge inside it not counted).
int FrameThickness(const Window& w) {
    if (w.style & WS_THICKFRAME)
        return 4;
    if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME))
        return 3;
    return (w.style & WS_BORDER) ? 1 : 0;
}

// The caption band's thickness: 15 for a tool window, else 19.
int CaptionBand(const Window& w) { return (w.exStyle & WS_EX_TOOLWINDOW) ? 15 : 19; }

// The close box's square in window coordinates: the caption's last square.
RECT CloseBoxSquare(const Window& w) {
    const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    const int frame = FrameThickness(w), band = CaptionBand(w);
    const RECT caption{frame, frame, std::max(frame, width - frame),
                       std::max(frame, std::min(height - frame, frame + band))};
    return RECT{std::max(caption.left, caption.right - band), caption.top, caption.right,
                caption.bottom};
}

// The close box: a button in the caption's last square with a cross, raised, or sunken with
// the cross one pixel down and right while it is held.
void PaintCloseBox(HDC dc, const RECT& square, bool pressed) {
    const RECT b{square.left + 2, square.top + 2, square.right - 2, square.bottom - 2};
    if (b.right - b.left < 4 || b.bottom - b.top < 4)
        return;
    FillRect(dc, &b, GetSysColorBrush(COLOR_3DFACE));
    Draw3DFrame(dc, b, pressed);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int side = std::min(b.right - b.left, b.bottom - b.top) - 8;
    const int shift = pressed ? 1 : 0;
    const int x0 = (b.left + b.right) / 2 - side / 2 + shift;
    const int y0 = (b.top + b.bottom) / 2 - side / 2 + shift;
    for (int d = 0; d < 2; ++d) {  // two pixels wide
        MoveToEx(dc, x0 + d, y0, nullptr);
        LineTo(dc, x0 + side + d, y0 + side);
        MoveToEx(dc, x0 + side - 1 + d, y0, nullptr);
        LineTo(dc, x0 - 1 + d, y0 + side);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// One line of a system colour from (x0, y0) to (x1, y1), both ends drawn.
void EdgeLine(HDC dc, int x0, int y0, int x1, int y1, int colour) {
    const RECT r{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// The edge inside the frame that encloses the client area and its scroll bars: a client edge
// is sunken two pixels deep (shadow and dark shadow above and left, highlight and light below
// and right), a static edge one pixel.
void PaintClientEdge(HDC dc, const Window& w, const RECT& r) {
    const bool client = (w.exStyle & WS_EX_CLIENTEDGE) != 0;
    if (!client && !(w.exStyle & WS_EX_STATICEDGE))
        return;
    const int depth = client ? 2 : 1;
    if (r.right - r.left < 2 * depth || r.bottom - r.top < 2 * depth)
        return;
    const int upper[2] = {COLOR_3DSHADOW, COLOR_3DDKSHADOW};
    const int lower[2] = {COLOR_3DHIGHLIGHT, COLOR_3DLIGHT};
    for (int i = 0; i < depth; ++i) {
        const int l = r.left + i, t = r.top + i, rt = r.right - 1 - i, b = r.bottom - 1 - i;
        EdgeLine(dc, l, t, rt - 1, t, upper[i]);
        EdgeLine(dc, l, t, l, b - 1, upper[i]);
        EdgeLine(dc, l, b, rt, b, lower[i]);
        EdgeLine(dc, rt, t, rt, b, lower[i]);
    }
}

// The standard non-client area: the frame (a line for a border, a raised edge for a dialog or
// sizing frame), the caption band of a window with a caption (in the active or inactive
// caption colour, the window's text as its title and the close box where the window has a
// system menu, at the places hit testing answers HTCAPTION and HTCLOSE), and the client or
// static edge inside them.
void PaintStandardNonClient(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w || !HasStandardNonClient(*w) || !(w->style & WS_VISIBLE))
        return;
    const int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (width <= 0 || height <= 0)
        return;
    const int frame = FrameThickness(*w);
    const bool captioned = HasStandardCaption(*w);
    const int band = captioned ? CaptionBand(*w) : 0;
    const bool active = w->ncActive;
    const std::string title = w->text;
    const bool closeBox = (w->style & WS_SYSMENU) != 0;
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    if (frame > 0) {
        const RECT sides[4] = {{0, 0, width, frame},
                               {0, height - frame, width, height},
                               {0, 0, frame, height},
                               {width - frame, 0, width, height}};
        for (const RECT& r : sides)
            FillRect(dc, &r, GetSysColorBrush(frame > 1 ? COLOR_3DFACE : COLOR_WINDOWFRAME));
        if (frame > 1)
            Draw3DFrame(dc, RECT{0, 0, width, height}, false);
    }
    const int menuBand = w->menu && !(w->style & WS_CHILD) ? 19 : 0;
    PaintClientEdge(dc, *w,
                    RECT{frame, std::min(height - frame, frame + band + menuBand),
                         std::max(frame, width - frame), std::max(frame, height - frame)});
    if (!captioned) {
        ReleaseDC(hwnd, dc);
        return;
    }
    const RECT caption{frame, frame, std::max(frame, width - frame),
                       std::max(frame, std::min(height - frame, frame + band))};
    FillRect(dc, &caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT textArea{caption.left + 4, caption.top, caption.right, caption.bottom};
    if (closeBox) {
        const RECT square = CloseBoxSquare(*w);
        PaintCloseBox(dc, square, w->closeBoxPressed);
        textArea.right = square.left;
    }
    if (!title.empty() && textArea.right > textArea.left) {
        HFONT font = CreateFontA(band > 15 ? -12 : -10, 0, 0, 0, band > 15 ? FW_BOLD : 400, 0, 0, 0,
                                 DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, nullptr);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SIZE extent{0, 0};
        GetTextExtentPoint32A(dc, title.c_str(), static_cast<int>(title.size()), &extent);
        const int y = textArea.top + (textArea.bottom - textArea.top - extent.cy) / 2;
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColour =
            SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        ExtTextOutA(dc, textArea.left, y, ETO_CLIPPED, &textArea, title.c_str(),
                    static_cast<UINT>(title.size()), nullptr);
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    ReleaseDC(hwnd, dc);
}

// A press on the close box: the box is drawn pressed while the button is held over it; a
// release over it closes the window (WM_SYSCOMMAND SC_CLOSE).
void CloseBoxPress(HWND hwnd, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w || !HasStandardCaption(*w) || !(w->style & WS_SYSMENU))
        return;
    RECT box = CloseBoxSquare(*w);
    const POINT origin{w->rect.left, w->rect.top};
    POINT screen = origin;
    if (w->parent)
        ClientToScreen(w->parent, &screen);
    OffsetRect(&box, screen.x, screen.y);
    const BOOL closed = TrackNonClientButton(
        hwnd, box,
        [](HWND h, bool pressed, void*) {
            Window* t = FindWin(h);
            if (!t || t->closeBoxPressed == pressed)
                return;
            t->closeBoxPressed = pressed;
            PaintNonClient(h);
        },
        nullptr);
    if (closed && IsWindow(hwnd))
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
}

// SC_MOVE from a press on the caption (the command's low bits HTCAPTION, the press's screen
// point in lParam): between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE the window's outline follows
// the pointer until the left button is released, each place offered to the window first in
// WM_MOVING (screen coordinates, which it may change), and the window goes where the outline
// was let go. A maximized or minimized window stays where it is.
void MoveByMouse(HWND hwnd, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w || w->maximized || w->minimized)
        return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    const RECT end = DragOutlineOnScreen(
        hwnd, wr, POINT{at.x - wr.left, at.y - wr.top},
        [](RECT& r, void* context) {
            HWND h = static_cast<HWND>(context);
            if (IsWindow(h))
                SendMessageA(h, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        },
        hwnd);
    if (!IsWindow(hwnd))
        return;
    SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
    if (!IsWindow(hwnd) || (end.left == wr.left && end.top == wr.top))
        return;
    POINT topLeft{end.left, end.top};
    if (HWND parent = GetParent(hwnd); parent && (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD))
        ScreenToClient(parent, &topLeft);
    SetWindowPos(hwnd, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dragged edge of a size loop (WM_SIZING's wParam, SC_SIZE's low bits): the hit-test codes
// HTLEFT .. HTBOTTOMRIGHT in the same order, from 1.
constexpr int kSizeLeft = 1, kSizeRight = 2, kSizeTop = 3, kSizeTopLeft = 4, kSizeTopRight = 5,
              kSizeBottom = 6, kSizeBottomLeft = 7, kSizeBottomRight = 8;

// The smallest window a size loop leaves when the window asks for nothing else: its frame and
// caption with a little of the client area.
POINT DefaultMinTrackSize(const Window& w) {
    const RECT in = NonClientInsets(w);
    return POINT{in.left + in.right + 16, in.top + in.bottom + 8};
}

// Places a window at a screen rectangle (its parent's coordinates for a child).
void PlaceAtScreenRect(HWND hwnd, const RECT& r) {
    POINT topLeft{r.left, r.top};
    if (HWND parent = GetParent(hwnd); parent && (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD))
        ScreenToClient(parent, &topLeft);
    SetWindowPos(hwnd, nullptr, topLeft.x, topLeft.y, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// SC_SIZE from a press on a sizing frame (the command's low bits the dragged edge, 1 .. 8, the
// press's screen point in lParam): between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE the dragged
// edges follow the pointer until the left button is released, the opposite ones staying where
// they are. The window's size is kept within WM_GETMINMAXINFO's tracking sizes, each rectangle
// is offered to the window in WM_SIZING (screen coordinates, which it may change) and the
// window takes it at once, so that its contents follow the pointer. Escape puts the window back
// as it was. A maximized or minimized window keeps its size.
void SizeByMouse(HWND hwnd, int edge, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w || w->maximized || w->minimized || edge < kSizeLeft || edge > kSizeBottomRight)
        return;
    const bool left = edge == kSizeLeft || edge == kSizeTopLeft || edge == kSizeBottomLeft;
    const bool right = edge == kSizeRight || edge == kSizeTopRight || edge == kSizeBottomRight;
    const bool top = edge == kSizeTop || edge == kSizeTopLeft || edge == kSizeTopRight;
    const bool bottom = edge == kSizeBottom || edge == kSizeBottomLeft || edge == kSizeBottomRight;
    RECT start;
    GetWindowRect(hwnd, &start);
    MINMAXINFO limits{};
    limits.ptMinTrackSize = DefaultMinTrackSize(*w);
    limits.ptMaxTrackSize = POINT{32767, 32767};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    if (!IsWindow(hwnd))
        return;
    const int minW = std::max<int>(1, limits.ptMinTrackSize.x), minH = std::max<int>(1, limits.ptMinTrackSize.y);
    const int maxW = std::max<int>(minW, limits.ptMaxTrackSize.x), maxH = std::max<int>(minH, limits.ptMaxTrackSize.y);
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const int cursor = (left && top) || (right && bottom)   ? IDC_SIZENWSE
                       : (left && bottom) || (right && top) ? IDC_SIZENESW
                       : (left || right)                    ? IDC_SIZEWE
                                                            : IDC_SIZENS;
    SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    if (!IsWindow(hwnd))
        return;
    SetCapture(hwnd);
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(cursor)));
    RECT shown = start;
    auto follow = [&](POINT pt) {
        RECT r = start;
        const int dx = pt.x - at.x, dy = pt.y - at.y;
        if (left)
            r.left = std::clamp<LONG>(start.left + dx, start.right - maxW, start.right - minW);
        if (right)
            r.right = std::clamp<LONG>(start.right + dx, start.left + minW, start.left + maxW);
        if (top)
            r.top = std::clamp<LONG>(start.top + dy, start.bottom - maxH, start.bottom - minH);
        if (bottom)
            r.bottom = std::clamp<LONG>(start.bottom + dy, start.top + minH, start.top + maxH);
        SendMessageA(hwnd, WM_SIZING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&r));
        if (!IsWindow(hwnd) || EqualRect(&r, &shown))
            return;
        shown = r;
        PlaceAtScreenRect(hwnd, r);
    };
    // After Escape the loop waits for the key's release (which it keeps from the window, where
    // it would mean Cancel) or the button's, following the pointer no more.
    bool cancelled = false;
    for (;;) {
        MSG m;
        const BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        const bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                           (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK);
        const bool escape = (m.message == WM_KEYDOWN || m.message == WM_KEYUP) &&
                            m.wParam == static_cast<WPARAM>(VK_ESCAPE);
        if (escape) {
            if (!cancelled && IsWindow(hwnd) && !EqualRect(&shown, &start))
                PlaceAtScreenRect(hwnd, start);
            cancelled = true;
            if (m.message == WM_KEYUP)
                break;
            continue;
        }
        if (cancelled) {
            if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP)
                break;
            if (mouse)
                continue;
        }
        if (!mouse) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            if (!IsWindow(hwnd))
                return;
            continue;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE || m.message == WM_LBUTTONUP ||
            m.message == WM_NCLBUTTONUP)
            follow(m.pt);
        if (!IsWindow(hwnd))
            return;
        if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP)
            break;
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (IsWindow(hwnd))
        SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

LRESULT CtlColor(UINT msg, WPARAM wParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
}

}  // namespace
}  // namespace detail

using namespace detail;

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = (lParam && !IS_INTRESOURCE(reinterpret_cast<const char*>(lParam)))
                      ? reinterpret_cast<const char*>(lParam)
                      : "";
        MarkDirty(hwnd);
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            PaintNonClient(hwnd);  // the title
        return TRUE;
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        const int size = static_cast<int>(wParam);
        if (!buffer || size <= 0)
            return 0;
        const int n = std::min(static_cast<int>(w->text.size()), size - 1);
        std::memcpy(buffer, w->text.data(), static_cast<size_t>(n));
        buffer[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_NCHITTEST: return HitTest(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    case WM_NCCALCSIZE:
        // The client area the window's styles leave.
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
            const RECT in = NonClientInsets(*w);
            r->left += in.left;
            r->top += in.top;
            r->right = std::max(r->left, r->right - in.right);
            r->bottom = std::max(r->top, r->bottom - in.bottom);
        }
        return 0;
    case WM_SETCURSOR: return HandleSetCursor(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) && w->parent) {
            const LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd))
            SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        if (w->ncActive != (wParam != 0)) {
            w->ncActive = wParam != 0;
            if ((w->style & WS_CAPTION) == WS_CAPTION)
                PaintNonClient(hwnd);
        }
        return TRUE;
    case WM_NCPAINT: PaintStandardNonClient(hwnd); return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == static_cast<WPARAM>(HTMENU))
            MenuBarClick(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL))
            TrackWindowBar(hwnd, static_cast<int>(wParam),
                           POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else if (wParam == static_cast<WPARAM>(HTCLOSE))
            CloseBoxPress(hwnd, lParam);
        else if (wParam == static_cast<WPARAM>(HTCAPTION))
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        else if (wParam >= static_cast<WPARAM>(HTLEFT) && wParam <= static_cast<WPARAM>(HTBOTTOMRIGHT))
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_SIZE | (wParam - HTLEFT + 1), lParam);
        return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MOVE:
            if ((wParam & 0xF) == static_cast<WPARAM>(HTCAPTION))
                MoveByMouse(hwnd, lParam);
            break;
        case SC_SIZE: SizeByMouse(hwnd, static_cast<int>(wParam & 0xF), lParam); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & KF_ALTDOWN_BIT))
            PostMessageA(RootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == static_cast<WPARAM>(VK_F10) && !(lParam & KF_ALTDOWN_BIT) &&
                 w32::GetMenu(RootOf(hwnd)))
            MenuBarKeyboard(RootOf(hwnd), 0);
        return 0;
    case WM_SYSCHAR:
        if (w32::GetMenu(RootOf(hwnd)))
            MenuBarMnemonic(RootOf(hwnd), static_cast<int>(wParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        if (!w->cls->background)
            return 0;
        FillWithClassBackground(hwnd, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp)
            return 0;
        const RECT c = ClientRectInWindow(*w);
        if (!(wp->flags & SWP_NOMOVE))
            SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + c.left, w->rect.top + c.top));
        if (!(wp->flags & SWP_NOSIZE) && (w = FindWin(hwnd))) {
            const WPARAM kind = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED
                                                                             : SIZE_RESTORED;
            SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(c.right - c.left, c.bottom - c.top));
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        if ((w->style & WS_CHILD) && w->parent)
            return SendMessageA(w->parent, WM_MOUSEWHEEL, wParam, lParam);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return CtlColor(msg, wParam);
    default: return 0;
    }
}

}  // namespace w32
