// Point marks, boxes, screen-scale dashes, packed polyline lists and etched lines.
#include "display/views/view_draw_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "display/gl/sys_gl.h"
#include "display/views/view_draw.h"
#include "prefs/grid_prefs_group.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "views/view_class.h"

namespace {

// OpenGL when the OpenGL pass draws and the output is not off-screen; the device otherwise.
bool UseGL() { return gAppContext && gAppContext->glDrawing != 0 && gAppContext->printing == 0; }
// Also guards the context: where this is true, gAppContext is not null and its printScale can be
// read.
bool OffScreen() { return gAppContext && gAppContext->printing != 0; }
// Called after output only; a mark that returns early, for instance because its pixel is outside
// the view, leaves the flag as it was.
void SetDrawn() {
    if (gAppContext)
        gAppContext->drawnFlag = 1;
}

// 0 without the preference group, so highlighted marks then keep their normal size.
int16_t SelectSize() {
    const qenSelectPrefsGroup* g = PREFS_GetSelectGroup();
    return g ? g->GetSelectSize() : 0;
}

// The device pixel of a model point, true when strictly inside the view's pixel rectangle.
bool DevicePixel(const Pt3D& p, int16_t* x, int16_t* y) {
    if (!gCurrentView)
        return false;
    // x and y are written even when the result is false because the point is outside; without a
    // current view they stay untouched. Pixels on the border count as outside.
    gCurrentView->WorldToScreen(p.x, p.y, p.z, x, y);
    return *x > gCurrentView->sMinX && *x < gCurrentView->sMaxX && *y > gCurrentView->sMinY &&
           *y < gCurrentView->sMaxY;
}

// Marks the window drawn without a pixel test, as the OpenGL branches do not go through
// DevicePixel.
void GLPoint(int16_t size, const Pt3D& p) {
    SYS_DrawPoint(size, p);
    SetDrawn();
}

} // namespace

void ViewDrawPointMark(const Pt3D* point) {
    if (!point || !gCurrentView)
        return;
    if (UseGL()) {
        GLPoint(4, *point);
        return;
    }
    int16_t x = 0, y = 0;
    if (DevicePixel(*point, &x, &y)) {
        W2D_InvertCross(x, y);
        SetDrawn();
    }
}

void ViewDrawPointSquare(const Pt3D* point, int16_t mode) {
    if (!point || !gCurrentView)
        return;
    if (UseGL()) {
        // The highlight grows the point on both sides, hence twice the select size: a select size
        // of 3 gives 4 + 6 = 10 pixels.
        GLPoint(static_cast<int16_t>(4 + (mode == 10 ? 2 * SelectSize() : 0)), *point);
        return;
    }
    int16_t x = 0, y = 0;
    if (DevicePixel(*point, &x, &y)) {
        W2D_DrawSquareMark(x, y, mode);
        SetDrawn();
    }
}

int16_t ViewPointSymbolHalfSize(int16_t mode) {
    int h = 3;
    if (OffScreen()) {
        // An output scale of 4 gives 9 pixels, a scale of 2 gives 4.5 and so 5. The cast alone
        // would cut 4.5 down to 4.
        const double v = 3.0 * gAppContext->printScale * 0.75;
        h = static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
    }
    // Added after the scaling, so the highlight margin is not multiplied by the output scale:
    // scale 4 and select size 2 give 9 + 4 = 13.
    if (mode == 10)
        h += 2 * SelectSize();
    return static_cast<int16_t>(h);
}

void ViewDrawPointSymbol(const Pt3D* point, int16_t mode) {
    if (!point || !gCurrentView)
        return;
    if (UseGL()) {
        GLPoint(static_cast<int16_t>(4 + (mode == 10 ? 2 * SelectSize() : 0)), *point);
        return;
    }
    int16_t x = 0, y = 0;
    if (!DevicePixel(*point, &x, &y))
        return;
    const int16_t h = ViewPointSymbolHalfSize(mode);
    // Corners run left, top, right, bottom. For pixel (100, 50) and h = 3 they are (97, 50), (100,
    // 47), (103, 50) and (100, 53).
    const int16_t xs[4] = {static_cast<int16_t>(x - h), x, static_cast<int16_t>(x + h), x};
    const int16_t ys[4] = {y, static_cast<int16_t>(y - h), y, static_cast<int16_t>(y + h)};
    W2D_FillPolygon(1, 4, xs, ys, mode);
    SetDrawn();
}

