// GDI drawing: our own Bresenham lines (end point left out), rectangles, ellipses, rounded
// rectangles and polygons through coverage masks, fills, inversions, pattern blits and pixels.
#include "platform/w32/gdi.h"
#include "platform/w32/gdi_internal.h"
#include "platform/w32/user.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

namespace w32 {
namespace detail {
namespace {

// Dash patterns of cosmetic pens, in pixels: on, off, on, off, ...
const int kDash[] = {18, 6};
const int kDot[] = {3, 3};
const int kDashDot[] = {9, 6, 3, 6};
const int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

struct Pattern {
    const int* steps = nullptr;
    int count = 0;
    int total = 0;
};

Pattern PatternOf(int style) {
    Pattern p;
    switch (style) {
    case PS_DASH: p.steps = kDash; p.count = 2; break;
    case PS_DOT: p.steps = kDot; p.count = 2; break;
    case PS_DASHDOT: p.steps = kDashDot; p.count = 4; break;
    case PS_DASHDOTDOT: p.steps = kDashDotDot; p.count = 6; break;
    default: return p;
    }
    for (int i = 0; i < p.count; ++i)
        p.total += p.steps[i];
    return p;
}

bool DashOn(const Pattern& p, int pos) {
    if (!p.count)
        return true;
    int r = pos % p.total;
    for (int i = 0; i < p.count; ++i) {
        if (r < p.steps[i])
            return (i % 2) == 0;
        r -= p.steps[i];
    }
    return true;
}

int OctantOf(int dx, int dy) {
    if (dy > 0)
        return dx > 0 ? (dx > dy ? 1 : 2) : (-dx > dy ? 4 : 3);
    return dx < 0 ? (-dx > -dy ? 5 : 6) : (dx > -dy ? 8 : 7);
}

// Visits the pixels of (x0, y0)-(x1, y1) in drawing order, the end point left out. Exact
// half-way ties step in octants 3, 5, 6 and 8 (y grows downwards), so both directions give
// the same pixels.
template <class F>
void Bresenham(int x0, int y0, int x1, int y1, F&& plot) {
    const int dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0)
        return;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const int octant = OctantOf(dx, dy);
    const int bias = (octant == 3 || octant == 5 || octant == 6 || octant == 8) ? 1 : 0;
    int x = x0, y = y0;
    if (adx > ady) {
        int err = 2 * ady - adx;
        for (int i = 0; i < adx; ++i) {
            plot(x, y);
            if (err + bias > 0) {
                y += sy;
                err += 2 * ady - 2 * adx;
            } else {
                err += 2 * ady;
            }
            x += sx;
        }
    } else {
        int err = 2 * adx - ady;
        for (int i = 0; i < ady; ++i) {
            plot(x, y);
            if (err + bias > 0) {
                x += sx;
                err += 2 * adx - 2 * ady;
            } else {
                err += 2 * adx;
            }
            y += sy;
        }
    }
}

bool Begin(HDC h, DC*& dc, Target& t) {
    dc = FindDC(h);
    if (!dc)
        return false;
    return ResolveTarget(*dc, t);
}

bool IsCosmetic(const GdiObject* pen) { return pen && pen->penWidth <= 1; }
bool HasPen(const GdiObject* pen) { return pen && pen->penStyle != PS_NULL; }

// Draws one cosmetic segment straight into the target (image coordinates).
void CosmeticSegment(DC& dc, Target& t, int x0, int y0, int x1, int y1) {
    const GdiObject* pen = dc.state.pen.get();
    const uint32_t colour = ToArgb(pen->penColor, t.mono);
    const uint32_t bk = ToArgb(dc.state.bkColor, t.mono);
    const bool opaque = dc.state.bkMode == OPAQUE;
    const Pattern pat = PatternOf(pen->penStyle);
    const int rop = dc.state.rop2;
    int& pos = dc.dashPos;
    QImage& img = *t.image;
    Bresenham(x0, y0, x1, y1, [&](int x, int y) {
        const bool on = DashOn(pat, pos++);
        if (!t.Contains(x, y))
            return;
        if (!on && !opaque)
            return;
        uint32_t* px = reinterpret_cast<uint32_t*>(img.scanLine(y)) + x;
        *px = ApplyRop2(rop, on ? colour : bk, *px);
    });
}

// Marks a cosmetic closed or open polyline on a coverage mask (image coordinates).
void CosmeticOutline(DC& dc, Coverage& c, const std::vector<QPoint>& pts, bool closed) {
    const GdiObject* pen = dc.state.pen.get();
    const Pattern pat = PatternOf(pen->penStyle);
    const uint8_t gap = dc.state.bkMode == OPAQUE ? kCoverGap : kCoverHole;
    int pos = 0;
    auto mark = [&](int x, int y) { c.Set(x, y, DashOn(pat, pos++) ? kCoverPen : gap); };
    const size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i)
        Bresenham(pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y(), mark);
    if (closed && n > 1)
        Bresenham(pts[n - 1].x(), pts[n - 1].y(), pts[0].x(), pts[0].y(), mark);
    if (n == 1 || (n > 1 && std::all_of(pts.begin(), pts.end(), [&](const QPoint& p) { return p == pts[0]; })))
        mark(pts[0].x(), pts[0].y());
}

// A painter on a coverage mask, translated so image coordinates can be used; aliased.
class MaskPainter {
public:
    explicit MaskPainter(Coverage& c) : p_(&c.mask) {
        p_.setRenderHint(QPainter::Antialiasing, false);
        p_.translate(-c.area.left(), -c.area.top());
    }
    QPainter& operator*() { return p_; }
    QPainter* operator->() { return &p_; }

private:
    QPainter p_;
};

QColor Level(uint8_t v) { return QColor(v, v, v); }

QPen WidePen(const GdiObject* pen, uint8_t level) {
    QPen p(Level(level));
    p.setWidth(std::max(1, pen->penWidth));
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// Dashed cosmetic pen for QPainter outlines (ellipses, rounded rectangles).
QPen CosmeticQPen(const GdiObject* pen, uint8_t level) {
    QPen p(Level(level));
    p.setWidth(0);
    p.setCosmetic(true);
    const Pattern pat = PatternOf(pen->penStyle);
    if (pat.count) {
        QVector<qreal> dashes;
        for (int i = 0; i < pat.count; ++i)
            dashes << pat.steps[i];
        p.setDashPattern(dashes);
        p.setCapStyle(Qt::FlatCap);
    }
    return p;
}

QRect Normalized(int l, int t, int r, int b) {
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

// The part of `bounds` (image coordinates) worth a mask: inside the clip and the image.
QRect MaskArea(const Target& t, QRect bounds, int margin) {
    bounds.adjust(-margin, -margin, margin, margin);
    return bounds & t.clipBounds & t.image->rect();
}

// Draws a closed figure: fill with the brush (unless null) and outline with the pen.
// `shape` adds the figure's outline path (image coordinates, pixel centres at +0.5).
template <class ShapeFn, class CosmeticFn>
BOOL DrawFigure(HDC h, const QRect& logicalBounds, ShapeFn&& shape, CosmeticFn&& cosmetic) {
    DC* dc;
    Target t;
    if (!Begin(h, dc, t))
        return FindDC(h) ? TRUE : FALSE;
    const GdiObject* pen = dc->state.pen.get();
    const GdiObject* brush = dc->state.brush.get();
    const bool hasPen = HasPen(pen);
    const bool hasBrush = brush && brush->brushStyle != BS_NULL;
    if (!hasPen && !hasBrush)
        return TRUE;
    const QRect bounds = logicalBounds.translated(t.ox, t.oy);
    const int margin = hasPen ? pen->penWidth + 2 : 2;
    const QRect area = MaskArea(t, bounds, margin);
    if (area.isEmpty())
        return TRUE;
    Coverage c = MakeCoverage(area);
    {
        MaskPainter p(c);
        if (hasBrush) {
            p->setPen(Qt::NoPen);
            p->setBrush(Level(kCoverBrush));
            shape(*p, true, t.ox, t.oy, hasPen);
        }
        if (hasPen && !IsCosmetic(pen)) {
            p->setBrush(Qt::NoBrush);
            p->setPen(WidePen(pen, kCoverPen));
            shape(*p, false, t.ox, t.oy, hasPen);
        }
    }
    if (hasPen && IsCosmetic(pen))
        cosmetic(c, t.ox, t.oy);
    ApplyCoverage(*dc, t, c, ToArgb(pen ? pen->penColor : 0, t.mono), dc->state.rop2,
                  hasBrush ? brush : nullptr);
    return TRUE;
}

// Fills region `area` (image coordinates) pixel by pixel: colour from `colourAt`, then `op`.
template <class ColourFn, class OpFn>
void FillArea(Target& t, const QRegion& area, ColourFn&& colourAt, OpFn&& op) {
    const QRegion r = area & t.clip;
    for (const QRect& rect : r) {
        const QRect q = rect & t.image->rect();
        for (int y = q.top(); y <= q.bottom(); ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(t.image->scanLine(y));
            for (int x = q.left(); x <= q.right(); ++x) {
                uint32_t colour;
                if (!colourAt(x, y, &colour))
                    continue;
                row[x] = op(colour, row[x]);
            }
        }
    }
    TouchTarget(t, r.boundingRect());
}

GdiRef BrushFromHandle(HBRUSH brush) {
    COLORREF sys;
    if (SystemColorBrush(brush, &sys)) {
        auto b = std::make_shared<GdiObject>();
        b->type = OBJ_BRUSH;
        b->brushStyle = BS_SOLID;
        b->brushColor = sys;
        return b;
    }
    GdiRef r = FindObjectRef(brush);
    return r && r->type == OBJ_BRUSH ? r : nullptr;
}

QRegion RegionInImage(HRGN rgn, const Target& t) {
    GdiObject* o = FindObject(rgn);
    if (!o || o->type != OBJ_REGION)
        return QRegion();
    return o->region.translated(t.ox, t.oy);
}

}  // namespace
}  // namespace detail

using namespace detail;

BOOL LineTo(HDC h, int x, int y) {
    DC* dc = FindDC(h);
    if (!dc)
        return FALSE;
    const POINT from = dc->state.current;
    dc->state.current = POINT{x, y};
    dc->dashPos = 0;
    Target t;
    if (!ResolveTarget(*dc, t))
        return TRUE;
    const GdiObject* pen = dc->state.pen.get();
    if (!HasPen(pen))
        return TRUE;
    if (IsCosmetic(pen)) {
        CosmeticSegment(*dc, t, from.x + t.ox, from.y + t.oy, x + t.ox, y + t.oy);
        TouchTarget(t, QRect(QPoint(std::min<int>(from.x, x), std::min<int>(from.y, y)),
                             QPoint(std::max<int>(from.x, x), std::max<int>(from.y, y)))
                           .translated(t.ox, t.oy));
        return TRUE;
    }
    const QRect bounds = QRect(QPoint(std::min<int>(from.x, x), std::min<int>(from.y, y)),
                               QPoint(std::max<int>(from.x, x), std::max<int>(from.y, y)))
                             .translated(t.ox, t.oy);
    const QRect area = MaskArea(t, bounds, pen->penWidth + 2);
    if (area.isEmpty())
        return TRUE;
    Coverage c = MakeCoverage(area);
    {
        MaskPainter p(c);
        p->setPen(WidePen(pen, kCoverPen));
        p->drawLine(QPointF(from.x + t.ox + 0.5, from.y + t.oy + 0.5),
                    QPointF(x + t.ox + 0.5, y + t.oy + 0.5));
    }
    ApplyCoverage(*dc, t, c, ToArgb(pen->penColor, t.mono), dc->state.rop2, nullptr);
    return TRUE;
}

BOOL Polyline(HDC h, const POINT* points, int count) {
    DC* dc = FindDC(h);
    if (!dc || !points || count < 2)
        return FALSE;
    Target t;
    if (!ResolveTarget(*dc, t))
        return TRUE;
    const GdiObject* pen = dc->state.pen.get();
    if (!HasPen(pen))
        return TRUE;
    if (IsCosmetic(pen)) {
        dc->dashPos = 0;
        for (int i = 0; i + 1 < count; ++i)
            CosmeticSegment(*dc, t, points[i].x + t.ox, points[i].y + t.oy, points[i + 1].x + t.ox,
                            points[i + 1].y + t.oy);
        QRect drawn;
        for (int i = 0; i < count; ++i)
            drawn |= QRect(points[i].x + t.ox, points[i].y + t.oy, 1, 1);
        TouchTarget(t, drawn);
        return TRUE;
    }
    QPolygonF poly;
    QRect bounds;
    for (int i = 0; i < count; ++i) {
        poly << QPointF(points[i].x + t.ox + 0.5, points[i].y + t.oy + 0.5);
        bounds |= QRect(points[i].x + t.ox, points[i].y + t.oy, 1, 1);
    }
    const QRect area = MaskArea(t, bounds, pen->penWidth + 2);
    if (area.isEmpty())
        return TRUE;
    Coverage c = MakeCoverage(area);
    {
        MaskPainter p(c);
        p->setPen(WidePen(pen, kCoverPen));
        p->drawPolyline(poly);
    }
    ApplyCoverage(*dc, t, c, ToArgb(pen->penColor, t.mono), dc->state.rop2, nullptr);
    return TRUE;
}

BOOL Rectangle(HDC h, int left, int top, int right, int bottom) {
    const QRect r = Normalized(left, top, right, bottom);  // the pixels [l, r-1] x [t, b-1]
    if (r.width() <= 0 || r.height() <= 0)
        return FindDC(h) ? TRUE : FALSE;
    DC* dc = FindDC(h);
    if (!dc)
        return FALSE;
    const GdiObject* pen = dc->state.pen.get();
    if ((!HasPen(pen) || IsCosmetic(pen)) && r.width() >= 2 && r.height() >= 2) {
        // The common case straight into the surface: the fill inside, then the frame, whose
        // closed outline meets every border pixel once.
        Target t;
        if (!ResolveTarget(*dc, t))
            return TRUE;
        const GdiObject* brush = dc->state.brush.get();
        if (brush && brush->brushStyle != BS_NULL) {
            const QRect fill = HasPen(pen) ? r.adjusted(1, 1, -1, -1) : r.adjusted(0, 0, -1, -1);
            const int rop = dc->state.rop2;
            FillArea(
                t, QRegion(fill.translated(t.ox, t.oy)),
                [&](int x, int y, uint32_t* c) { return BrushPixel(*dc, brush, t, x, y, c); },
                [rop](uint32_t c, uint32_t d) { return ApplyRop2(rop, c, d); });
        }
        if (HasPen(pen)) {
            const QRect q = r.translated(t.ox, t.oy);
            dc->dashPos = 0;
            CosmeticSegment(*dc, t, q.left(), q.top(), q.right(), q.top());
            CosmeticSegment(*dc, t, q.right(), q.top(), q.right(), q.bottom());
            CosmeticSegment(*dc, t, q.right(), q.bottom(), q.left(), q.bottom());
            CosmeticSegment(*dc, t, q.left(), q.bottom(), q.left(), q.top());
            TouchTarget(t, q);
        }
        return TRUE;
    }
    return DrawFigure(
        h, r,
        [&](QPainter& p, bool fill, int ox, int oy, bool withPen) {
            const QRect q = r.translated(ox, oy);
            if (fill) {
                // With a pen the frame covers the border; without one the fill is one pixel
                // smaller on the right and at the bottom.
                const QRect f = withPen ? q : q.adjusted(0, 0, -1, -1);
                p.fillRect(f, p.brush());
            } else {
                p.drawRect(QRectF(q.left() + 0.5, q.top() + 0.5, q.width() - 1, q.height() - 1));
            }
        },
        [&](Coverage& c, int ox, int oy) {
            const QRect q = r.translated(ox, oy);
            std::vector<QPoint> pts{q.topLeft(), q.topRight(), q.bottomRight(), q.bottomLeft()};
            CosmeticOutline(*dc, c, pts, true);
        });
}

BOOL Ellipse(HDC h, int left, int top, int right, int bottom) {
    const QRect r = Normalized(left, top, right, bottom);
    if (r.width() <= 0 || r.height() <= 0)
        return FindDC(h) ? TRUE : FALSE;
    DC* dc = FindDC(h);
    auto path = [&](int ox, int oy) {
        const QRect q = r.translated(ox, oy);
        QPainterPath pp;
        pp.addEllipse(QRectF(q.left() + 0.5, q.top() + 0.5, q.width() - 1, q.height() - 1));
        return pp;
    };
    return DrawFigure(
        h, r,
        [&](QPainter& p, bool fill, int ox, int oy, bool) {
            if (fill) {
                const QRect q = r.translated(ox, oy);
                QPainterPath pp;
                pp.addEllipse(QRectF(q.left(), q.top(), q.width(), q.height()));
                p.drawPath(pp);
            } else {
                p.drawPath(path(ox, oy));
            }
        },
        [&](Coverage& c, int ox, int oy) {
            QPainterPath pp = path(ox, oy);
            const GdiObject* pen = dc->state.pen.get();
            MaskPainter p(c);
            p->setBrush(Qt::NoBrush);
            if (PatternOf(pen->penStyle).count) {
                QPen gap = CosmeticQPen(pen, dc->state.bkMode == OPAQUE ? kCoverGap : kCoverHole);
                gap.setStyle(Qt::SolidLine);
                p->setPen(gap);
                p->drawPath(pp);
            }
            p->setPen(CosmeticQPen(pen, kCoverPen));
            p->drawPath(pp);
        });
}

BOOL RoundRect(HDC h, int left, int top, int right, int bottom, int width, int height) {
    const QRect r = Normalized(left, top, right, bottom);
    if (r.width() <= 0 || r.height() <= 0)
        return FindDC(h) ? TRUE : FALSE;
    DC* dc = FindDC(h);
    const qreal rx = std::abs(width) / 2.0, ry = std::abs(height) / 2.0;
    auto path = [&](int ox, int oy, bool fill) {
        const QRect q = r.translated(ox, oy);
        QPainterPath pp;
        if (fill)
            pp.addRoundedRect(QRectF(q.left(), q.top(), q.width(), q.height()), rx, ry);
        else
            pp.addRoundedRect(QRectF(q.left() + 0.5, q.top() + 0.5, q.width() - 1, q.height() - 1),
                              rx, ry);
        return pp;
    };
    return DrawFigure(
        h, r, [&](QPainter& p, bool fill, int ox, int oy, bool) { p.drawPath(path(ox, oy, fill)); },
        [&](Coverage& c, int ox, int oy) {
            const GdiObject* pen = dc->state.pen.get();
            QPainterPath pp = path(ox, oy, false);
            MaskPainter p(c);
            p->setBrush(Qt::NoBrush);
            if (PatternOf(pen->penStyle).count) {
                QPen gap = CosmeticQPen(pen, dc->state.bkMode == OPAQUE ? kCoverGap : kCoverHole);
                gap.setStyle(Qt::SolidLine);
                p->setPen(gap);
                p->drawPath(pp);
            }
            p->setPen(CosmeticQPen(pen, kCoverPen));
            p->drawPath(pp);
        });
}

BOOL Polygon(HDC h, const POINT* points, int count) {
    DC* dc = FindDC(h);
    if (!dc || !points || count < 2)
        return FALSE;
    QRect bounds;
    for (int i = 0; i < count; ++i)
        bounds |= QRect(points[i].x, points[i].y, 1, 1);
    const Qt::FillRule rule = dc->state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    return DrawFigure(
        h, bounds,
        [&](QPainter& p, bool fill, int ox, int oy, bool) {
            QPolygonF poly;
            for (int i = 0; i < count; ++i)
                poly << (fill ? QPointF(points[i].x + ox, points[i].y + oy)
                              : QPointF(points[i].x + ox + 0.5, points[i].y + oy + 0.5));
            if (fill)
                p.drawPolygon(poly, rule);
            else
                p.drawPolygon(poly, rule);
        },
        [&](Coverage& c, int ox, int oy) {
            std::vector<QPoint> pts;
            for (int i = 0; i < count; ++i)
                pts.emplace_back(points[i].x + ox, points[i].y + oy);
            CosmeticOutline(*dc, c, pts, true);
        });
}

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
    DC* dc;
    Target t;
    if (!rect || !FindDC(h))
        return 0;
    GdiRef b = BrushFromHandle(brush);
    if (!b)
        return 0;
    if (!Begin(h, dc, t))
        return 1;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    const QRect r(rect->left + t.ox, rect->top + t.oy, rect->right - rect->left,
                  rect->bottom - rect->top);
    FillArea(
        t, QRegion(r), [&](int x, int y, uint32_t* c) { return BrushPixel(*dc, b.get(), t, x, y, c); },
        [](uint32_t c, uint32_t) { return c; });
    return 1;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
    DC* dc;
    Target t;
    if (!rect || !FindDC(h))
        return 0;
    GdiRef b = BrushFromHandle(brush);
    if (!b)
        return 0;
    if (!Begin(h, dc, t))
        return 1;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    const QRect r(rect->left + t.ox, rect->top + t.oy, rect->right - rect->left,
                  rect->bottom - rect->top);
    QRegion frame(r);
    frame -= QRegion(r.adjusted(1, 1, -1, -1));
    FillArea(
        t, frame, [&](int x, int y, uint32_t* c) { return BrushPixel(*dc, b.get(), t, x, y, c); },
        [](uint32_t c, uint32_t) { return c; });
    return 1;
}

