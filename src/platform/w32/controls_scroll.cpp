// Scroll-bar controls and trackbars. The user's actions send WM_HSCROLL / WM_VSCROLL codes to
// the parent, always ending with the end code; positions set by program notify nobody.
#include "platform/w32/controls_internal.h"

#include <algorithm>

namespace w32::detail {

namespace {

// Runs three kinds of scrolling input: scroll-bar controls, the standard bars stored in a window's
// own record, and trackbars. ScrollBarProc and TrackbarProc turn mouse and keyboard messages into
// codes for the parent, each working on a state record fetched per window. A scroll bar only
// reports what the user asks for, and its parent must set the new position; a trackbar stores the
// new position itself and then reports it. The public calls such as SetScrollInfo first look for a
// standard bar and otherwise pass the request on as an SBM_ message to a scroll-bar control. Both
// routes keep the position between the minimum and the last position the page size allows.
constexpr UINT_PTR kRepeatTimer = 0x5B01;
// Milliseconds before a held arrow or track area starts to repeat; after the first tick
// kRepeatPeriod takes over.
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatPeriod = 60;

// What one scroll-bar control remembers. pos is the position the program set; trackPos is where
// the user has dragged the thumb and counts only while thumb is true, so a drag never changes pos
// by itself.
struct ScrollState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    // 0xFFFF means that nothing is held; zero could not serve, because SB_LINEUP is itself 0.
    WORD heldCode = 0xFFFF;  // the code repeated while a button is held
    bool thumb = false;      // dragging the thumb
    // Distance from the thumb's start to the point where it was pressed, so that the thumb does
    // not jump under the pointer when a drag begins.
    int grabOffset = 0;
};

bool Vertical(HWND hwnd) { return (StyleOf(hwnd) & SBS_VERT) != 0; }

// The last position the thumb can reach, at which the final page is fully in view. With a range of
// 0 to 100 and a page of 10 it is 100 - 9 = 91; a page of 0 or 1 leaves the full 100. The result
// never falls below min, which the std::clamp calls that use it as upper bound depend on.
int MaxPos(const ScrollState* s) {
    const int top = s->max - std::max<int>(static_cast<int>(s->page) - 1, 0);
    return std::max(s->min, top);
}

// Geometry along the bar: arrow size, track start and end, thumb start and size.
struct Geometry {
    int length = 0;
    int arrow = 0;
    int thumbStart = 0;
    int thumbSize = 0;
};

// Works out the bar's layout for a given position; painting, hit testing and dragging share it, so
// they agree. A horizontal bar of 200 by 16 with range 0 to 100 and page 10 has arrows of 16, a
// track of 168 and a thumb of 168 * 10 / 101 = 16. At position 45 the thumb starts at 16 + 152 *
// 45 / 91 = 91, and at the last position, 91, it ends at 184, where the second arrow begins.
Geometry Measure(HWND hwnd, const ScrollState* s, int pos) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    Geometry g;
    const bool v = Vertical(hwnd);
    g.length = v ? rc.bottom : rc.right;
    const int thick = v ? rc.right : rc.bottom;
    // On a bar too short for two square arrows, each takes half the length and the track shrinks
    // to nothing.
    g.arrow = std::min(thick, g.length / 2);
    const int track = std::max(0, g.length - 2 * g.arrow);
    const int range = s->max - s->min + 1;
    // The thumb is proportional to the page but at least 8 pixels long so that it can be grabbed;
    // without a page it is square. The products are taken in 64 bits because a large range would
    // overflow an int.
    g.thumbSize = s->page > 0 && range > 0
                      ? std::max(8, static_cast<int>(static_cast<int64_t>(track) * s->page / range))
                      : std::min(thick, track);
    // Comes after the 8-pixel minimum, so that a very short track still contains its thumb.
    g.thumbSize = std::min(g.thumbSize, track);
    // A span of zero means that the page covers the whole range; the thumb then rests at the
    // track's start and the division is skipped.
    const int span = MaxPos(s) - s->min;
    g.thumbStart = g.arrow + (span > 0 ? static_cast<int>(static_cast<int64_t>(track - g.thumbSize) *
                                                          (std::clamp(pos, s->min, MaxPos(s)) - s->min) / span)
                                       : 0);
    return g;
}

