// Polyline drawing into the current view: output by the application context's flags, dash
// patterns along the whole line, true-width bands on paper, clipping of device lines to the view
// box, and the pen's arrowheads.
#include "display/views/view_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/istring.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "display/views/view_draw_arrows.h"
#include "drafting/line_pattern_table.h"
#include "files/eps_writer.h"
#include "input/message_line.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "views/view_class.h"
#include "views/view_mapping.h"

namespace {

// A dash pattern longer than the line repeated this often is drawn solid.
constexpr double kMaxPeriods = 100000.0;
// One more than kMaxPeriods. Lines with more periods than that are drawn solid before the laying
// loops start, so this is just a backstop that ends a loop when the running position stops
// growing.
constexpr int32_t kMaxPeriodLoops = 100001;
// Smallest period that is laid at all.
constexpr double kMinPeriod = 0.000001;
// A pattern whose period is finer than this part of the view width is drawn solid.
constexpr double kTooFineFraction = 0.001;
// Clipping needs at most one step for each boundary, so four, or six with depth clipping. The
// higher limit is met when rounding keeps pushing an end outside again.
constexpr int32_t kMaxClipSteps = 8;
constexpr uint32_t kMsgClipFailed = 555;

// Without an application context this and the next test answer false, so output takes the plain
// device path.
bool GLPass() { return gAppContext && gAppContext->glDrawing != 0; }
bool OffScreen() { return gAppContext && gAppContext->printing != 0; }
bool EpsOut() { return EpsWriter_Active(); }
void SetDrawn() {
    if (gAppContext)
        gAppContext->drawnFlag = 1;
}
int16_t DrawModeNow() { return gAppContext ? gAppContext->penMode : 1; }

double Dist(const Pt3D& a, const Pt3D& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// t is not limited to 0..1 here; callers keep it in range.
Pt3D Lerp(const Pt3D& a, const Pt3D& b, double t) {
    return Pt3D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

double TotalLength(const Pt3D* points, int32_t n);

double TotalLengthWalk(const Pt3D* points, int32_t n) {
    double L = 0.0;
    for (int32_t i = 0; i + 1 < n; ++i)
        L += Dist(points[i], points[i + 1]);
    return L;
}

// The sum of the absolute lengths of a dash table.
double PeriodOf(const double* table) {
    // table[0] holds the number of elements, and the elements start at index 1: positive is a
    // dash, negative a gap, zero a dot. For {4, 6, -2, 0, -2} the period is 10. The second loop
    // test keeps a large count from reading past the table.
    const int count = static_cast<int>(table[0]);
    double p = 0.0;
    for (int k = 1; k <= count && k < kDashTableSize; ++k)
        p += std::fabs(table[k]);
    return p;
}

// Zero without a view, so no pattern then counts as too fine.
double ViewWidth() { return gCurrentView ? gCurrentView->viewMax.x - gCurrentView->viewMin.x : 0.0; }

// Needs a current view; callers test gCurrentView first.
void ToPixel(const Pt3D& p, int16_t* x, int16_t* y) {
    gCurrentView->ViewToPixel(p.x, p.y, p.z, x, y);
}

// A 2-pixel OpenGL point; the point size is left at 3 afterwards.
void DotGL(const Pt3D& p) {
    SYS_DrawPoint(2, p);
    SetDrawn();
}

// Running lengths of the polyline whose pattern is being laid, so that each dash finds its
// segment by a binary search instead of a walk from the start. One buffer, reused.
struct LengthIndex {
    // Address and count together are the key of the index. The array must stay in place and
    // unchanged while it is indexed, or the running lengths no longer fit the points.
    const Pt3D* points = nullptr;
    int32_t n = 0;
    std::vector<double> cum;  // cum[i]: length from point 0 to point i
};
LengthIndex& Index() {
    static LengthIndex index;
    return index;
}
// Indexes the polyline for the life of the scope (nested scopes keep the outer one).
class IndexScope {
public:
    IndexScope(const Pt3D* points, int32_t n) {
        LengthIndex& x = Index();
        // An index is already active, so owner_ stays false and the end of this scope leaves the
        // outer index alone. LayDotsGL called from LayDashesGL relies on this and reuses the
        // lengths already summed for the same array.
        if (x.points)
            return;
        owner_ = true;
        x.points = points;
        x.n = n;
        // At least one entry, because cum[0] is written next. The vector keeps its capacity
        // between scopes.
        x.cum.resize(static_cast<size_t>(std::max(n, 1)));
        x.cum[0] = 0.0;
        for (int32_t i = 1; i < n; ++i)
            x.cum[i] = x.cum[i - 1] + Dist(points[i - 1], points[i]);
    }
    ~IndexScope() {
        // Clearing the key matters: a later array at the same address with the same count would
        // otherwise be matched to old lengths.
        if (owner_) {
            Index().points = nullptr;
            Index().n = 0;
        }
    }
    IndexScope(const IndexScope&) = delete;
    IndexScope& operator=(const IndexScope&) = delete;

private:
    bool owner_ = false;
};

double TotalLength(const Pt3D* points, int32_t n) {
    const LengthIndex& x = Index();
    // Only the indexed array gets the stored sum; another array drawn while the scope is open is
    // walked instead.
    if (x.points == points && x.n == n && n > 0)
        return x.cum[static_cast<size_t>(n - 1)];
    return TotalLengthWalk(points, n);
}

// The shared scratch copy of the const entry.
std::vector<Pt3D>& Scratch() {
    static std::vector<Pt3D> buffer;
    return buffer;
}

} // namespace

// ---- entry ---------------------------------------------------------------------------------------

void ViewDrawPolyline(int32_t n, const Pt3D* points, const dsLineFont* pen, int16_t kind) {
    if (!gCurrentView || n < 1 || !points)
        return;
    // The device path works on the array; drawing may nest (arrowheads, patterns), so each call
    // keeps its own copy when the shared one is in use.
    static int depth = 0;
    std::vector<Pt3D> local;
    // A nested call can be handed points that already lie in the shared buffer, as when
    // ViewDrawPatternGL passes its array back to this entry. Assigning a vector from its own
    // elements is undefined, and refilling it would also change the array the outer call is still
    // drawing from.
    std::vector<Pt3D>& copy = depth == 0 ? Scratch() : local;
    copy.assign(points, points + n);
    ++depth;
    ViewDrawPolyline(n, copy.data(), pen, kind);
    --depth;
}

// The overload for a writable array may project the points in place, so the caller's array can
// hold view coordinates afterwards. The constness of the pointer picks the overload; callers that
// need their points again must pass them as const.
void ViewDrawPolyline(int32_t n, Pt3D* points, const dsLineFont* pen, int16_t kind) {
    if (!gCurrentView || n < 1 || !points)
        return;
    // Dashes laid by DrawPolylinePieceGL come back through this function, so their segments are
    // counted on top of those of the whole line.
    if (gAppContext)
        gAppContext->segmentCount += n - 1;
    bool patterned = false;
    bool arrows = false;
    Pt3D ends[4];
    if (pen) {
        // While printing, a pen without a pattern is routed to the pattern code too, because that
        // is where ViewDrawPatternDevice turns a negative weight into a true-width band.
        patterned = pen->pattern != 0 || OffScreen();
        arrows = pen->GetArrowStartFlag() || pen->GetArrowEndFlag();
        if (arrows) {
            // The end points and their neighbours are saved before the projection below overwrites
            // the array, so the arrowheads get the coordinates as passed in. With a single point
            // all four are that point.
            ends[0] = points[0];
            ends[1] = points[n > 1 ? 1 : 0];
            ends[2] = points[n > 1 ? n - 2 : 0];
            ends[3] = points[n - 1];
        }
    }
    // Every array holds three doubles a point. Whatever does not go to OpenGL (the device, EPS
    // files, also while an OpenGL window is printed) takes view coordinates.
    if (!GLPass() || OffScreen() || EpsOut())
        gCurrentView->ProjectPoints(n, points, 0);
    // EPS output is tested first and wins over both the OpenGL and the device path.
    if (EpsOut()) {
        EpsWriter_Line(n, points);
        SetDrawn();
    } else if (patterned && !GLPass()) {
        ViewDrawPatternDevice(pen, n, points);
    } else if (patterned && !OffScreen()) {
        // The points are still unprojected here, so dash lengths are measured in the caller's
        // coordinates, whereas the device path measures them in view coordinates.
        ViewDrawPatternGL(pen, n, points);
    } else if (GLPass() && !OffScreen()) {
        SYS_DrawPolyline(points, n);
        SetDrawn();
    } else {
        ViewDrawPolylineDevice(n, points);
    }
    if (arrows)
        ViewDrawPolylineArrows(pen, ends, 4, kind);
}

bool ViewDrawPolylineF(int32_t n, const DPt3D* points, const dsLineFont* pen) {
    // False means that nothing was drawn and the caller has to take another path. These points are
    // never projected, so the function serves just the OpenGL screen pass, and a pen with a
    // pattern or arrowheads is refused as well.
    if (!gCurrentView || n < 1 || !points || !GLPass() || OffScreen() || EpsOut())
        return false;
    if (pen && (pen->pattern != 0 || pen->GetArrowStartFlag() || pen->GetArrowEndFlag()))
        return false;
    if (gAppContext)
        gAppContext->segmentCount += n - 1;
    SYS_DrawPolylineF(points, n);
    SetDrawn();
    return true;
}

bool ViewDrawLineSegments(int32_t count, const float* ends) {
    if (!gCurrentView || !GLPass() || OffScreen() || EpsOut())
        return false;
    // An empty list answers true, unlike an empty polyline above: there is nothing to draw, so the
    // caller needs no other path.
    if (count < 1 || !ends)
        return true;
    if (gAppContext)
        gAppContext->segmentCount += count;
    SYS_DrawLineSegmentsF(ends, count);
    SetDrawn();
    return true;
}

// ---- clipping ------------------------------------------------------------------------------------

int16_t ViewClipOutcode(const Pt3D& p) {
    if (!gCurrentView)
        return 0;
    const Pt3D& lo = gCurrentView->viewMin;
    const Pt3D& hi = gCurrentView->viewMax;
    // Bits: 1 left, 2 right, 4 below, 8 above, 16 under the lower z, 32 over the upper z. A point
    // to the right of the box and above it gets 10. The comparisons are strict, so a point on a
    // boundary counts as inside; the clipping loop depends on that to finish.
    int16_t code = 0;
    if (p.x > hi.x)
        code |= 2;
    else if (p.x < lo.x)
        code |= 1;
    if (p.y > hi.y)
        code |= 8;
    else if (p.y < lo.y)
        code |= 4;
    if (gRenderOptions && gRenderOptions->DepthClip) {
        if (p.z > hi.z)
            code |= 32;
        else if (p.z < lo.z)
            code |= 16;
    }
    return code;
}

bool ViewDrawClippedLine(Pt3D* p, Pt3D* q, bool* moved, int32_t* steps) {
    if (steps)
        *steps = 0;
    // Both ends are changed in place, and may have been moved even when the answer is false. moved
    // is set but never cleared, so the caller must start it at false.
    if (!p || !q || !gCurrentView)
        return false;
    const Pt3D& lo = gCurrentView->viewMin;
    const Pt3D& hi = gCurrentView->viewMax;
    int16_t c1 = ViewClipOutcode(*p);
    int16_t c2 = ViewClipOutcode(*q);
    int32_t taken = 0;
    for (;;) {
        if (c1 == 0 && c2 == 0)
            return true;
        // A shared bit means both ends lie beyond the same boundary, so no part of the line can be
        // in the box.
        if ((c1 & c2) != 0)
            return false;
        if (taken >= kMaxClipSteps) {
            const char* text = gIString ? gIString->GetString(kMsgClipFailed) : "";
            MsgLine_Show(1, 0, text);
            return false;
        }
        // The first end is worked on until it is inside, then the second. Each pass moves one end
        // to one boundary.
        const bool first = c1 != 0;
        const int16_t code = first ? c1 : c2;
        Pt3D* m = first ? p : q;
        const Pt3D a = *p, b = *q;
        // The boundary named first in the order top, bottom, right, left, front, back.
        double t = 0.0;
        int axis = 0;
        double bound = 0.0;
        if (code & 8) {
            axis = 1;
            bound = hi.y;
        } else if (code & 4) {
            axis = 1;
            bound = lo.y;
        } else if (code & 2) {
            axis = 0;
            bound = hi.x;
        } else if (code & 1) {
            axis = 0;
            bound = lo.x;
        } else if (code & 32) {
            axis = 2;
            bound = hi.z;
        } else {
            axis = 2;
            bound = lo.z;
        }
        const double av = axis == 0 ? a.x : axis == 1 ? a.y : a.z;
        const double bv = axis == 0 ? b.x : axis == 1 ? b.y : b.z;
        const double d = bv - av;
        // t runs from p to q whichever end is moved. With x limits 0 and 10, a line from (-5, 0)
        // to (5, 10) has code 1 at its start; t = (0 + 5) / 10 = 0.5 and the start becomes (0, 5).
        t = d != 0.0 ? (bound - av) / d : 0.0;
        Pt3D r = Lerp(a, b, t);
        // The clipped coordinate is set to the boundary itself. The interpolated value could miss
        // it by a rounding error and keep the same bit set.
        if (axis == 0)
            r.x = bound;
        else if (axis == 1)
            r.y = bound;
        else
            r.z = bound;
        *m = r;
        if (moved)
            *moved = true;
        ++taken;
        if (steps)
            *steps = taken;
        if (first)
            c1 = ViewClipOutcode(*p);
        else
            c2 = ViewClipOutcode(*q);
    }
}

// ---- device ---------------------------------------------------------------------------------------

int32_t ViewDrawPolylineDevice(int32_t n, const Pt3D* points) {
    if (!gCurrentView || n < 1 || !points)
        return 0;
    int16_t x = 0, y = 0;
    ToPixel(points[0], &x, &y);
    W2D_MoveTo(x, y);
    for (int32_t i = 0; i + 1 < n; ++i) {
        Pt3D a = points[i], b = points[i + 1];
        bool moved = false;
        // A segment that is dropped or cut at its end leaves the device position away from
        // points[i + 1]. The next segment then starts outside the box, so clipping it either drops
        // it or sets moved, and the MoveTo below restores the position.
        if (!ViewDrawClippedLine(&a, &b, &moved))
            continue;
        SetDrawn();
        if (moved) {
            ToPixel(a, &x, &y);
            W2D_MoveTo(x, y);
        }
        ToPixel(b, &x, &y);
        W2D_LineToPoint(x, y);
    }
    // The number of segments passed in, not of those that survived the clipping.
    return n - 1;
}

void ViewDrawPatternDevice(const dsLineFont* pen, int32_t n, const Pt3D* points) {
    if (!pen) {
        ViewDrawPolylineDevice(n, points);
        return;
    }
    if (pen->pattern != 0) {
        double table[kDashTableSize];
        LinePattern_GetDashes(pen->pattern, pen->scale, table);
        // In a view 2000 units wide, a pattern with a period under 2 is drawn solid.
        if (table[0] < 1.0 || PeriodOf(table) < kTooFineFraction * ViewWidth()) {
            ViewDrawPolylineDevice(n, points);
            return;
        }
        // The sign of the width travels with the dashes: negative asks for filled bands, zero or
        // more for plain device lines.
        LayDashesDevice(n, points, table, PenWidthInView(pen));
        return;
    }
    if (pen->weight < 0.0f && OffScreen()) {
        ViewDrawWideLine(n, points, std::fabs(PenWidthInView(pen)));
        return;
    }
    ViewDrawPolylineDevice(n, points);
}

Pt3D PolylinePointAtLength(const Pt3D* points, int32_t n, double s, int32_t* segment) {
    if (segment)
        *segment = 0;
    // Reads points[0], so n must be at least 1. A length near zero or negative gives the first
    // point, and one past the end gives the last. Laying code relies on this to cut dashes that
    // overrun the line.
    if (n < 2 || s < 0.00001)
        return points[0];
    // The indexed search and the walk below follow the same rule: the segment is the first one
    // whose end reaches s, so a length exactly at a vertex belongs to the segment before it. For
    // points at lengths 0, 4 and 10, s = 7 gives segment 1 and its midpoint, (7 - 4) / 6 = 0.5.
    const LengthIndex& x = Index();
    if (x.points == points && x.n == n) {
        // The first point whose running length reaches s ends the segment that holds it.
        const auto it = std::lower_bound(x.cum.begin() + 1, x.cum.begin() + n, s);
        if (it == x.cum.begin() + n) {
            if (segment)
                *segment = n - 2;
            return points[n - 1];
        }
        const auto k = static_cast<int32_t>(it - x.cum.begin());
        if (segment)
            *segment = k - 1;
        const double len = x.cum[k] - x.cum[k - 1];
        return len > 0.0 ? Lerp(points[k - 1], points[k], (s - x.cum[k - 1]) / len) : points[k];
    }
    double run = 0.0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const double len = Dist(points[i], points[i + 1]);
        if (run + len >= s) {
            if (segment)
                *segment = i;
            return len > 0.0 ? Lerp(points[i], points[i + 1], (s - run) / len) : points[i + 1];
        }
        run += len;
    }
    if (segment)
        *segment = n - 2;
    return points[n - 1];
}

namespace {

// A negative w means a band |w| wide; otherwise the value of w is not used and a plain line is
// drawn.
void DeviceLine(const Pt3D& a, const Pt3D& b, double w) {
    const Pt3D two[2] = {a, b};
    if (w >= 0.0)
        ViewDrawPolylineDevice(2, two);
    else
        ViewDrawWideLine(2, two, std::fabs(w));
}

} // namespace

void DrawPolylinePieceDevice(double a, double b, const Pt3D* points, int32_t n, double w) {
    if (n < 1 || !points)
        return;
    int32_t sa = 0, sb = 0;
    const Pt3D pa = PolylinePointAtLength(points, n, a, &sa);
    const Pt3D pb = PolylinePointAtLength(points, n, b, &sb);
    if (sa == sb || n < 2) {
        DeviceLine(pa, pb, w);
        return;
    }
    // The piece is split at the vertices it passes. With vertices at lengths 0, 4, 10 and 12, a
    // piece from 3 to 11 becomes 3-4, 4-10 and 10-11, each drawn as a line of its own, so wide
    // pieces get no mitred corner here.
    DeviceLine(pa, points[sa + 1], w);
    for (int32_t i = sa + 1; i < sb; ++i)
        DeviceLine(points[i], points[i + 1], w);
    DeviceLine(points[sb], pb, w);
}

void LayDashesDevice(int32_t n, const Pt3D* points, const double* table, double w) {
    if (!table || !points || n < 1)
        return;
    const IndexScope indexed(points, n);
    const int count = std::min(static_cast<int>(table[0]), kDashTableSize - 1);
    if (count < 1)
        return;
    const double L = TotalLength(points, n);
    // The first two elements can't exceed the whole period, so the limit below also bounds the
    // number of full periods.
    const double first = std::fabs(table[1]) + (count > 1 ? std::fabs(table[2]) : 0.0);
    if (first <= kMinPeriod)
        return;
    if (L / first > kMaxPeriods) {
        // Dashes too many to lay: the line is drawn solid, as a pattern too fine to see is.
        DrawPolylinePieceDevice(0.0, L, points, n, w);
        return;
    }
    double position = 0.0, previous = 0.0;
    // Laying starts at point 0 with the full first element; unlike the OpenGL version it does not
    // centre the pattern. The end is tested once a period. With a dash of 6, a gap of 4 and a
    // length of 13, the dashes are 0-6 and 10-16, and the second is cut at 13 by
    // PolylinePointAtLength.
    for (int32_t period = 0; position < L && period < kMaxPeriodLoops; ++period) {
        for (int k = 1; k <= count; ++k) {
            const double e = table[k];
            position += std::fabs(e);
            if (e > 0.0) {
                DrawPolylinePieceDevice(previous, position, points, n, w);
            } else if (e == 0.0) {
                // A dot on a plain line is a line of no length; on a band it is a piece as long as
                // the band is wide. With w = -0.5 at position 10 it runs from 9.75 to 10.25.
                if (w >= 0.0) {
                    const Pt3D p = PolylinePointAtLength(points, n, position, nullptr);
                    DeviceLine(p, p, 0.0);
                } else {
                    DrawPolylinePieceDevice(position - std::fabs(w) / 2, position + std::fabs(w) / 2,
                                            points, n, w);
                }
            }
            previous = position;
        }
    }
}

void ViewDrawWideLine(int32_t n, const Pt3D* points, double w) {
    if (!gCurrentView || n < 1 || !points)
        return;
    std::vector<Pt3D> p(points, points + n);
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    gCurrentView->ViewToPixel(0.0, 0.0, 0.0, &x0, &y0);
    gCurrentView->ViewToPixel(w, 0.0, 0.0, &x1, &y1);
    // The width is measured in device pixels along x. A band narrower than 2 pixels would be a
    // degenerate polygon, so a plain line is drawn.
    if (std::abs(x1 - x0) < 2) {
        ViewDrawPolylineDevice(n, points);
        return;
    }
    // The clipping follows the centre line, so near the edge of the box part of the band's width
    // can still lie outside.
    if (n == 2) {
        bool moved = false;
        if (!ViewDrawClippedLine(&p[0], &p[1], &moved))
            return;
    }
    // A lone point is doubled so that offset() always has a point i + 1 to read.
    if (n < 2)
        p.push_back(p[0]);
    const int32_t m = static_cast<int32_t>(p.size());
    // The left offset of segment i: (0, 0, 1) x direction, w / 2 long.
    auto offset = [&](int32_t i) {
        double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len <= 0.0)
            return Pt3D(0, 0, 0);
        return Pt3D(-dy / len * w / 2, dx / len * w / 2, 0.0);
    };
    const int16_t mode = DrawModeNow();
    // The corners go round the quadrilateral: right start, left start, left end, right end.
    // Swapping two of them would make its sides cross.
    auto fill = [&](const Pt3D& rs, const Pt3D& ls, const Pt3D& lc, const Pt3D& rc) {
        int16_t xs[4], ys[4];
        const Pt3D q[4] = {rs, ls, lc, rc};
        for (int k = 0; k < 4; ++k)
            ToPixel(q[k], &xs[k], &ys[k]);
        W2D_FillPolygon(1, 4, xs, ys, mode);
    };
    Pt3D o = offset(0);
    Pt3D left = p[0] + o, right = p[0] - o;
    for (int32_t i = 1; i + 1 < m; ++i) {
        const Pt3D prevO = offset(i - 1);
        const Pt3D nextO = offset(i);
        // The previous left edge and the next left edge, both extended, meet at the corner.
        const Pt3D a0 = p[i - 1] + prevO, a1 = p[i] + prevO;
        const Pt3D b0 = p[i] + nextO, b1 = p[i + 1] + nextO;
        const double d1x = a1.x - a0.x, d1y = a1.y - a0.y;
        const double d2x = b1.x - b0.x, d2y = b1.y - b0.y;
        // The cross product of the two edge directions. Divided by scale, the product of their
        // lengths, it is the sine of the turn; below 0.0001 the edges are almost parallel, their
        // intersection is unreliable, and the start of the next left edge serves as the corner.
        const double den = d1x * d2y - d1y * d2x;
        Pt3D corner = b0;
        const double scale = std::sqrt((d1x * d1x + d1y * d1y) * (d2x * d2x + d2y * d2y));
        if (std::fabs(den) > 0.0001 * scale && scale > 0.0) {
            const double t = ((b0.x - a0.x) * d2y - (b0.y - a0.y) * d2x) / den;
            corner = Pt3D(a0.x + d1x * t, a0.y + d1y * t, p[i].z);
        }
        // The right corner is the left one mirrored through the vertex. With w = 2 and a path (0,
        // 0), (10, 0), (10, 10), the left corner is (9, 1) and the right one (11, -1).
        const Pt3D rcorner(2 * p[i].x - corner.x, 2 * p[i].y - corner.y, p[i].z);
        fill(right, left, corner, rcorner);
        // The next quadrilateral starts on the edge where this one ended, which leaves no gap or
        // overlap at the corner.
        left = corner;
        right = rcorner;
    }
    o = offset(m - 2);
    fill(right, left, p[m - 1] + o, p[m - 1] - o);
    SetDrawn();
}

