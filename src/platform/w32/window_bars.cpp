// The standard scroll bars of windows (WS_HSCROLL / WS_VSCROLL): their ranges and positions,
// their picture in the window's non-client area and the mouse on them, which sends WM_HSCROLL
// and WM_VSCROLL codes to the window, always ending with SB_ENDSCROLL.
#include "platform/plat/host.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

#include <QPainter>

#include <algorithm>

namespace w32::detail {

namespace {

// Same value as kScrollBarSize in window_system.h; the two must change together.
constexpr int kBarThickness = 17;

// Highest position the thumb can reach: the last page has to end at max. With min 0, max 100 and
// page 10 it is 91; a page of 0 or 1 gives 100, and a page larger than the range gives min.
int MaxPos(const WindowBar& b) {
    const int top = b.max - std::max<int>(static_cast<int>(b.page) - 1, 0);
    return std::max(b.min, top);
}

// A bar's rectangle in window coordinates; empty when the window does not show it.
QRect BarRect(const Window& w, int bar) {
    // RECT's right and bottom are exclusive, so each bar starts on the first pixel past the client
    // area.
    const RECT c = ClientRectInWindow(w);
    if (bar == SB_VERT && (w.style & WS_VSCROLL))
        return QRect(c.right, c.top, kBarThickness, c.bottom - c.top);
    if (bar == SB_HORZ && (w.style & WS_HSCROLL))
        return QRect(c.left, c.bottom, c.right - c.left, kBarThickness);
    return QRect();
}

// Pixel offsets and sizes along the bar's long side, counted from its top or left end; arrow is
// the length of each of the two buttons.
struct Geometry {
    int length = 0;
    int arrow = 0;
    int thumbStart = 0;
    int thumbSize = 0;
};

// Example: a vertical bar 17 by 200 with min 0, max 99, page 10 and pos 45 has arrows of 17, a
// track of 166, a thumb of 16 and MaxPos 90, so the thumb starts at 17 + 150 * 45 / 90 = 92.
Geometry Measure(const QRect& r, bool vertical, const WindowBar& b, int pos) {
    Geometry g;
    g.length = vertical ? r.height() : r.width();
    const int thick = vertical ? r.width() : r.height();
    // On a bar too short for two square buttons, they share its length and leave little or no
    // track.
    g.arrow = std::min(thick, g.length / 2);
    const int track = std::max(0, g.length - 2 * g.arrow);
    const int range = b.max - b.min + 1;
    // The thumb's share of the track is the page's share of the range, at least 8 pixels; without
    // a page it is square. The product is 64-bit because track times page can exceed an int.
    g.thumbSize = b.page > 0 && range > 0
                      ? std::max(8, static_cast<int>(static_cast<int64_t>(track) * b.page / range))
                      : std::min(thick, track);
    // The 8 pixel minimum may be longer than a very short track.
    g.thumbSize = std::min(g.thumbSize, track);
    const int span = MaxPos(b) - b.min;
    g.thumbStart =
        g.arrow + (span > 0 ? static_cast<int>(static_cast<int64_t>(track - g.thumbSize) *
                                               (std::clamp(pos, b.min, MaxPos(b)) - b.min) / span)
                            : 0);
    return g;
}

QColor Sys(int index) {
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

void RaisedBox(QPainter& p, const QRect& r) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(r, Sys(COLOR_BTNFACE));
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), Sys(COLOR_BTNHIGHLIGHT));
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), Sys(COLOR_BTNHIGHLIGHT));
    // QRect's bottom() and right() are the last row and column inside the rectangle, so the shadow
    // stays within the box.
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Sys(COLOR_BTNSHADOW));
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), Sys(COLOR_BTNSHADOW));
}

// The arrow of an arrow button: a small solid triangle pointing away from the track.
void Arrow(QPainter& p, const QRect& r, bool vertical, bool forward, bool enabled) {
    const QColor colour = enabled ? Sys(COLOR_BTNTEXT) : Sys(COLOR_GRAYTEXT);
    const int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
    for (int i = 0; i < 4; ++i) {
        // Line i is 2 * i + 1 pixels long, from 1 at the point to 7 at the base; forward puts the
        // point at +1 and the base at -2, backward the reverse.
        const int along = forward ? 1 - i : i - 2;  // the point lies away from the track
        if (vertical)
            p.fillRect(QRect(cx - i, cy + along, 2 * i + 1, 1), colour);
        else
            p.fillRect(QRect(cx + along, cy - i, 1, 2 * i + 1), colour);
    }
}

