// Invalidation and painting: update regions, WM_PAINT's begin and end with the paint clip,
// background erasing.
#include "platform/plat/host.h"
#include "platform/w32/gdi.h"
#include "platform/w32/gdi_internal.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

namespace w32 {
namespace detail {
namespace {

// The client area moved to origin 0,0, the coordinates in which update regions are kept.
QRect ClientQRect(const Window& w) {
    const RECT c = ClientRectInWindow(w);
    return QRect(0, 0, c.right - c.left, c.bottom - c.top);
}

// Applies the flags to one window and then to the children the area touches. The area is in this
// window's client coordinates and is clipped to its client area.
void Redraw(HWND hwnd, const QRegion& area, UINT flags) {
    Window* w = FindWin(hwnd);
    if (!w)
        return;
    const QRegion r = area & ClientQRect(*w);
    if (flags & RDW_INVALIDATE) {
        w->update |= r;
        if ((flags & RDW_ERASE) && !r.isEmpty())
            w->erasePending = true;
    }
    if (flags & RDW_INTERNALPAINT)
        w->internalPaint = true;
    if (flags & RDW_VALIDATE) {
        w->update -= r;
        // A pending erase is dropped only when nothing invalid remains; partial validation keeps
        // it.
        if (w->update.isEmpty())
            w->erasePending = false;
    }
    if (flags & RDW_NOINTERNALPAINT)
        w->internalPaint = false;

    // RDW_ALLCHILDREN wins over everything. Without it, children follow unless RDW_NOCHILDREN is
    // given or the parent clips its children.
    const bool children = (flags & RDW_ALLCHILDREN) ||
                          (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (!children)
        return;
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        Window* cw = FindWin(c);
        if (!cw)
            continue;
        const RECT cc = ClientRectInWindow(*cw);
        const QPoint origin(cw->rect.left + cc.left, cw->rect.top + cc.top);
        const QRect windowRect(cw->rect.left, cw->rect.top, cw->rect.right - cw->rect.left,
                               cw->rect.bottom - cw->rect.top);
        // Shifts the shared part into the child's client coordinates. A child at (10,20) with its
        // client inset by (2,2) has origin (12,22), so the parent's point (15,30) becomes (3,8).
        const QRegion part = (r & windowRect).translated(-origin);
        if (!part.isEmpty())
            Redraw(c, part, flags);
    }
}

void PaintNow(HWND hwnd, bool children) {
    Window* w = FindWin(hwnd);
    if (!w || !IsVisibleChain(*w))
        return;
    if (!w->update.isEmpty() || w->internalPaint)
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    // Looked up again because the WM_PAINT handler may have destroyed the window.
    if (!children || !(w = FindWin(hwnd)))
        return;
    // A copy, since painting one child may create or destroy others; those already gone are
    // skipped by the lookup.
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        PaintNow(c, true);
}

}  // namespace
}  // namespace detail

using namespace detail;

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
    if (!hwnd) {
        const std::vector<HWND> tops = WS().topLevels;
        for (HWND h : tops)
            RedrawWindow(h, nullptr, nullptr, flags | RDW_ALLCHILDREN);
        return TRUE;
    }
    Window* w = FindWin(hwnd);
    if (!w)
        return FALSE;
    QRegion area;
    // A region takes precedence over a rectangle; with neither, the whole client area is meant.
    if (rgn) {
        GdiObject* o = FindObject(rgn);
        if (!o || o->type != OBJ_REGION)
            return FALSE;
        area = o->region;
    } else if (rect) {
        area = QRegion(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    } else {
        area = QRegion(ClientQRect(*w));
    }
    Redraw(hwnd, area, flags);
    // Painting starts only after the whole tree has its new update regions.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        PaintNow(hwnd, (flags & RDW_ALLCHILDREN) != 0);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    // Refused here because RedrawWindow takes a null window to mean all top-level windows.
    if (!hwnd)
        return FALSE;
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    Window* w = FindWin(hwnd);
    if (!w)
        return FALSE;
    const QRect b = w->update.boundingRect();
    // QRect's right and bottom are the last pixels inside, while RECT's lie one past: left 10 and
    // width 5 give right() 14, stored as 15.
    if (rect)
        *rect = w->update.isEmpty() ? RECT() : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return w->update.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL) {
    Window* w = FindWin(hwnd);
    GdiObject* o = FindObject(rgn);
    if (!w || !o || o->type != OBJ_REGION)
        return RGN_ERROR;
    // Copies the region out; the window's own update region stays pending.
    o->region = w->update;
    if (w->update.isEmpty())
        return NULLREGION;
    return w->update.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL GdiFlush() {
    plat::CurrentHost().PollEvents();
    detail::PresentDirty();
    return TRUE;
}

// Sends WM_PAINT directly, bypassing the queue, and leaves the children alone.
BOOL UpdateWindow(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w)
        return FALSE;
    if (IsVisibleChain(*w) && (!w->update.isEmpty() || w->internalPaint))
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = FindWin(hwnd);
    if (!w || !ps)
        return nullptr;
    // The request is saved and cleared before any handler runs, so areas invalidated during
    // erasing or painting gather for the next WM_PAINT and are not lost.
    const QRegion region = w->update;
    const bool erase = w->erasePending;
    w->update = QRegion();
    w->erasePending = false;
    w->internalPaint = false;
    HDC dc = (w->ownDC && FindDC(w->ownDC)) ? w->ownDC : CreateWindowDCInternal(hwnd, true);
    DC* d = FindDC(dc);
    if (!d)
        return nullptr;
    d->inPaint = true;
    // Limits drawing to the area that was invalid when painting began.
    d->paintClip = region;
    *ps = PAINTSTRUCT();
    ps->hdc = dc;
    const QRect b = region.boundingRect();
    ps->rcPaint = region.isEmpty() ? RECT() : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    ps->fErase = TRUE;
    // A nonzero answer to WM_ERASEBKGND means the background is done, so fErase becomes FALSE.
    if (erase)
        ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    MarkDirty(hwnd);
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps)
        return FALSE;
    DC* d = FindDC(ps->hdc);
    if (!d)
        return FALSE;
    d->inPaint = false;
    d->paintClip = QRegion();
    MarkDirty(hwnd);
    // A window's own DC lives on with its paint clip reset; one made for this paint is released.
    if (!d->own)
        ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

}  // namespace w32