void ViewDrawOpenEndMark(const Pt3D* point) {
    if (!point || !gCurrentView)
        return;
    int16_t x = 0, y = 0;
    if (UseGL()) {
        GLPoint(5, *point);
        return;
    }
    if (!DevicePixel(*point, &x, &y))
        return;
    // The far edges are exclusive: x - 2 to x + 3 covers the five columns x - 2 to x + 2, which
    // keeps the square centred on the point.
    W2D_FrameRect(static_cast<int16_t>(x - 2), static_cast<int16_t>(y - 2),
                  static_cast<int16_t>(x + 3), static_cast<int16_t>(y + 3));
    // The ticks start 4 pixels out, clear of the square, which reaches only 2.
    W2D_LineTo(x, static_cast<int16_t>(y - 4), x, static_cast<int16_t>(y - 8));
    W2D_LineTo(static_cast<int16_t>(x + 4), y, static_cast<int16_t>(x + 8), y);
    W2D_LineTo(x, static_cast<int16_t>(y + 4), x, static_cast<int16_t>(y + 8));
    W2D_LineTo(static_cast<int16_t>(x - 4), y, static_cast<int16_t>(x - 8), y);
    SetDrawn();
}

void ViewDrawTargetMark(int16_t kind, const Pt3D* point) {
    if (!point || !gCurrentView)
        return;
    // Kind 2 draws here exactly as 1 and 10 do; it does not invert.
    const bool draw = kind == 1 || kind == 2 || kind == 10;
    const bool erase = kind == 0 || kind == -2 || kind == -10;
    if (!draw && !erase)
        return;
    int16_t x = 0, y = 0;
    // Projected without DevicePixel's inside test, so a target near or beyond the border is still
    // handed to the device.
    gCurrentView->WorldToScreen(point->x, point->y, point->z, &x, &y);
    auto px = [](int v) { return static_cast<int16_t>(v); };
    // Clearing the disc is enough to remove the kites: their side corners lie about 7.1 pixels
    // from the centre and their outer tips 8. The drawn flag is not set for an erase.
    if (erase) {
        W2D_FillEllipse(1, px(x - 8), px(y - 8), px(x + 8), px(y + 8), 0);
        return;
    }
    W2D_FillEllipse(5, px(x - 8), px(y - 8), px(x + 8), px(y + 8), 0);
    const RGB8 black(0, 0, 0);
    // Each kite is two triangles sharing a side 10 pixels long, 5 pixels above or below the
    // centre: one reaches in to the centre, the other out to 8 pixels.
    W2D_FillTriangle(&black, px(x - 5), px(y - 5), px(x + 5), px(y - 5), x, y);
    W2D_FillTriangle(&black, px(x - 5), px(y - 5), px(x + 5), px(y - 5), x, px(y - 8));
    W2D_FillTriangle(&black, px(x - 5), px(y + 5), px(x + 5), px(y + 5), x, y);
    W2D_FillTriangle(&black, px(x - 5), px(y + 5), px(x + 5), px(y + 5), x, px(y + 8));
    SetDrawn();
}

namespace {

void BoxCorners(const Pt3D& a, const Pt3D& b, Pt3D* c) {
    // Corners 0-3 the ring at a's z, 4-7 the same ring at b's z.
    const double xs[4] = {a.x, b.x, b.x, a.x};
    const double ys[4] = {a.y, a.y, b.y, b.y};
    // Corner i + 4 always has the x and y of corner i, which the side edges rely on. With a = (0,
    // 0, 0) and b = (2, 3, 4), corner 2 is (2, 3, 0) and corner 6 is (2, 3, 4). Neither a nor b
    // has to be the smaller one.
    for (int i = 0; i < 4; ++i) {
        c[i] = Pt3D(xs[i], ys[i], a.z);
        c[i + 4] = Pt3D(xs[i], ys[i], b.z);
    }
}

} // namespace

// Needs no view check of its own, since ViewDrawPolyline draws nothing without a current view.
void ViewDrawBox(const Pt3D* a, const Pt3D* b) {
    if (!a || !b)
        return;
    Pt3D c[8];
    BoxCorners(*a, *b, c);
    // The first corner is repeated because a polyline does not close itself.
    const Pt3D lower[5] = {c[0], c[1], c[2], c[3], c[0]};
    const Pt3D upper[5] = {c[4], c[5], c[6], c[7], c[4]};
    ViewDrawPolyline(5, lower, nullptr, 2);
    ViewDrawPolyline(5, upper, nullptr, 2);
    for (int i = 0; i < 4; ++i) {
        const Pt3D side[2] = {c[i], c[i + 4]};
        ViewDrawPolyline(2, side, nullptr, 2);
    }
}

