// The polygon's drawing: fill and outline by mode and switches, the point limits of outline and
// fill, the EPS fill, the fill's 32-bit clipped pixels at a high zoom, and its pick test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/active_view.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "document/selection/select_set.h"
#include "drafting/poly_class.h"
#include "drafting/poly_draw.h"

namespace {

using zdtest::EntityTest;

// A view of 800 x 600 pixels centred on the origin at a scale in pixels per unit.
class ZoomedView : public ActiveView {
public:
    explicit ZoomedView(double scale) : s_(scale) {}
    bool Exists() const override { return true; }
    void ViewWindow(Pt3D* min, Pt3D* max) const override {
        *min = Pt3D(-400 / s_, -300 / s_, 0);
        *max = Pt3D(400 / s_, 300 / s_, 0);
    }
    void WorldToPixelF(const Pt3D& p, double* px, double* py) const override {
        ViewToPixelF(p.x, p.y, px, py);
    }
    void ViewToPixelF(double x, double y, double* px, double* py) const override {
        *px = 400 + s_ * x;
        *py = 300 - s_ * y;
    }

private:
    double s_;
};

class PolyDrawTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    void TearDown() override {
        Doc_InstallActiveView(nullptr);
        EntityTest::TearDown();
    }
    PolyClass* Square(double a, uint8_t pattern) {
        const std::vector<Pt3D> pts = {Pt3D(-a, -a, 0), Pt3D(a, -a, 0), Pt3D(a, a, 0),
                                       Pt3D(-a, a, 0), Pt3D(-a, -a, 0)};
        auto* p = new PolyClass(pts.data(), 5, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        p->SetSubType(kPolyPoints);
        p->FillPattern = pattern;
        DocEntities()->Add(p);
        p->Changed();
        return p;
    }
    PolyClass* Ring(int32_t n, uint8_t pattern) {
        std::vector<Pt3D> pts;
        for (int32_t i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / (n - 1);
            pts.emplace_back(std::cos(a), std::sin(a), 0);
        }
        pts.back() = pts.front();
        auto* p = new PolyClass(pts.data(), n, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        p->SetSubType(kPolyPoints);
        p->FillPattern = pattern;
        DocEntities()->Add(p);
        p->Changed();
        return p;
    }
    static size_t Count(DrawEventKind k) { return TestDraw_EventsOf(k).size(); }
};

TEST_F(PolyDrawTest, FillAndOutlineFollowTheModeAndTheSwitches) {
    struct Case {
        uint8_t showOutline, pattern;
        int16_t mode;
        size_t fills, outlines, arrows;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 0},   // nothing shown
        {0, 0, 10, 0, 1, 0},  // highlighted: the outline all the same
        {1, 0, 1, 0, 1, 0},   {1, 3, 1, 1, 1, 0},  {0, 3, 1, 1, 0, 0},
        {1, 3, 2, 0, 1, 0},   // inverting draws no fill
        {1, 3, -2, 0, 1, 0},  {1, 3, 3, 0, 1, 5},  // mode 3: an arrow at each defining point
        {1, 3, 0, 1, 1, 0},   // erasing fills with the erase pattern
    };
    for (const Case& c : cases) {
        PolyClass* p = Square(1, c.pattern);
        p->ShowOutline = c.showOutline;
        TestDraw_Clear();
        p->DrawGeometry(c.mode);
        SCOPED_TRACE(testing::Message() << "outline " << int(c.showOutline) << " pattern "
                                        << int(c.pattern) << " mode " << c.mode);
        EXPECT_EQ(Count(DrawEventKind::PatternFill), c.fills);
        EXPECT_EQ(Count(DrawEventKind::Polyline), c.outlines);
        EXPECT_EQ(Count(DrawEventKind::VectorArrow), c.arrows);
        if (c.fills) {
            const auto fill = TestDraw_EventsOf(DrawEventKind::PatternFill)[0];
            EXPECT_EQ(fill.value, c.mode == 0 ? kPolyErasePattern : c.pattern);
            EXPECT_EQ(fill.mode, c.mode);
        }
    }
}

TEST_F(PolyDrawTest, TheFillIsInTheFillColourBeforeTheOutline) {
    PolyClass* p = Square(1, 5);
    p->FillColor = RGB8(10, 20, 30);
    TestDraw_Clear();
    p->DrawGeometry(1);
    const auto& ev = TestDraw_Events();
    const auto fill = std::find_if(ev.begin(), ev.end(),
                                   [](auto& e) { return e.kind == DrawEventKind::PatternFill; });
    ASSERT_NE(fill, ev.end());
    const auto colour = std::find_if(std::make_reverse_iterator(fill), ev.rend(),
                                     [](auto& e) { return e.kind == DrawEventKind::Color; });
    ASSERT_NE(colour, ev.rend());
    EXPECT_TRUE(colour->color.Equals(RGB8(10, 20, 30)));
    const auto outline = std::find_if(fill, ev.end(),
                                      [](auto& e) { return e.kind == DrawEventKind::Polyline; });
    EXPECT_NE(outline, ev.end());
    EXPECT_EQ(fill->points.size(), 5u);
}

TEST_F(PolyDrawTest, LongOutlinesAreFilledButNotDrawnAndTheFillTakesItsFirstPoints) {
    PolyClass* mid = Ring(1200, 1);
    TestDraw_Clear();
    mid->DrawGeometry(1);
    EXPECT_EQ(Count(DrawEventKind::Polyline), 0u);
    ASSERT_EQ(Count(DrawEventKind::PatternFill), 1u);
    EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::PatternFill)[0].points.size(), 1200u);

    PolyClass* big = Ring(5000, 1);
    TestDraw_Clear();
    big->DrawGeometry(1);
    ASSERT_EQ(Count(DrawEventKind::PatternFill), 1u);
    EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::PatternFill)[0].points.size(),
              static_cast<size_t>(kPolyFillPoints));
}