// ---- OpenGL ----------------------------------------------------------------------------------------

void ViewDrawPatternGL(const dsLineFont* pen, int32_t n, const Pt3D* points) {
    if (!pen) {
        ViewDrawPolyline(n, points, nullptr, 2);
        return;
    }
    double table[kDashTableSize];
    LinePattern_GetDashes(pen->pattern, pen->scale, table);
    // A table of dots only has no period: it is laid (and draws nothing), not taken for a
    // pattern too fine to see.
    const double period = PeriodOf(table);
    if (table[0] < 1.0 || (period > kMinPeriod && period < kTooFineFraction * ViewWidth())) {
        // The null pen makes this a plain line: passing the pen on would lead straight back here.
        // Its arrowheads are left to the outer ViewDrawPolyline.
        ViewDrawPolyline(n, points, nullptr, 2);
        return;
    }
    LayDashesGL(n, points, table);
}

void DrawPolylinePieceGL(double a, double b, const Pt3D* points, int32_t n) {
    if (n < 1 || !points)
        return;
    int32_t sa = 0, sb = 0;
    const Pt3D pa = PolylinePointAtLength(points, n, a, &sa);
    const Pt3D pb = PolylinePointAtLength(points, n, b, &sb);
    // Unlike the device version, the piece stays one polyline with the vertices it passes, so a
    // dash keeps its corners joined. It is a local array, so the writable overload may work on it
    // without another copy.
    std::vector<Pt3D> piece;
    piece.push_back(pa);
    for (int32_t i = sa + 1; i <= sb && n >= 2; ++i)
        piece.push_back(points[i]);
    piece.push_back(pb);
    ViewDrawPolyline(static_cast<int32_t>(piece.size()), piece.data(), nullptr, 2);
}