// Sends synchronously, so the parent's handler has run, and may have set a new position, by the
// time this returns. Only the low 16 bits of pos fit in the message: 70000 arrives as 4464. A
// parent with larger ranges reads the full value through SIF_TRACKPOS.
void SendScroll(HWND hwnd, WORD code, int pos) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    SendMessageA(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
}

void PaintScroll(HWND hwnd, HDC dc, const ScrollState* s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH bg = ControlColors(hwnd, dc, WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR);
    FillRect(dc, &rc, bg);
    // During a drag the thumb is drawn at trackPos, so it follows the pointer even if the parent
    // leaves the position alone.
    const Geometry g = Measure(hwnd, s, s->thumb ? s->trackPos : s->pos);
    const bool v = Vertical(hwnd);
    // Builds a rectangle from two distances along the bar, across its full thickness, so that the
    // drawing below serves both directions.
    auto along = [&](int a, int b) {
        return v ? RECT{0, a, rc.right, b} : RECT{a, 0, b, rc.bottom};
    };
    for (RECT r : {along(0, g.arrow), along(g.length - g.arrow, g.length),
                   along(g.thumbStart, g.thumbStart + g.thumbSize)}) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        Draw3DFrame(dc, r, false);
    }
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ScrollState* s = ControlState<ScrollState>(hwnd);
    if (!s)
        return 0;
    switch (msg) {
    case SBM_SETPOS: {
        const int old = s->pos;
        // The cast through intptr_t keeps negative positions intact, since SetScrollPos sends them
        // widened to a WPARAM.
        s->pos = std::clamp(static_cast<int>(static_cast<intptr_t>(wParam)), s->min, MaxPos(s));
        if (lParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        // Returns the position before the change, while SBM_SETSCROLLINFO returns the one after
        // it.
        return old;
    }
    case SBM_GETPOS: return s->pos;
    case SBM_SETRANGE:
        s->min = static_cast<int>(static_cast<intptr_t>(wParam));
        // A maximum below the minimum is raised to it, leaving a range of one position.
        s->max = std::max(s->min, static_cast<int>(lParam));
        s->pos = std::clamp(s->pos, s->min, MaxPos(s));
        InvalidateRect(hwnd, nullptr, FALSE);
        return s->pos;
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = s->min;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = s->max;
        return 0;
    case SBM_SETSCROLLINFO: {
        const SCROLLINFO* si = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!si)
            return s->pos;
        // The order matters: the page is capped by the new range, and the position is clamped
        // last, against both. With range 0 to 100 and page 10, a requested position of 95 ends up
        // as 91.
        if (si->fMask & SIF_RANGE) {
            s->min = si->nMin;
            s->max = std::max(si->nMin, si->nMax);
        }
        // A page can be no larger than the number of positions: for a range of 0 to 9, a page of
        // 50 becomes 10 and the only position left is 0.
        if (si->fMask & SIF_PAGE)
            s->page = std::min<UINT>(si->nPage, static_cast<UINT>(s->max - s->min + 1));
        if (si->fMask & SIF_POS)
            s->pos = si->nPos;
        s->pos = std::clamp(s->pos, s->min, MaxPos(s));
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return s->pos;
    }
    case SBM_GETSCROLLINFO: {
        SCROLLINFO* si = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!si)
            return FALSE;
        if (si->fMask & SIF_RANGE) {
            si->nMin = s->min;
            si->nMax = s->max;
        }
        if (si->fMask & SIF_PAGE)
            si->nPage = s->page;
        if (si->fMask & SIF_POS)
            si->nPos = s->pos;
        // Outside a drag the track position is simply the current one, so a parent may ask for it
        // at any time.
        if (si->fMask & SIF_TRACKPOS)
            si->nTrackPos = s->thumb ? s->trackPos : s->pos;
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    // The second press of a quick pair can arrive as a double click; treating it as a press keeps
    // fast clicking on an arrow from losing steps.
    case WM_LBUTTONDBLCLK: {
        const int at = Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        const Geometry g = Measure(hwnd, s, s->pos);
        // With the mouse captured, the release reaches this window even when the pointer has left
        // the bar, so a drag or a repeat can end.
        SetCapture(hwnd);
        if (at >= g.thumbStart && at < g.thumbStart + g.thumbSize && at >= g.arrow &&
            at < g.length - g.arrow) {
            s->thumb = true;
            s->trackPos = s->pos;
            s->grabOffset = at - g.thumbStart;
            return 0;
        }
        // The ends are tested before the thumb. On the 200-pixel bar with its thumb at 91 to 107,
        // a press at 10 is a line up, at 190 a line down, at 50 a page up and at 150 a page down.
        s->heldCode = at < g.arrow ? SB_LINEUP
                      : at >= g.length - g.arrow ? SB_LINEDOWN
                      : at < g.thumbStart ? SB_PAGEUP : SB_PAGEDOWN;
        SendScroll(hwnd, s->heldCode, 0);
        // The first step was sent at once; the timer supplies the following ones for as long as
        // the button is held.
        SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            if (s->heldCode != 0xFFFF) {
                SendScroll(hwnd, s->heldCode, 0);
                // Setting a timer with the same identifier replaces it, which changes the first
                // long delay to the short period.
                SetTimer(hwnd, kRepeatTimer, kRepeatPeriod, nullptr);
            } else {
                // The button can be released while the parent handles the code sent above, after
                // which the timer is set again; the next tick finds nothing held and stops it
                // here.
                KillTimer(hwnd, kRepeatTimer);
            }
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        if (s->thumb) {
            const int at = Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
            // Only the length, arrow and thumb size are used here, and none of them depends on the
            // position passed in.
            const Geometry g = Measure(hwnd, s, s->pos);
            const int track = g.length - 2 * g.arrow - g.thumbSize;
            const int span = MaxPos(s) - s->min;
            const int off = std::clamp(at - s->grabOffset - g.arrow, 0, std::max(track, 0));
            // Turns the thumb's offset into a position, rounded to the nearest. With 152 free
            // pixels and a span of 91, an offset of 80 gives (80 * 91 + 76) / 152 = 48, where
            // plain division would give 47.
            const int pos = s->min + (track > 0 ? static_cast<int>((static_cast<int64_t>(off) * span + track / 2) / track) : 0);
            // Pointer moves too small to change the position send nothing, so the parent hears of
            // each new value once.
            if (pos != s->trackPos) {
                s->trackPos = pos;
                InvalidateRect(hwnd, nullptr, FALSE);
                SendScroll(hwnd, SB_THUMBTRACK, pos);
            }
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        const bool wasThumb = s->thumb, wasHeld = s->heldCode != 0xFFFF;
        // The release of capture below can bring a WM_CAPTURECHANGED into this same case. Both
        // flags are cleared by then, so it stops here and the end code is not sent twice.
        if (!wasThumb && !wasHeld)
            return 0;
        s->heldCode = 0xFFFF;
        KillTimer(hwnd, kRepeatTimer);
        // As on Windows, the track position stays readable while the final thumb position is
        // reported.
        if (wasThumb)
            SendScroll(hwnd, SB_THUMBPOSITION, s->trackPos);
        // From here the bar is drawn at pos again: if the parent did not take over the final
        // position, the thumb goes back to where it was.
        s->thumb = false;
        if (msg == WM_LBUTTONUP && GetCapture() == hwnd)
            ReleaseCapture();
        SendScroll(hwnd, SB_ENDSCROLL, 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_KEYDOWN: {
        WORD code = 0xFFFF;
        switch (static_cast<int>(wParam)) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
        }
        // Each key press is a complete action, a code and its end code. The bar's own position
        // does not change; that is left to the parent.
        if (code != 0xFFFF) {
            SendScroll(hwnd, code, 0);
            SendScroll(hwnd, SB_ENDSCROLL, 0);
        }
        return 0;
    }
    // Asks a dialog to leave the arrow keys to this control instead of using them to move the
    // focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // Claims the background as erased, because PaintScroll fills the whole client area itself; a
    // separate erase would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintScroll(hwnd, dc, s);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

namespace {
// Scroll-bar calls work on scroll-bar controls (SB_CTL); the window bars of other windows
// are not drawn by this layer.
HWND BarControl(HWND hwnd, int bar) {
    // The class name is compared exactly. A name too long for the buffer is cut to 15 characters
    // and still cannot match the shorter scroll-bar name.
    if (bar != SB_CTL || !IsWindow(hwnd))
        return nullptr;
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    return std::string(cls) == WC_SCROLLBAR ? hwnd : nullptr;
}
}  // namespace

}  // namespace w32::detail

namespace w32 {

using detail::BarControl;

namespace {

// The standard bar of a window (SB_HORZ, SB_VERT), or null.
detail::WindowBar* WindowBarOf(HWND hwnd, int bar) {
    // SB_CTL gives null here, which sends the callers on to BarControl. The pointer leads into the
    // window's own record, so it must not be kept beyond the window's life.
    if (bar != SB_HORZ && bar != SB_VERT)
        return nullptr;
    detail::Window* w = detail::FindWin(hwnd);
    return w ? &w->bars[bar] : nullptr;
}

// The same rule as MaxPos, for the bars kept in a window's record.
int BarMaxPos(const detail::WindowBar& b) {
    return std::max(b.min, b.max - std::max<int>(static_cast<int>(b.page) - 1, 0));
}

void RedrawBar(HWND hwnd, BOOL redraw) {
    if (redraw)
        detail::MarkDirty(hwnd);
}

}  // namespace

// Updates range, page and position in the same order as the control's SBM_SETSCROLLINFO, and
// returns the position that results. Without information it changes nothing and returns the
// current position; a handle with no matching bar gives 0.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    if (detail::WindowBar* b = WindowBarOf(hwnd, bar)) {
        if (!info)
            return b->pos;
        if (info->fMask & SIF_RANGE) {
            b->min = info->nMin;
            b->max = std::max(info->nMin, info->nMax);
        }
        if (info->fMask & SIF_PAGE)
            b->page = std::min<UINT>(info->nPage, static_cast<UINT>(b->max - b->min + 1));
        if (info->fMask & SIF_POS)
            b->pos = info->nPos;
        b->pos = std::clamp(b->pos, b->min, BarMaxPos(*b));
        RedrawBar(hwnd, redraw);
        return b->pos;
    }
    HWND c = BarControl(hwnd, bar);
    return c ? static_cast<int>(SendMessageA(c, SBM_SETSCROLLINFO, redraw ? 1 : 0,
                                             reinterpret_cast<LPARAM>(info)))
             : 0;
}
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    if (detail::WindowBar* b = WindowBarOf(hwnd, bar)) {
        if (!info)
            return FALSE;
        if (info->fMask & SIF_RANGE) {
            info->nMin = b->min;
            info->nMax = b->max;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = b->page;
        if (info->fMask & SIF_POS)
            info->nPos = b->pos;
        // The track position differs from the position only while the user is dragging this bar.
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = b->tracking ? b->trackPos : b->pos;
        return TRUE;
    }
    HWND c = BarControl(hwnd, bar);
    return c ? static_cast<BOOL>(SendMessageA(c, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)))
             : FALSE;
}
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    if (detail::WindowBar* b = WindowBarOf(hwnd, bar)) {
        const int old = b->pos;
        b->pos = std::clamp(pos, b->min, BarMaxPos(*b));
        RedrawBar(hwnd, redraw);
        return old;
    }
    HWND c = BarControl(hwnd, bar);
    return c ? static_cast<int>(SendMessageA(c, SBM_SETPOS, static_cast<WPARAM>(pos), redraw)) : 0;
}
int GetScrollPos(HWND hwnd, int bar) {
    if (detail::WindowBar* b = WindowBarOf(hwnd, bar))
        return b->pos;
    HWND c = BarControl(hwnd, bar);
    return c ? static_cast<int>(SendMessageA(c, SBM_GETPOS, 0, 0)) : 0;
}
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    if (detail::WindowBar* b = WindowBarOf(hwnd, bar)) {
        b->min = minPos;
        b->max = std::max(minPos, maxPos);
        // A smaller range can leave the old page too large: a page of 50 becomes 10 when the range
        // shrinks to 0 to 9. This must come before the clamp, which depends on the page.
        b->page = std::min<UINT>(b->page, static_cast<UINT>(b->max - b->min + 1));
        b->pos = std::clamp(b->pos, b->min, BarMaxPos(*b));
        RedrawBar(hwnd, redraw);
        return TRUE;
    }
    HWND c = BarControl(hwnd, bar);
    if (!c)
        return FALSE;
    SCROLLINFO si;
    // Only the range is flagged, so the control does not read the page and position fields, which
    // are not filled in here.
    si.fMask = SIF_RANGE;
    si.nMin = minPos;
    si.nMax = maxPos;
    SendMessageA(c, SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<LPARAM>(&si));
    return TRUE;
}
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    if (detail::WindowBar* b = WindowBarOf(hwnd, bar)) {
        if (minPos)
            *minPos = b->min;
        if (maxPos)
            *maxPos = b->max;
        return TRUE;
    }
    HWND c = BarControl(hwnd, bar);
    if (!c)
        return FALSE;
    SendMessageA(c, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
    return TRUE;
}
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    // Arrows are switched together or not at all; a request for a single arrow returns FALSE and
    // changes nothing.
    if (arrows != ESB_ENABLE_BOTH && arrows != ESB_DISABLE_BOTH)
        return FALSE;
    const bool on = arrows == ESB_ENABLE_BOTH;
    if (bar == static_cast<UINT>(SB_CTL)) {
        HWND c = BarControl(hwnd, SB_CTL);
        if (!c)
            return FALSE;
        EnableWindow(c, on ? TRUE : FALSE);
        return TRUE;
    }
    if (bar != static_cast<UINT>(SB_HORZ) && bar != static_cast<UINT>(SB_VERT) &&
        bar != static_cast<UINT>(SB_BOTH))
        return FALSE;
    detail::Window* w = detail::FindWin(hwnd);
    if (!w)
        return FALSE;
    // Each test excludes only the other bar, so SB_BOTH passes both and changes the two bars.
    if (bar != static_cast<UINT>(SB_VERT))
        w->bars[SB_HORZ].enabled = on;
    if (bar != static_cast<UINT>(SB_HORZ))
        w->bars[SB_VERT].enabled = on;
    detail::MarkDirty(hwnd);
    return TRUE;
}

}  // namespace w32