TEST_F(PolyDrawTest, EpsOutputAlsoWritesTheFilledPolygon) {
    PolyClass* p = Square(2, 4);
    p->FillColor = RGB8(200, 0, 0);
    TestDraw_Clear();
    TestDraw().epsOutput = true;
    p->DrawGeometry(1);
    const auto vec = TestDraw_EventsOf(DrawEventKind::VectorFill);
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].value, 4);
    EXPECT_TRUE(vec[0].color.Equals(RGB8(200, 0, 0)));
    ASSERT_EQ(vec[0].points.size(), 5u);
    EXPECT_DOUBLE_EQ(vec[0].points[2].x, 2);
    EXPECT_EQ(Count(DrawEventKind::PatternFill), 1u);
}

TEST_F(PolyDrawTest, AtAHighZoomTheFillIsClippedInsteadOfWrapping) {
    ZoomedView view(1e4 * 96);
    Doc_InstallActiveView(&view);
    struct Case {
        double a;                          // half the square's side
        double left, top, right, bottom;   // the pixels the fill covers
    };
    // The window is 800 x 600; the fill keeps to it widened by its own size on every side.
    const Case cases[] = {
        {1.0, -800, -600, 1600, 1200},
        {100.0 / (1e4 * 96), 300, 200, 500, 400},  // small enough: unclipped
    };
    for (const Case& c : cases) {
        PolyClass* p = Square(c.a, 1);
        TestDraw_Clear();
        p->DrawGeometry(1);
        const auto fills = TestDraw_EventsOf(DrawEventKind::PatternFill);
        ASSERT_EQ(fills.size(), 1u);
        double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
        for (const Pt3D& q : fills[0].points) {
            l = std::min(l, q.x), r = std::max(r, q.x);
            t = std::min(t, q.y), b = std::max(b, q.y);
        }
        EXPECT_NEAR(l, c.left, 1);
        EXPECT_NEAR(t, c.top, 1);
        EXPECT_NEAR(r, c.right, 1);
        EXPECT_NEAR(b, c.bottom, 1);
    }
}

TEST(PolyClip, AClippedRingKeepsItsCornersInside) {
    // A triangle with one corner far outside the window: its cut edges meet the margin.
    const std::vector<Pt3D> pixels = {Pt3D(0, 0, 0), Pt3D(1e9, 0, 0), Pt3D(0, 100, 0)};
    std::vector<int32_t> xs, ys;
    PolyClipToWindow(pixels, PolyPixelWindow{0, 0, 100, 100}, &xs, &ys);
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 200);
    // Without a window nothing is cut; fewer than three points give nothing.
    PolyClipToWindow(pixels, PolyPixelWindow{}, &xs, &ys);
    EXPECT_EQ(xs.size(), 3u);
    EXPECT_EQ(xs[1], 1000000000);
    PolyClipToWindow({Pt3D(0, 0, 0), Pt3D(1, 1, 0)}, PolyPixelWindow{}, &xs, &ys);
    EXPECT_TRUE(xs.empty());
}

TEST_F(PolyDrawTest, PicksTakeTheOutlineOrTheVerticesNotTheInside) {
    PolyClass* p = Square(10, 1);
    p->AssignDPts(nullptr, 0, 0);  // as read from a file, never drawn
    struct Case {
        double x, y;
        uint8_t vertices;
        int16_t hit;
    };
    const Case cases[] = {
        {10, 0, 0, 1},   // on the right side
        {0, 0, 0, 0},    // inside, far from the outline
        {10, 10, 1, 1},  // a corner as a vertex
        {0, 10, 1, 1},   // the top side: no vertex there, the outline still counts
        {30, 30, 1, 0},
    };
    for (const Case& c : cases) {
        SelFilter filter{};
        filter.pickVertices = c.vertices;
        filter.pickSegments = 1;
        const double box[4] = {c.x - 0.5, c.y - 0.5, c.x + 0.5, c.y + 0.5};
        SelHit hit;
        EXPECT_EQ(p->HitTest(&filter, box, &hit) != 0, c.hit != 0) << c.x << ", " << c.y;
    }
}

}  // namespace