BOOL InvertRect(HDC h, const RECT* rect) {
    DC* dc;
    Target t;
    if (!rect || !FindDC(h))
        return FALSE;
    if (!Begin(h, dc, t))
        return TRUE;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return TRUE;
    const QRect r(rect->left + t.ox, rect->top + t.oy, rect->right - rect->left,
                  rect->bottom - rect->top);
    FillArea(
        t, QRegion(r), [](int, int, uint32_t* c) { *c = 0; return true; },
        [](uint32_t, uint32_t d) { return (~d & 0xFFFFFFu) | 0xFF000000u; });
    return TRUE;
}

BOOL FillRgn(HDC h, HRGN rgn, HBRUSH brush) {
    DC* dc;
    Target t;
    if (!FindDC(h))
        return FALSE;
    GdiRef b = BrushFromHandle(brush);
    if (!b || !FindObject(rgn))
        return FALSE;
    if (!Begin(h, dc, t))
        return TRUE;
    FillArea(
        t, RegionInImage(rgn, t),
        [&](int x, int y, uint32_t* c) { return BrushPixel(*dc, b.get(), t, x, y, c); },
        [](uint32_t c, uint32_t) { return c; });
    return TRUE;
}

BOOL PaintRgn(HDC h, HRGN rgn) {
    DC* dc;
    Target t;
    if (!FindDC(h) || !FindObject(rgn))
        return FALSE;
    if (!Begin(h, dc, t))
        return TRUE;
    GdiRef b = dc->state.brush;
    const int rop = dc->state.rop2;
    FillArea(
        t, RegionInImage(rgn, t),
        [&](int x, int y, uint32_t* c) { return BrushPixel(*dc, b.get(), t, x, y, c); },
        [rop](uint32_t c, uint32_t d) { return ApplyRop2(rop, c, d); });
    return TRUE;
}

