// The polygon's drawing (fill, outline, normals and marks) and its pick test.
#include "drafting/poly_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/active_view.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/hit_tests.h"
#include "document/selection/select_set.h"
#include "drafting/poly_class.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"

namespace {

// One side of the clip rectangle: keeps the part of the closed ring where inside(p) holds.
template <class Inside, class Cut>
std::vector<Pt3D> ClipSide(const std::vector<Pt3D>& ring, Inside inside, Cut cut) {
    // The walk starts with the edge from the last point to the first, so the closing edge is
    // clipped too. A crossing adds its cut point before the new point. Keeping x <= 6 of the
    // square (0,0), (10,0), (10,10), (0,10) gives (0,0), (6,0), (6,10), (0,10).
    std::vector<Pt3D> out;
    if (ring.empty())
        return out;
    out.reserve(ring.size() + 4);
    Pt3D prev = ring.back();
    bool prevIn = inside(prev);
    for (const Pt3D& p : ring) {
        const bool in = inside(p);
        if (in != prevIn)
            out.push_back(cut(prev, p));
        if (in)
            out.push_back(p);
        prev = p;
        prevIn = in;
    }
    return out;
}

Pt3D AtX(const Pt3D& a, const Pt3D& b, double x) {
    // ClipSide asks for a cut when a and b lie on different sides of x, so their x values differ
    // and the divisor is not zero. The same holds for y in AtY.
    const double t = (x - a.x) / (b.x - a.x);
    return Pt3D(x, a.y + t * (b.y - a.y), 0);
}

Pt3D AtY(const Pt3D& a, const Pt3D& b, double y) {
    const double t = (y - a.y) / (b.y - a.y);
    return Pt3D(a.x + t * (b.x - a.x), y, 0);
}

int32_t ToPixel(double v) {
    // Clamping to 2^30 either way keeps the rounded value inside 32 bits. NaN would pass through
    // the clamp, which is why PolyClipToWindow drops non-finite points first.
    constexpr double kLimit = 1 << 30;
    return static_cast<int32_t>(std::lround(std::clamp(v, -kLimit, kLimit)));
}

} // namespace

void PolyClipToWindow(const std::vector<Pt3D>& pixels, const PolyPixelWindow& window,
                      std::vector<int32_t>* xs, std::vector<int32_t>* ys) {
    xs->clear();
    ys->clear();
    std::vector<Pt3D> ring;
    ring.reserve(pixels.size());
    for (const Pt3D& p : pixels)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            ring.emplace_back(p.x, p.y, 0);
    const double w = window.right - window.left;
    const double h = window.bottom - window.top;
    if (w > 0 && h > 0) {
        // The clip rectangle is the window widened by its own size on every side, so edges created
        // by clipping lie outside the visible part. A window of 0 to 800 by 0 to 600 clips to -800
        // to 1600 by -600 to 1200. An empty window skips clipping.
        const double l = window.left - w, r = window.right + w;
        const double t = window.top - h, b = window.bottom + h;
        ring = ClipSide(ring, [&](const Pt3D& p) { return p.x >= l; },
                        [&](const Pt3D& a, const Pt3D& c) { return AtX(a, c, l); });
        ring = ClipSide(ring, [&](const Pt3D& p) { return p.x <= r; },
                        [&](const Pt3D& a, const Pt3D& c) { return AtX(a, c, r); });
        ring = ClipSide(ring, [&](const Pt3D& p) { return p.y >= t; },
                        [&](const Pt3D& a, const Pt3D& c) { return AtY(a, c, t); });
        ring = ClipSide(ring, [&](const Pt3D& p) { return p.y <= b; },
                        [&](const Pt3D& a, const Pt3D& c) { return AtY(a, c, b); });
    }
    // Fewer than three points enclose no area. Both lists then stay empty, which DrawFill takes as
    // nothing to fill.
    if (ring.size() < 3)
        return;
    xs->reserve(ring.size());
    ys->reserve(ring.size());
    for (const Pt3D& p : ring) {
        xs->push_back(ToPixel(p.x));
        ys->push_back(ToPixel(p.y));
    }
}

std::vector<Pt3D> PolyClass::DrawnPoints() const {
    std::vector<Pt3D> out;
    if (DPts && NumDPts > 0) {
        out.reserve(static_cast<size_t>(NumDPts));
        for (int32_t i = 0; i < NumDPts; ++i)
            out.emplace_back(&DPts[i]);
    } else if (HasPts()) {
        out.assign(Pts, Pts + GetNumPts());
    }
    return out;
}