void ViewDrawBoxEdges(const Pt3D* corners) {
    if (!corners || !gCurrentView)
        return;
    // Assumes the numbering of BoxCorners: rings 0-3 and 4-7 in order, with i + 4 opposite i.
    // Corners in another order would give diagonals instead of edges.
    static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    int16_t px[12][4];
    for (int e = 0; e < 12; ++e) {
        const Pt3D& s = corners[kEdges[e][0]];
        const Pt3D& t = corners[kEdges[e][1]];
        gCurrentView->WorldToScreen(s.x, s.y, s.z, &px[e][0], &px[e][1]);
        gCurrentView->WorldToScreen(t.x, t.y, t.z, &px[e][2], &px[e][3]);
        // Looking straight along the box's z, edges 4 to 7 land on edges 0 to 3 and are skipped.
        // In an inverting draw mode, drawing them again would wipe out the first pass.
        bool repeated = false;
        for (int k = 0; k < e && !repeated; ++k)
            repeated = px[k][0] == px[e][0] && px[k][1] == px[e][1] && px[k][2] == px[e][2] &&
                       px[k][3] == px[e][3];
        if (repeated)
            continue;
        const Pt3D line[2] = {s, t};
        ViewDrawPolyline(2, line, nullptr, 2);
    }
}

void ViewBoxExtents(const Pt3D* a, const Pt3D* b, Pt3D* minimum, Pt3D* maximum) {
    if (!a || !b || !minimum || !maximum)
        return;
    // All eight corners are needed, as a turned view can make any of them the extreme one. They
    // are copied before the results are written, so an output may be the same point as an input.
    Pt3D c[8];
    BoxCorners(*a, *b, c);
    // Without a current view the corners stay as they are and the extents come out in model space.
    if (gCurrentView)
        gCurrentView->ProjectPoints(8, c, 0);
    *minimum = Pt3D(1e12, 1e12, 1e12);
    *maximum = Pt3D(-1e12, -1e12, -1e12);
    for (const Pt3D& p : c) {
        minimum->x = std::min(minimum->x, p.x);
        minimum->y = std::min(minimum->y, p.y);
        minimum->z = std::min(minimum->z, p.z);
        maximum->x = std::max(maximum->x, p.x);
        maximum->y = std::max(maximum->y, p.y);
        maximum->z = std::max(maximum->z, p.z);
    }
}

void ViewDrawDottedLine(const Pt3D* a, const Pt3D* b) {
    if (!a || !b || !gCurrentView)
        return;
    // Dashes are drawn one pixel wide; the returned width is put back at the end.
    const int16_t previous = SYS_SetLineWidth(1);
    Pt3D p0, p3;
    // The model distance between pixels 0 and 3 of the top row is the dash length at the present
    // zoom.
    gCurrentView->PixelToModel(0, 0, &p0.x, &p0.y, &p0.z);
    gCurrentView->PixelToModel(3, 0, &p3.x, &p3.y, &p3.z);
    const double step = Distance(p0, p3);
    const double L = Distance(*a, *b);
    // The test for a positive step also keeps the division below from dividing by zero.
    if (step > 0.0 && L >= step) {
        // Rounded down, so the pieces stretch to fill the line. Length 10 with step 3 gives n = 3:
        // dashes 0 to 3.33 and 6.67 to 10. An even n ends in a gap: length 12 gives dashes 0 to 3
        // and 6 to 9.
        const int32_t n = static_cast<int32_t>(L / step);
        for (int32_t i = 0; i < n; i += 2) {
            const double t0 = static_cast<double>(i) / n, t1 = static_cast<double>(i + 1) / n;
            const Pt3D piece[2] = {*a + (*b - *a) * t0, *a + (*b - *a) * t1};
            ViewDrawPolyline(2, piece, nullptr, 2);
        }
    } else {
        const Pt3D whole[2] = {*a, *b};
        ViewDrawPolyline(2, whole, nullptr, 2);
    }
    if (previous > 0)
        SYS_SetLineWidth(previous);
}

void ViewDrawPointRow(int32_t count, const Pt3D* point, double dx, double dy, double dz) {
    if (!point || !gCurrentView || count < 1)
        return;
    Pt3D p = *point;
    // The step is taken in the loop header, so a dot outside the view is skipped without shifting
    // those after it.
    for (int32_t i = 0; i < count; ++i, p = p + Pt3D(dx, dy, dz)) {
        if (UseGL()) {
            GLPoint(2, p);
            continue;
        }
        int16_t x = 0, y = 0;
        if (!DevicePixel(p, &x, &y))
            continue;
        // A line from a pixel to itself serves as the single dot.
        W2D_MoveTo(x, y);
        W2D_LineToPoint(x, y);
        SetDrawn();
    }
}

