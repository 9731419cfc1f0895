// The modal mouse loops of the non-client area: dragging a window's outline over the screen
// and following a press on a button drawn in the frame.
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"

namespace w32 {
namespace {

bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

bool IsLeftRelease(UINT message) { return message == WM_LBUTTONUP || message == WM_NCLBUTTONUP; }

bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

RECT DragOutlineOnScreen(HWND capture, const RECT& start, POINT grab,
                         void (*snap)(RECT& r, void* context), void* context) {
    HDC screen = GetDC(nullptr);
    if (!screen)
        return start;
    const int oldRop = SetROP2(screen, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_DASHDOTDOT, 3, PALETTERGB(112, 112, 112));
    HGDIOBJ oldPen =
        SelectObject(screen, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(screen, GetStockObject(HOLLOW_BRUSH));
    auto draw = [&](const RECT& r) {
        MoveToEx(screen, r.left, r.top, nullptr);
        LineTo(screen, r.right, r.top);
        LineTo(screen, r.right, r.bottom);
        LineTo(screen, r.left, r.bottom);
        LineTo(screen, r.left, r.top);
    };
    RECT shown = start;
    const int width = start.right - start.left, height = start.bottom - start.top;
    draw(shown);
    if (capture)
        SetCapture(capture);
    for (;;) {
        MSG m;
        const BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (!IsMouseMessage(m.message)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            continue;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            RECT next{m.pt.x - grab.x, m.pt.y - grab.y, 0, 0};
            next.right = next.left + width;
            next.bottom = next.top + height;
            if (snap)
                snap(next, context);
            draw(shown);
            shown = next;
            draw(shown);
        }
        if (IsLeftRelease(m.message))
            break;
    }
    draw(shown);
    SetROP2(screen, oldRop);
    SelectObject(screen, oldBrush);
    SelectObject(screen, oldPen);
    ReleaseDC(nullptr, screen);
    if (capture && GetCapture() == capture)
        ReleaseCapture();
    if (pen)
        DeleteObject(pen);
    return shown;
}

BOOL TrackNonClientButton(HWND hwnd, const RECT& button,
                          void (*show)(HWND hwnd, bool pressed, void* context), void* context) {
    if (!IsWindow(hwnd))
        return FALSE;
    if (show)
        show(hwnd, true, context);
    SetCapture(hwnd);
    bool inside = true, released = false;
    while (!released) {
        MSG m;
        const BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                PostQuitMessage(static_cast<int>(m.wParam));
            inside = false;
            break;
        }
        if (!IsMouseMessage(m.message)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            if (!IsWindow(hwnd))
                return FALSE;
            continue;
        }
        const bool now = Inside(button, m.pt);
        if (now != inside) {
            inside = now;
            if (show)
                show(hwnd, inside, context);
        }
        released = IsLeftRelease(m.message);
    }
    if (show)
        show(hwnd, false, context);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    return inside && released;
}

}  // namespace w32