// The element of the pattern on which whole elements, laid from the start, first reach the
// length L, and by how much they pass it.
static int PhaseElement(const double* table, int count, double L, double* overshoot) {
    // With {2, 6, -4} and L = 13 the sums are 6, 10 and 16, giving element 1 and an overshoot of
    // 3. With L = 18 they go on to 20, giving element 2 and an overshoot of 2. The element is 0
    // only when L is not positive.
    double run = 0.0;
    int k = 0;
    for (int32_t guard = 0; run < L && guard < kMaxPeriodLoops * count; ++guard) {
        k = k % count + 1;
        run += std::fabs(table[k]);
    }
    *overshoot = run - L;
    return k;
}

void LayDashesGL(int32_t n, const Pt3D* points, const double* table) {
    if (!table || !points || n < 1)
        return;
    const IndexScope indexed(points, n);
    const int count = std::min(static_cast<int>(table[0]), kDashTableSize - 1);
    if (count < 1)
        return;
    bool anyDash = false;
    for (int k = 1; k <= count; ++k)
        anyDash = anyDash || table[k] > 0.0;
    if (!anyDash) {
        LayDotsGL(n, points, table);
        return;
    }
    const double L = TotalLength(points, n);
    const double P = PeriodOf(table);
    // The line is too short for one period with half of its first dash taken off. For a dash of 6
    // and a gap of 4, anything shorter than 7 is drawn solid.
    if (P - std::fabs(table[1]) / 2 > L) {
        DrawPolylinePieceGL(0.0, L, points, n);
        return;
    }
    if (P <= kMinPeriod)
        return;
    if (L / P > kMaxPeriods) {
        // Too many dashes to lay: solid, as a pattern too fine to see.
        DrawPolylinePieceGL(0.0, L, points, n);
        return;
    }
    double overshoot = 0.0;
    const int k = PhaseElement(table, count, L, &overshoot);
    double position = 0.0;
    bool endRule = false;
    // The line would end inside the first dash, so the pattern starts half the overshoot before
    // the line and both end dashes are shortened alike. With 6 and -4 and L = 13 the start is
    // -1.5, which gives a dash of 4.5, a gap of 4 and a dash of 4.5.
    if (k == 1) {
        position = -overshoot / 2;
    } else {
        // The line would end after the first dash. What follows that dash is shared between the
        // two ends, which lengthens the end dashes. With 6 and -4 and L = 18, s = 2 and the start
        // is 1: a dash of 7, a gap of 4 and a dash of 7.
        double s = std::fabs(table[k]) - overshoot;
        for (int j = 2; j <= k - 1; ++j)
            s += std::fabs(table[j]);
        position = s / 2;
        endRule = true;
    }
    // The number, counted from 1, of the period in which the line ends.
    const int32_t N = static_cast<int32_t>(L / P) + 1;
    double previous = 0.0;
    for (int32_t period = 1; position < L && period <= kMaxPeriodLoops; ++period) {
        // The last period is drawn as one closing dash from where the previous element stopped, 11
        // to 18 in the example above.
        if (endRule && period == N) {
            DrawPolylinePieceGL(previous, L, points, n);
            return;
        }
        for (int e = 1; e <= count; ++e) {
            position += std::fabs(table[e]);
            if (position > L) {
                // The element that decides the end: walk back from the last element.
                double sum = 0.0;
                int d = count;
                for (; d >= 1; --d) {
                    sum += std::fabs(table[d]);
                    if (position - sum < L)
                        break;
                }
                if (d < 1)
                    d = 1;
                // A gap counts here as well as a dash: either way the line is closed with a drawn
                // piece up to its end.
                if (table[d] != 0.0) {
                    DrawPolylinePieceGL(previous, L, points, n);
                } else if (d < count && table[d + 1] == 0.0) {
                    DotGL(PolylinePointAtLength(points, n, L, nullptr));
                }
                return;
            }
            if (table[e] > 0.0)
                DrawPolylinePieceGL(previous, position, points, n);
            else if (table[e] == 0.0)
                DotGL(PolylinePointAtLength(points, n, position, nullptr));
            previous = position;
        }
    }
}