BOOL InvertRgn(HDC h, HRGN rgn) {
    DC* dc;
    Target t;
    if (!FindDC(h) || !FindObject(rgn))
        return FALSE;
    if (!Begin(h, dc, t))
        return TRUE;
    FillArea(
        t, RegionInImage(rgn, t), [](int, int, uint32_t* c) { *c = 0; return true; },
        [](uint32_t, uint32_t d) { return (~d & 0xFFFFFFu) | 0xFF000000u; });
    return TRUE;
}

BOOL PatBlt(HDC h, int x, int y, int width, int height, DWORD rop) {
    DC* dc;
    Target t;
    if (!FindDC(h))
        return FALSE;
    if (!Begin(h, dc, t))
        return TRUE;
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    const QRect r(x + t.ox, y + t.oy, width, height);
    GdiRef b = dc->state.brush;
    const uint32_t idx = (rop >> 16) & 0xFF;
    const bool usesPattern = ((idx >> 4) & 0x0F) != (idx & 0x0F);
    FillArea(
        t, QRegion(r),
        [&](int px, int py, uint32_t* c) {
            if (!usesPattern) {
                *c = 0;
                return true;
            }
            return BrushPixel(*dc, b.get(), t, px, py, c);
        },
        [rop](uint32_t c, uint32_t d) { return ApplyRop3(rop, c, 0, d); });
    return TRUE;
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
    DC* dc;
    Target t;
    if (!Begin(h, dc, t))
        return CLR_INVALID;
    const int ix = x + t.ox, iy = y + t.oy;
    if (!t.image->rect().contains(ix, iy) || !t.Contains(ix, iy))
        return CLR_INVALID;
    const uint32_t v = ToArgb(color, t.mono);
    reinterpret_cast<uint32_t*>(t.image->scanLine(iy))[ix] = v;
    TouchTarget(t, QRect(ix, iy, 1, 1));
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

BOOL SetPixelV(HDC h, int x, int y, COLORREF color) {
    return SetPixel(h, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF GetPixel(HDC h, int x, int y) {
    DC* dc;
    Target t;
    if (!Begin(h, dc, t))
        return CLR_INVALID;
    const int ix = x + t.ox, iy = y + t.oy;
    if (!t.image->rect().contains(ix, iy) || !t.Contains(ix, iy))
        return CLR_INVALID;
    const uint32_t v = reinterpret_cast<const uint32_t*>(t.image->constScanLine(iy))[ix];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace w32
