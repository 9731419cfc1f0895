// Composition of window surfaces into top-level pictures, for the host's screen and for
// snapshots, and presentation of the pictures that changed.
#include "platform/plat/host.h"
#include "platform/plat/qt_support.h"
#include "platform/plat/snapshot.h"
#include "platform/w32/gdi_internal.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace w32::detail {
namespace {

bool HasVisibleChild(const Window& w) {
    for (HWND c : w.children)
        if (Window* cw = FindWin(c); cw && (cw->style & WS_VISIBLE))
            return true;
    return false;
}

// The window's own picture at its whole size: its surface, and white where the surface
// holds nothing (parts its children cover, drawn over by them).
QImage WholeSurface(const Window& w) {
    const QRect whole(0, 0, std::max<int>(0, w.rect.right - w.rect.left),
                      std::max<int>(0, w.rect.bottom - w.rect.top));
    if (whole.isEmpty())
        return QImage();
    if (SurfaceRect(w) == whole)
        return w.surface;  // shared, not copied
    QImage out(whole.size(), QImage::Format_RGB32);
    out.fill(0xFFFFFFFFu);
    if (!w.surface.isNull()) {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(w.surfaceAt, w.surface);
    }
    return out;
}

void ComposeInto(HWND hwnd, QImage& out) {
    Window* w = FindWin(hwnd);
    if (!w)
        return;
    EnsureSurface(*w);
    out = WholeSurface(*w);
    if (out.isNull())
        return;
    const bool bars = (w->style & (WS_VSCROLL | WS_HSCROLL)) != 0;
    if (!HasVisibleChild(*w) && !bars)
        return;
    out.detach();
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
        if (child.isNull())
            continue;
        const QPoint origin(c.left + cw->rect.left, c.top + cw->rect.top);
        if (const QRect inside = SeeThroughPart(*cw); !inside.isEmpty()) {
            // What lies behind shows through: only the frame and the caption are the child's.
            p.save();
            p.setClipRegion(QRegion(QRect(origin, child.size())) - inside.translated(origin),
                            Qt::IntersectClip);
            p.drawImage(origin, child);
            p.restore();
        } else {
            p.drawImage(origin, child);
        }
    }
}

// Composes `part` (in the window's coordinates) of a window into `out`, whose pixel `at` is
// the window's top left corner: each visible child, front to back, takes what it covers of
// the part, and the window's own surface fills what is left.
void ComposePart(Window& w, QRegion part, QImage& out, QPoint at) {
    EnsureSurface(w);
    part &= QRect(0, 0, std::max<int>(0, w.rect.right - w.rect.left),
                  std::max<int>(0, w.rect.bottom - w.rect.top));
    if (part.isEmpty())
        return;
    const RECT c = ClientRectInWindow(w);
    const QRect client(c.left, c.top, c.right - c.left, c.bottom - c.top);
    for (HWND h : w.children) {
        Window* cw = FindWin(h);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        const QPoint origin(c.left + cw->rect.left, c.top + cw->rect.top);
        const QRect shown =
            QRect(origin, QSize(std::max<int>(0, cw->rect.right - cw->rect.left),
                                std::max<int>(0, cw->rect.bottom - cw->rect.top))) &
            client;
        if (shown.isEmpty())
            continue;
        // What lies behind a see-through part shows through it.
        const QRect inside = SeeThroughPart(*cw);
        const QRegion opaque =
            inside.isEmpty() ? QRegion(shown) : QRegion(shown) - inside.translated(origin);
        const QRegion covered = part & opaque;
        if (covered.isEmpty())
            continue;
        ComposePart(*cw, covered.translated(-origin), out, at + origin);
        part -= opaque;
        if (part.isEmpty())
            return;
    }
    // What is left lies within the surface, which holds all the window shows of itself.
    const QImage& src = w.surface;
    const QRect held = SurfaceRect(w);
    for (const QRect& whole : part) {
        const QRect r = whole & held;
        if (r.isEmpty())
            continue;
        const size_t bytes = static_cast<size_t>(r.width()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(out.scanLine(at.y() + y) + static_cast<size_t>(at.x() + r.left()) * 4,
                        src.constScanLine(y - held.top()) +
                            static_cast<size_t>(r.left() - held.left()) * 4,
                        bytes);
    }
    if (w.style & (WS_VSCROLL | WS_HSCROLL)) {
        QPainter p(&out);
        p.setClipRegion(part.translated(at));
        p.translate(at);
        PaintWindowBars(w, p);
    }
}

// Inverts `region` of a top-level window's picture by the screen overlay, as drawn with
// inverting raster operations on the screen.
void ApplyOverlay(const Window& w, const QImage& overlay, const QRegion& region, QImage& out) {
    const QPoint o(w.rect.left, w.rect.top);
    const QRect inWindow = overlay.rect().translated(-o) & out.rect();
    for (const QRect& part : region) {
        const QRect r = part & inWindow;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            uint32_t* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
            const uint32_t* src =
                reinterpret_cast<const uint32_t*>(overlay.constScanLine(y + o.y()));
            for (int x = r.left(); x <= r.right(); ++x)
                dst[x] = (dst[x] ^ (src[x + o.x()] & 0xFFFFFFu)) | 0xFF000000u;
        }
    }
}

}  // namespace

void ComposeRegionInto(HWND top, const QRegion& region, QImage& out) {
    Window* w = FindWin(top);
    if (!w || out.depth() != 32)
        return;
    const QRegion part = region & out.rect();
    ComposePart(*w, part, out, QPoint(0, 0));
    if (QImage* overlay = w->parent ? nullptr : ScreenOverlay(false))
        ApplyOverlay(*w, *overlay, part, out);
}

QImage ComposeWindowImage(HWND hwnd) {
    QImage out;
    ComposeInto(hwnd, out);
    Window* w = FindWin(hwnd);
    QImage* overlay = ScreenOverlay(false);
    if (w && !w->parent && overlay && !out.isNull()) {
        out.detach();
        ApplyOverlay(*w, *overlay, QRegion(out.rect()), out);
    }
    return out;
}

void PresentDirty() {
    plat::Host& host = plat::CurrentHost();
    std::vector<DirtyTopLevel> dirty = TakeDirtyRegions();
    if (host.IsHeadless())
        return;
    std::vector<RECT> rects;
    for (const DirtyTopLevel& d : dirty) {
        Window* w = FindWin(d.hwnd);
        if (!w || !w->hostSurface || !(w->style & WS_VISIBLE))
            continue;
        rects.clear();
        for (const QRect& r : d.region)
            rects.push_back(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        host.Present(d.hwnd, rects);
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