void PolyClass::DrawFill(int16_t mode) {
    // Modes 1, 10 and -10 paint in the fill colour and mode 0 in the background colour, when
    // preferences exist. Any other mode keeps the colour that is already set.
    if (mode == 1 || std::abs(mode) == 10) {
        DrawOut().SetColor(FillColor);
        DrawOut().SetPen(1, 1, 1);
    } else if (mode == 0) {
        qenColorPrefsGroup* prefs = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
        if (prefs)
            DrawOut().SetColor(*prefs->GetBackground());
        DrawOut().SetPen(0, 1, 1);
    }
    const int16_t pattern = mode == 0 ? kPolyErasePattern : FillPattern;
    std::vector<Pt3D> points = DrawnPoints();
    if (points.size() > static_cast<size_t>(kPolyFillPoints + 1))
        points.resize(static_cast<size_t>(kPolyFillPoints));
    if (points.size() < 3)
        return;
    // The vector output takes the points as they are, before conversion to pixels and clipping to
    // the window.
    if (DrawOut().EpsOutput())
        DrawOut().VectorFillPolygon(static_cast<int32_t>(points.size()), points.data(), FillColor,
                                    pattern);
    const ActiveView& view = Doc_ActiveView();
    std::vector<Pt3D> pixels(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        view.WorldToPixelF(points[i], &pixels[i].x, &pixels[i].y);
    PolyPixelWindow window;
    if (view.Exists()) {
        Pt3D lo, hi;
        view.ViewWindow(&lo, &hi);
        double x0, y0, x1, y1;
        view.ViewToPixelF(lo.x, lo.y, &x0, &y0);
        view.ViewToPixelF(hi.x, hi.y, &x1, &y1);
        // The conversion to pixels can turn an axis over, so the low corner may have the larger
        // pixel value. Sorting gives the positive width and height without which PolyClipToWindow
        // would not clip.
        window = PolyPixelWindow{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
                                 std::max(y0, y1)};
    }
    std::vector<int32_t> xs, ys;
    PolyClipToWindow(pixels, window, &xs, &ys);
    if (xs.empty())
        return;
    DrawOut().FillPatternPolygon(static_cast<int32_t>(xs.size()), xs.data(), ys.data(), pattern,
                                 mode);
}

void PolyClass::DrawOutline(int16_t mode) {
    SetEntityColor(this, mode, nullptr);
    std::vector<Pt3D> points = DrawnPoints();
    if (points.empty() || points.size() >= static_cast<size_t>(kPolyOutlineDrawLimit))
        return;
    DrawOut().Polyline(static_cast<int32_t>(points.size()), points.data(), &Header.lineStyle, 2);
}

void PolyClass::DrawNormals() {
    // Swapping the factors of a cross product turns its sign, so this gives the same direction as
    // GetNormal.
    Pt3D n = ReverseOrientation ? YAxis : XAxis;
    n.CrossWith(ReverseOrientation ? XAxis : YAxis);
    const double len = n.Length();
    if (len < 1e-14 || !HasPts())
        return;
    n = n * (1.0 / len);
    Pt3D lo, hi;
    Doc_ActiveView().ViewWindow(&lo, &hi);
    // The arrows are 6 percent of the view's width, 12 units in a view 200 wide, so they keep
    // their apparent size when the view is zoomed.
    const double arrow = 0.06 * std::fabs(hi.x - lo.x);
    for (int32_t i = 0; i < GetNumPts(); ++i)
        DrawOut().VectorArrow(Pts[i], n, arrow, 0);
}

void PolyClass::DrawGeometry(int16_t mode) {
    // Fill and outline both read DrawnPoints, which falls back to the bare definition points when
    // no display outline exists, so the outline is built before either is drawn.
    if (!DPts || NumDPts <= 0)
        Tessellate(2, 0, 0);
    // The mode is replaced before the tests below, so a highlighted polygon gets its outline even
    // when ShowOutline is off.
    if (mode == DRAW_NORMAL && Header.highlight)
        mode = DRAW_HIGHLIGHT;
    const int16_t magnitude = static_cast<int16_t>(std::abs(mode));
    // The fill is drawn before the outline so that it does not cover the line.
    if (magnitude != 2 && mode != 3 && FillPattern != 0)
        DrawFill(mode);
    if (ShowOutline || magnitude == DRAW_HIGHLIGHT)
        DrawOutline(mode);
    if (mode == 3)
        DrawNormals();
    if (mode == DRAW_NORMAL)
        DrawOut().SetStdColor(0);
    if (Header.displayFlags & 1)
        DrawPointMarks(2, mode);
    if (Select_MarksSwitch() == 0 && (magnitude == DRAW_HIGHLIGHT || Header.highlight))
        DrawOut().SelectionMarks(this, mode);
}

int16_t PolyClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!filter)
        return 0;
    // A polygon read from a file is picked before it was ever drawn.
    if (!DPts || NumDPts <= 0)
        Tessellate(2, 0, 0);
    int16_t hits = 0;
    if (filter->pickVertices)
        hits = HitList_PointsInBox(this, filter, pickBox, hit);
    // Segments are tested when no vertex was hit, so near a corner the vertex wins over the two
    // sides that meet there.
    if (!hits && filter->pickSegments)
        hits = HitTest_PolyParts(this, filter, pickBox, hit);
    return hits;
}