void LayDotsGL(int32_t n, const Pt3D* points, const double* table) {
    if (!table || !points || n < 1)
        return;
    const IndexScope indexed(points, n);
    const int count = std::min(static_cast<int>(table[0]), kDashTableSize - 1);
    if (count < 1)
        return;
    const double L = TotalLength(points, n);
    const double P = PeriodOf(table);
    if (std::fabs(table[count]) + P > L) {
        DotGL(points[0]);
        DotGL(points[n > 1 ? 1 : 0]);
        return;
    }
    if (P <= kMinPeriod)
        return;  // dots only: nothing to lay
    if (L / P > kMaxPeriods) {
        DrawPolylinePieceGL(0.0, L, points, n);
        return;
    }
    double overshoot = 0.0;
    const int k = PhaseElement(table, count, L, &overshoot);
    // Half of the part of the last gap that lies beyond the line is not the shift; it is half of
    // the part within it. A gap of 5 with an overshoot of 2 gives 1.5.
    const double s = table[k] < 0.0 ? (std::fabs(table[k]) - overshoot) / 2 : 0.0;
    const int32_t N = static_cast<int32_t>(L / P) + 1;
    double position = 0.0;
    for (int32_t period = 1; position <= L && period <= kMaxPeriodLoops; ++period) {
        if (period == 1 || period == N - 1)
            position += s;
        for (int e = 1; e <= count; ++e) {
            position += std::fabs(table[e]);
            // Position can pass L inside a period, so each dot is tested against the end by
            // itself.
            if (table[e] == 0.0 && position <= L)
                DotGL(PolylinePointAtLength(points, n, position, nullptr));
        }
    }
}