// The message carries only the low 16 bits of the position: 70000 arrives as 4464.
void SendCode(HWND hwnd, int bar, WORD code, int pos) {
    SendMessageA(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

}  // namespace

void PaintWindowBars(const Window& w, QImage& picture) {
    QPainter p(&picture);
    PaintWindowBars(w, p);
}

void PaintWindowBars(const Window& w, QPainter& p) {
    for (int bar : {SB_HORZ, SB_VERT}) {
        const QRect r = BarRect(w, bar);
        if (r.isEmpty())
            continue;
        const bool vertical = bar == SB_VERT;
        const WindowBar& b = w.bars[bar];
        p.fillRect(r, Sys(COLOR_SCROLLBAR));
        // During a drag the thumb follows trackPos, as nothing here changes pos.
        const Geometry g = Measure(r, vertical, b, b.tracking ? b.trackPos : b.pos);
        auto along = [&](int a, int size) {
            return vertical ? QRect(r.left(), r.top() + a, r.width(), size)
                            : QRect(r.left() + a, r.top(), size, r.height());
        };
        const QRect first = along(0, g.arrow), last = along(g.length - g.arrow, g.arrow);
        RaisedBox(p, first);
        RaisedBox(p, last);
        Arrow(p, first, vertical, false, b.enabled);
        Arrow(p, last, vertical, true, b.enabled);
        if (b.enabled && b.max > b.min)
            RaisedBox(p, along(g.thumbStart, g.thumbSize));
    }
    // The corner between two bars.
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
        const RECT c = ClientRectInWindow(w);
        p.fillRect(QRect(c.right, c.bottom, kBarThickness, kBarThickness), Sys(COLOR_BTNFACE));
    }
}

// Runs its own message loop and returns once the button is released, the loop is told to quit or
// the window is gone. Messages sent or dispatched here can destroy the window, so w is looked up
// again before later use.
void TrackWindowBar(HWND hwnd, int hit, POINT screen) {
    Window* w = FindWin(hwnd);
    const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    if (!w || !w->bars[bar].enabled)
        return;
    const bool vertical = bar == SB_VERT;
    const POINT origin = WindowOriginOnScreen(*w);
    const QRect r = BarRect(*w, bar);
    if (r.isEmpty())
        return;
    auto at = [&](POINT pt) {
        return vertical ? pt.y - origin.y - r.top() : pt.x - origin.x - r.left();
    };
    const int start = at(screen);
    const Geometry g = Measure(r, vertical, w->bars[bar], w->bars[bar].pos);
    const bool thumb = start >= g.thumbStart && start < g.thumbStart + g.thumbSize &&
                       start >= g.arrow && start < g.length - g.arrow;
    // Where in the thumb the press fell; subtracting it from later mouse offsets keeps the thumb
    // from jumping to the pointer.
    const int grab = start - g.thumbStart;
    if (thumb) {
        w->bars[bar].tracking = true;
        w->bars[bar].trackPos = w->bars[bar].pos;
    } else {
        // The order matters: the arrow tests come first, so what remains is track before or after
        // the thumb.
        const WORD code = start < g.arrow                ? SB_LINEUP
                          : start >= g.length - g.arrow ? SB_LINEDOWN
                          : start < g.thumbStart         ? SB_PAGEUP
                                                         : SB_PAGEDOWN;
        SendCode(hwnd, bar, code, 0);
    }
    MarkDirty(hwnd);
    SetCapture(hwnd);
    {
        plat::LoopScope loop("scroll bar");
        MSG m;
        for (;;) {
            const BOOL got = GetMessageA(&m, nullptr, 0, 0);
            if (got <= 0) {
                // GetMessageA has taken the WM_QUIT off the queue, so it is posted again with its
                // exit code for the outer loop.
                if (got == 0)
                    PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP)
                break;
            if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
                if (!thumb || !(w = FindWin(hwnd)))
                    continue;
                WindowBar& b = w->bars[bar];
                const int track = g.length - 2 * g.arrow - g.thumbSize;
                // The range is read afresh on each move because the window may change it while
                // handling a code; the pixel geometry stays that of the press.
                const int span = MaxPos(b) - b.min;
                const int off = std::clamp(at(m.pt) - grab - g.arrow, 0, std::max(track, 0));
                // Inverse of Measure, rounded to nearest: with a free track of 150 and a span of
                // 90, offset 76 gives (6840 + 75) / 150 = 46.
                const int pos =
                    b.min + (track > 0 ? static_cast<int>((static_cast<int64_t>(off) * span +
                                                           track / 2) /
                                                          track)
                                       : 0);
                if (pos != b.trackPos) {
                    b.trackPos = pos;
                    MarkDirty(hwnd);
                    SendCode(hwnd, bar, SB_THUMBTRACK, pos);
                }
                continue;
            }
            // This range includes the move and left-release messages, so it must be tested after
            // them.
            if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST)
                continue;  // other buttons while the bar has the mouse
            if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_CHAR)
                continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
            if (!IsWindow(hwnd))
                return;
        }
    }
    // A handler may have moved the capture to another window, which then keeps it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (!(w = FindWin(hwnd)))
        return;
    if (thumb) {
        // Read and cleared before the send, since the handler may destroy the window and leave w
        // dangling.
        const int pos = w->bars[bar].trackPos;
        w->bars[bar].tracking = false;
        SendCode(hwnd, bar, SB_THUMBPOSITION, pos);
    }
    MarkDirty(hwnd);
    if (IsWindow(hwnd))
        SendCode(hwnd, bar, SB_ENDSCROLL, 0);
}

}  // namespace w32::detail
