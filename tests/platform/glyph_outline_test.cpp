// Tests of the glyph outline records: quadratic contours pass through unchanged, and a cubic
// segment (as CFF faces give them) comes out as quadratic splines within half a unit of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/w32/glyph_outline.h"
#include "platform/w32/types.h"

namespace {

using w32::OutlinePoint;

struct P {
    double x, y;
};

double Fixed(const w32::FIXED& f) { return f.value + f.fract / 65536.0; }

// The records of one contour walked as a dense polyline (in 26.6 units), with the kinds seen.
std::vector<P> Walk(const std::vector<uint8_t>& records, std::vector<int>* kinds) {
    std::vector<P> out;
    size_t at = 0;
    while (at + sizeof(w32::TTPOLYGONHEADER) <= records.size()) {
        w32::TTPOLYGONHEADER h;
        std::memcpy(&h, records.data() + at, sizeof h);
        const size_t end = at + h.cb;
        P current{Fixed(h.pfxStart.x) * 64, Fixed(h.pfxStart.y) * 64};
        out.push_back(current);
        size_t c = at + sizeof h;
        while (c + 4 <= end) {
            uint16_t type = 0, count = 0;
            std::memcpy(&type, records.data() + c, 2);
            std::memcpy(&count, records.data() + c + 2, 2);
            c += 4;
            kinds->push_back(type);
            std::vector<P> pts;
            for (uint16_t k = 0; k < count; ++k, c += sizeof(w32::POINTFX)) {
                w32::POINTFX p;
                std::memcpy(&p, records.data() + c, sizeof p);
                pts.push_back({Fixed(p.x) * 64, Fixed(p.y) * 64});
            }
            if (type == w32::TT_PRIM_LINE) {
                for (const P& p : pts)
                    out.push_back(current = p);
                continue;
            }
            for (size_t k = 0; k + 1 < pts.size(); ++k) {
                const P a = k == 0 ? current : P{(pts[k - 1].x + pts[k].x) / 2, (pts[k - 1].y + pts[k].y) / 2};
                const P b = k + 2 == pts.size() ? pts[k + 1]
                                                : P{(pts[k].x + pts[k + 1].x) / 2, (pts[k].y + pts[k + 1].y) / 2};
                for (int s = 1; s <= 2000; ++s) {
                    const double t = s / 2000.0, u = 1 - t;
                    out.push_back({u * u * a.x + 2 * u * t * pts[k].x + t * t * b.x,
                                   u * u * a.y + 2 * u * t * pts[k].y + t * t * b.y});
                }
                current = b;
            }
        }
        at = end;
    }
    return out;
}

TEST(GlyphOutline, ACubicSegmentBecomesQuadraticsWithinHalfAUnit) {
    // A wide arch: on (0, 0), cubic controls high above, on (8000, 0), back by a line.
    const std::vector<OutlinePoint> points = {
        {0, 0, w32::kOutlineOn}, {0, 9000, w32::kOutlineCubic}, {8000, 9000, w32::kOutlineCubic},
        {8000, 0, w32::kOutlineOn}};
    std::vector<int> kinds;
    const std::vector<P> walked = Walk(w32::NativeOutlineRecords(points, {3}), &kinds);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.front().x, 0);
    EXPECT_EQ(walked.front().y, 0);
    EXPECT_TRUE(std::all_of(kinds.begin(), kinds.end(),
                            [](int k) { return k == w32::TT_PRIM_LINE || k == w32::TT_PRIM_QSPLINE; }));
    // Every point of the arch as given lies within half a unit (32) of the quadratics, plus
    // the rounding of the control points.
    double worst = 0;
    for (int s = 0; s <= 400; ++s) {
        const double t = s / 400.0, u = 1 - t;
        const P c{3 * u * u * t * 0 + 3 * u * t * t * 8000 + t * t * t * 8000,
                  3 * u * u * t * 9000 + 3 * u * t * t * 9000};
        double best = 1e18;
        for (const P& w : walked)
            best = std::min(best, std::hypot(w.x - c.x, w.y - c.y));
        worst = std::max(worst, best);
    }
    EXPECT_LT(worst, 32.0 + 4.0);
    // The cubic's controls taken as quadratic ones would stray by far more: the top of the arch
    // at 6750 against 9000 / 2 + ...; here the highest point is the cubic's own.
    double top = 0;
    for (const P& w : walked)
        top = std::max(top, w.y);
    EXPECT_NEAR(top, 0.75 * 9000, 32.0);
}

TEST(GlyphOutline, QuadraticContoursAndShortOnesPassAsBefore) {
    // A quadratic bump, then a one-point contour that is left out.
    const std::vector<OutlinePoint> points = {
        {0, 0, w32::kOutlineOn}, {640, 1280, w32::kOutlineConic}, {1280, 0, w32::kOutlineOn},
        {50, 50, w32::kOutlineOn}};
    std::vector<int> kinds;
    const std::vector<uint8_t> records = w32::NativeOutlineRecords(points, {2, 3});
    const std::vector<P> walked = Walk(records, &kinds);
    EXPECT_EQ(kinds, (std::vector<int>{w32::TT_PRIM_QSPLINE})) << "the closing line is implied";
    double top = 0;
    for (const P& w : walked)
        top = std::max(top, w.y);
    EXPECT_NEAR(top, 640, 1.0);
    EXPECT_TRUE(w32::NativeOutlineRecords(points, {7}).empty()) << "an end past the points";
}

}  // namespace