// ---- trackbar -----------------------------------------------------------------------------------

namespace w32::detail {

namespace {

// What one trackbar remembers. Its setters keep min no greater than max and pos between them,
// which the std::clamp calls and the pixel conversions need. line and page are the steps for the
// arrow keys and for paging.
struct TrackState {
    int min = 0;
    int max = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    bool dragging = false;
};

bool TrackVertical(HWND hwnd) { return (StyleOf(hwnd) & TBS_VERT) != 0; }
// The thumb's length along the bar in pixels, shared by hit testing, dragging and painting. The
// thumb's start can travel the client length less this amount.
constexpr int kThumb = 10;

// Converts a pointer coordinate to the nearest position, taking the pointer as the thumb's middle.
// On a bar 210 pixels long with range 0 to 100, the travel is 200, so a pointer at 106 is offset
// 101 and gives (10100 + 100) / 200 = 51. Points beyond the ends give min or max.
int PosFromPoint(HWND hwnd, const TrackState* s, int at) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int length = (TrackVertical(hwnd) ? rc.bottom : rc.right) - kThumb;
    // Avoids dividing by zero when the bar is no longer than its thumb or the range holds a single
    // position.
    if (length <= 0 || s->max <= s->min)
        return s->min;
    const int off = std::clamp(at - kThumb / 2, 0, length);
    return s->min + static_cast<int>((static_cast<int64_t>(off) * (s->max - s->min) + length / 2) / length);
}

// The reverse of PosFromPoint: the pixel where the thumb starts. On the same 210-pixel bar,
// position 50 starts at 100, which puts its middle at 105.
int PointFromPos(HWND hwnd, const TrackState* s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int length = (TrackVertical(hwnd) ? rc.bottom : rc.right) - kThumb;
    if (length <= 0 || s->max <= s->min)
        return 0;
    return static_cast<int>(static_cast<int64_t>(s->pos - s->min) * length / (s->max - s->min));
}

void SendTrack(HWND hwnd, WORD code, int pos) {
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, TrackVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                     MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
}

// A user's move: sets the position, sends the code and then the end code.
void UserMove(HWND hwnd, TrackState* s, int to, WORD code) {
    // The position is stored before the parent is told, so a handler that asks for TBM_GETPOS gets
    // the new value. A page of 20 from position 95 stops at 100, and the codes are sent even when
    // the limit leaves the position unchanged.
    s->pos = std::clamp(to, s->min, s->max);
    InvalidateRect(hwnd, nullptr, FALSE);
    SendTrack(hwnd, code, s->pos);
    SendTrack(hwnd, TB_ENDTRACK, 0);
}

}  // namespace