// ---- arrowheads and widths --------------------------------------------------------------------------

void ViewDrawPolylineArrows(const dsLineFont* pen, const Pt3D* ends, int32_t /*count*/,
                            int16_t /*kind*/) {
    if (!pen || !ends || !gCurrentView)
        return;
    const int16_t mode = DrawModeNow();
    if (pen->GetArrowStartFlag())
        ViewDrawArrowhead(ends[0], ends[1], gCurrentView->viewNorm, pen->arrowLength,
                          pen->arrowWidth, pen->GetArrowStart(), mode);
    // The end point comes first and its neighbour second, so the saved points are passed in
    // reverse order here.
    if (pen->GetArrowEndFlag())
        ViewDrawArrowhead(ends[3], ends[2], gCurrentView->viewNorm, pen->arrowLength,
                          pen->arrowWidth, pen->GetArrowEnd(), mode);
}

double PenWidthInView(const dsLineFont* pen) {
    if (!pen)
        return 0.0;
    // A positive weight is returned unchanged and stands for a plain line. A zero or negative one
    // is turned into a view length and returned negated, which the device functions read as a
    // band.
    if (pen->weight > 0.0f)
        return pen->weight;
    // A side effect on the device: for these weights even a call that just wants the number sets
    // the pen width to 1.
    W2D_SetPenWidth(1);
    if (!gCurrentView)
        return 0.0;
    const int16_t p = DimTextPixelSize(pen->weight);
    Pt3D a, b;
    gCurrentView->PixelToViewF(0.0, 0.0, &a);
    gCurrentView->PixelToViewF(p, 0.0, &b);
    // If 4 pixels cover 2 view units, the result is -2. A pixel size of 0 gives negative zero,
    // which compares as not less than zero and so draws a plain line.
    return -Dist(a, b);
}
