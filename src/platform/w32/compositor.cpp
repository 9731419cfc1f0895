// Composition of window surfaces into top-level pictures, for the host's screen and for
// snapshots, and presentation of the pictures that changed.
#include "platform/plat/host.h"
#include "platform/plat/qt_support.h"
#include "platform/plat/snapshot.h"
#include "platform/w32/gdi_internal.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

#include <QPainter>

namespace w32::detail {
namespace {

bool HasVisibleChild(const Window& w) {
    for (HWND c : w.children)
        if (Window* cw = FindWin(c); cw && (cw->style & WS_VISIBLE))
            return true;
    return false;
}

void ComposeInto(HWND hwnd, QImage& out) {
    Window* w = FindWin(hwnd);
    if (!w)
        return;
    EnsureSurface(*w);
    if (w->surface.isNull())
        return;
    const bool bars = (w->style & (WS_VSCROLL | WS_HSCROLL)) != 0;
    if (!HasVisibleChild(*w) && !bars) {
        out = w->surface;  // shared, not copied
        return;
    }
    out = w->surface.copy();
    if (bars)
        PaintWindowBars(*w, out);
    const RECT c = ClientRectInWindow(*w);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setClipRect(QRect(c.left, c.top, c.right - c.left, c.bottom - c.top));
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* cw = FindWin(*it);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        QImage child;
        ComposeInto(*it, child);
        if (!child.isNull())
            p.drawImage(QPoint(c.left + cw->rect.left, c.top + cw->rect.top), child);
    }
}

}  // namespace

QImage ComposeWindowImage(HWND hwnd) {
    QImage out;
    ComposeInto(hwnd, out);
    Window* w = FindWin(hwnd);
    QImage* overlay = ScreenOverlay(false);
    if (w && !w->parent && overlay && !out.isNull()) {
        out.detach();
        const QPoint o(w->rect.left, w->rect.top);
        for (int y = 0; y < out.height(); ++y) {
            const int sy = y + o.y();
            if (sy < 0 || sy >= overlay->height())
                continue;
            uint32_t* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
            const uint32_t* src = reinterpret_cast<const uint32_t*>(overlay->constScanLine(sy));
            for (int x = 0; x < out.width(); ++x) {
                const int sx = x + o.x();
                if (sx >= 0 && sx < overlay->width())
                    dst[x] = (dst[x] ^ (src[sx] & 0xFFFFFFu)) | 0xFF000000u;
            }
        }
    }
    return out;
}

void PresentDirty() {
    plat::Host& host = plat::CurrentHost();
    std::vector<HWND> dirty = TakeDirtyTopLevels();
    if (host.IsHeadless())
        return;
    for (HWND h : dirty) {
        Window* w = FindWin(h);
        if (!w || !w->hostSurface || !(w->style & WS_VISIBLE))
            continue;
        host.Present(h);
    }
}

}  // namespace w32::detail

namespace plat {

Image SnapshotWindow(w32::HWND hwnd) {
    return FromQImage(w32::detail::ComposeWindowImage(hwnd));
}

bool ComposeWindowInto(w32::HWND hwnd, Image& out) {
    const QImage picture = w32::detail::ComposeWindowImage(hwnd);
    if (picture.isNull())
        return false;
    CopyFromQImage(picture, out);
    return true;
}

Image SnapshotClient(w32::HWND hwnd) {
    w32::detail::Window* w = w32::detail::FindWin(hwnd);
    if (!w)
        return Image();
    const w32::RECT c = w32::detail::ClientRectInWindow(*w);
    return FromQImage(w32::detail::ComposeWindowImage(hwnd), c.left, c.top, c.right - c.left,
                      c.bottom - c.top);
}

}  // namespace plat