LRESULT TrackbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TrackState* s = ControlState<TrackState>(hwnd);
    if (!s)
        return 0;
    switch (msg) {
    case TBM_GETPOS: return s->pos;
    case TBM_GETRANGEMIN: return s->min;
    case TBM_GETRANGEMAX: return s->max;
    case TBM_GETPAGESIZE: return s->page;
    case TBM_GETLINESIZE: return s->line;
    case TBM_SETPOS:
        s->pos = std::clamp(static_cast<int>(lParam), s->min, s->max);
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_SETRANGE:
        // Both limits travel in one lParam as signed 16-bit halves; the cast to int16_t turns a
        // low word of 0xFFCE back into -50.
        s->min = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
        s->max = std::max(s->min, static_cast<int>(static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))));
        s->pos = std::clamp(s->pos, s->min, s->max);
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case TBM_SETRANGEMIN:
        // The minimum cannot pass the current maximum. To move a range of 0 to 100 up to 200 to
        // 300, set the maximum first; otherwise the minimum is held at 100.
        s->min = std::min(static_cast<int>(lParam), s->max);
        s->pos = std::clamp(s->pos, s->min, s->max);
        return 0;
    case TBM_SETRANGEMAX:
        s->max = std::max(static_cast<int>(lParam), s->min);
        s->pos = std::clamp(s->pos, s->min, s->max);
        return 0;
    case TBM_SETPAGESIZE: {
        const int old = s->page;
        // A step is at least 1, so that paging moves the thumb.
        s->page = std::max(1, static_cast<int>(lParam));
        return old;
    }
    case TBM_SETLINESIZE: {
        const int old = s->line;
        s->line = std::max(1, static_cast<int>(lParam));
        return old;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        const int at = TrackVertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        const int thumb = PointFromPos(hwnd, s);
        // A press on the thumb only starts a drag and sends nothing yet; a press beside it moves
        // one page towards the pointer.
        if (at >= thumb && at < thumb + kThumb) {
            s->dragging = true;
            SetCapture(hwnd);
        } else {
            UserMove(hwnd, s, s->pos + (at < thumb ? -s->page : s->page), at < thumb ? TB_PAGEUP : TB_PAGEDOWN);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->dragging) {
            const int pos = PosFromPoint(hwnd, s, TrackVertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam));
            if (pos != s->pos) {
                s->pos = pos;
                InvalidateRect(hwnd, nullptr, FALSE);
                SendTrack(hwnd, TB_THUMBTRACK, pos);
            }
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (s->dragging) {
            // Cleared before the capture is released, so that a WM_CAPTURECHANGED caused by the
            // release does not report the end again. Losing the capture in another way also ends
            // the drag, at the last position reached.
            s->dragging = false;
            if (msg == WM_LBUTTONUP && GetCapture() == hwnd)
                ReleaseCapture();
            SendTrack(hwnd, TB_THUMBPOSITION, s->pos);
            SendTrack(hwnd, TB_ENDTRACK, 0);
        }
        return 0;
    case WM_KEYDOWN:
        switch (static_cast<int>(wParam)) {
        case VK_LEFT: case VK_UP: UserMove(hwnd, s, s->pos - s->line, TB_LINEUP); return 0;
        case VK_RIGHT: case VK_DOWN: UserMove(hwnd, s, s->pos + s->line, TB_LINEDOWN); return 0;
        case VK_PRIOR: UserMove(hwnd, s, s->pos - s->page, TB_PAGEUP); return 0;
        case VK_NEXT: UserMove(hwnd, s, s->pos + s->page, TB_PAGEDOWN); return 0;
        case VK_HOME: UserMove(hwnd, s, s->min, TB_TOP); return 0;
        case VK_END: UserMove(hwnd, s, s->max, TB_BOTTOM); return 0;
        default: break;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, ControlColors(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
        const bool v = TrackVertical(hwnd);
        const int mid = (v ? rc.right : rc.bottom) / 2;
        // The channel is inset by half a thumb at each end, so its ends lie under the thumb's
        // middle at min and max.
        RECT channel = v ? RECT{mid - 2, kThumb / 2, mid + 2, rc.bottom - kThumb / 2}
                         : RECT{kThumb / 2, mid - 2, rc.right - kThumb / 2, mid + 2};
        Draw3DFrame(dc, channel, true);
        const int t = PointFromPos(hwnd, s);
        RECT thumb = v ? RECT{mid - 8, t, mid + 8, t + kThumb} : RECT{t, mid - 8, t + kThumb, mid + 8};
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        Draw3DFrame(dc, thumb, false);
        if (GetFocus() == hwnd)
            DrawFocusFrame(dc, rc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace w32::detail