int32_t PolylineList_End(const DPt3D* list) {
    if (!list)
        return 0;
    const int32_t lines = static_cast<int32_t>(list[0].x);
    int32_t at = 1;
    // Hops from count element to count element. Lines of 3 and 2 points move the index from 1 to 5
    // to 8, and 8 is returned; a list without lines gives 1. The cost grows with the number of
    // lines, and a wrong count misplaces everything after it.
    for (int32_t i = 0; i < lines; ++i)
        at += static_cast<int32_t>(list[at].x) + 1;
    return at;
}

DPt3D* PolylineList_Append(PolylineListOwner* owner, const Pt3D* points, int32_t count) {
    // The owner must already hold a list with its element 0 set; this function never creates the
    // first one. A count of 0 is accepted and adds just a count element.
    if (!owner || !owner->list || !points || count < 0)
        return nullptr;
    const int32_t end = PolylineList_End(owner->list);
    const int32_t needed = end + count + 1;
    if (owner->capacity < needed) {
        // With end 8 and 4 points, 13 elements are needed; a capacity of 10 then grows to 513, so
        // the next appends rarely allocate.
        const int32_t capacity = needed + 500;
        // The list must come from malloc or its relatives. Growing may move it, so pointers into
        // the old list are invalid afterwards; use the returned one.
        void* grown = std::realloc(owner->list, static_cast<size_t>(capacity) * sizeof(DPt3D));
        if (!grown)
            return nullptr;
        owner->list = static_cast<DPt3D*>(grown);
        owner->capacity = capacity;
    }
    DPt3D* list = owner->list;
    // The line count is raised only after the space is certain, so a failed append leaves the list
    // as it was.
    list[0].x += 1.0f;
    list[end] = DPt3D(static_cast<float>(count), 0.0f, 0.0f);
    // Coordinates are narrowed to float here and are read back with that precision.
    for (int32_t i = 0; i < count; ++i)
        list[end + 1 + i] = DPt3D(static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                                  static_cast<float>(points[i].z));
    return list;
}

void ViewDrawPolylineList(int16_t kind, const DPt3D* list) {
    if (kind != 5 || !list)
        return;
    const int32_t lines = static_cast<int32_t>(list[0].x);
    int32_t at = 1;
    std::vector<Pt3D> buffer;
    for (int32_t i = 0; i < lines; ++i) {
        const int32_t n = static_cast<int32_t>(list[at].x);
        buffer.resize(static_cast<size_t>(std::max(n, 0)));
        for (int32_t k = 0; k < n; ++k)
            buffer[static_cast<size_t>(k)] = Pt3D(&list[at + 1 + k]);
        // The buffer is not const, so this takes the form that may project the points in place.
        // That does no harm: the buffer is refilled for the next line and the packed list is not
        // touched.
        if (n > 0)
            ViewDrawPolyline(n, buffer.data(), nullptr, 2);
        at += n + 1;
    }
}

void DrawEtchedLineH(int16_t x0, int16_t y, int16_t x1, bool raised) {
    RGB8 shadow, light;
    W2D_GetSysColor(5, &shadow);
    W2D_GetSysColor(7, &light);
    // The ends may come in either order; both lines then run from left to right.
    const int16_t a = std::min(x0, x1), b = std::max(x0, x1);
    // Upper line first, lower line second. The current colour is left at that of the lower line,
    // so a caller that goes on drawing must set its own.
    W2D_SetColor(raised ? &light : &shadow);
    W2D_LineTo(a, y, b, y);
    W2D_SetColor(raised ? &shadow : &light);
    W2D_LineTo(a, static_cast<int16_t>(y + 1), b, static_cast<int16_t>(y + 1));
}

void DrawEtchedLineV(int16_t x, int16_t y0, int16_t y1, bool raised) {
    RGB8 shadow, light;
    W2D_GetSysColor(5, &shadow);
    W2D_GetSysColor(7, &light);
    // The ends are sorted as in the horizontal form, with columns x and x + 1 in place of the
    // rows. The colour of the right-hand line stays current afterwards.
    const int16_t a = std::min(y0, y1), b = std::max(y0, y1);
    W2D_SetColor(raised ? &light : &shadow);
    W2D_LineTo(x, a, x, b);
    W2D_SetColor(raised ? &shadow : &light);
    W2D_LineTo(static_cast<int16_t>(x + 1), a, static_cast<int16_t>(x + 1), b);
}
