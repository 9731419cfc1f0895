// Tests of the view's pixel mapping, its view window, zoom, fit, scroll and history.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "curves/line_class.h"
#include "document/doc_extents.h"
#include "prefs/prefs_store.h"
#include "views/saved_view_record.h"
#include "views/view_class.h"
#include "views/view_test_support.h"

namespace zdtest {
namespace {

class ViewWindow : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        gCurrentView = gMainView = &view;
    }
    // The view on a pixel rectangle showing a window.
    void Show(int16_t w, int16_t h, double x0, double y0, double x1, double y1) {
        view.SetPixelRect(0, 0, w, h);
        view.SetViewWindow(x0, y0, 0, x1, y1, 0);
    }
    void ExpectWindow(double x0, double y0, double x1, double y1, double tol = 1e-9) {
        EXPECT_NEAR(view.viewMin.x, x0, tol);
        EXPECT_NEAR(view.viewMin.y, y0, tol);
        EXPECT_NEAR(view.viewMax.x, x1, tol);
        EXPECT_NEAR(view.viewMax.y, y1, tol);
    }
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        UpdateAllExtents(1);
        return line;
    }
    ViewClass view;
};

TEST_F(ViewWindow, SetViewWindowFitsTheBoxCentredWithOneScale) {
    struct Case {
        int16_t w, h;
        double x0, y0, x1, y1;  // as given
        double scale, wx0, wy0, wx1, wy1;
    };
    const Case cases[] = {
        {200, 100, 0, 0, 10, 5, 20, 0, 0, 10, 5},
        {100, 100, 0, 0, 10, 5, 10, 0, -2.5, 10, 7.5},
        {100, 100, 10, 5, 0, 0, 10, 0, -2.5, 10, 7.5},  // reversed corners
        {100, 200, 0, 0, 10, 5, 10, 0, -7.5, 10, 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        view.SetPixelRect(0, 0, c.w, c.h);
        view.SetViewWindow(c.x0, c.y0, -1, c.x1, c.y1, 3);
        EXPECT_EQ(view.xScale, c.scale);
        EXPECT_EQ(view.yScale, c.scale);
        ExpectWindow(c.wx0, c.wy0, c.wx1, c.wy1);
        EXPECT_EQ(view.windowMinZ, -1);
        EXPECT_EQ(view.windowMaxZ, 3);
    }
}

TEST_F(ViewWindow, TooSmallABoxOrARectangleChangesNothing) {
    Show(100, 100, 0, 0, 10, 10);
    const uint8_t index = view.historyIndex;
    view.SetViewWindow(1, 1, 0, 1.00005, 1.00009, 0);
    ExpectWindow(0, 0, 10, 10);
    EXPECT_EQ(view.historyIndex, index);
    view.SetPixelRect(0, 0, 1, 100);
    view.SetViewWindow(0, 0, 0, 20, 20, 0);
    ExpectWindow(0, 0, 10, 10);
    EXPECT_EQ(view.xScale, 10);
    EXPECT_EQ(view.historyIndex, index);
}

TEST_F(ViewWindow, PixelsAndTheirLimits) {
    Show(200, 100, 0, 0, 10, 5);
    double x = 1, y = 1, z = 1;
    view.PixelToView(view.sMinX, view.sMaxY, &x, &y, &z);
    EXPECT_EQ(x, view.viewMin.x);
    EXPECT_EQ(y, view.viewMin.y);
    EXPECT_EQ(z, 0);

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, y;
        int16_t sx, sy;           // WorldToScreen
        int16_t drawX, drawY;     // ViewToPixel on the screen
        int16_t paperX, paperY;   // ViewToPixel off-screen
    };
    const Case cases[] = {
        {1e9, -1e9, 32735, 32735, 16000, 16000, 32700, 32700},
        {-1e9, 1e9, -32736, -32736, -16000, -16000, -32700, -32700},
        // Through the view transform an infinity meets a zero (not a number: pixel 0); in the
        // view plane it is clamped.
        {inf, -inf, 0, 0, 16000, 16000, 32700, 32700},
        {nan, 2.5, 0, 0, 0, 49, 0, 49},
        {2.5, 1.25, 50, 74, 50, 74, 50, 74},  // 100 - (25 + 0.5), truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        int16_t px = 1, py = 1;
        view.WorldToScreen(c.x, c.y, 0, &px, &py);
        EXPECT_EQ(px, c.sx);
        EXPECT_EQ(py, c.sy);
        env.offScreen = false;
        view.ViewToPixel(c.x, c.y, 0, &px, &py);
        EXPECT_EQ(px, c.drawX);
        EXPECT_EQ(py, c.drawY);
        env.offScreen = true;
        view.ViewToPixel(c.x, c.y, 0, &px, &py);
        EXPECT_EQ(px, c.paperX);
        EXPECT_EQ(py, c.paperY);
        view.ViewToPixel(c.x, c.y, 0, nullptr, nullptr);  // either output may be left out
    }
}

TEST_F(ViewWindow, PerspectiveKeepsDepthZeroAndUnprojectInvertsProject) {
    ASSERT_EQ(view.SetCamera(Pt3D(40, -30, 50), Pt3D(1, 2, 3), Pt3D(0, 0, 1)), 1);
    Show(300, 200, -20, -10, 40, 30);
    view.SetPerspectiveDistance(80);
    // A point at view depth 0 keeps its pixel.
    Pt3D onPlane;
    view.ViewToWorld(7, 9, 0, &onPlane);
    double flatX = 0, flatY = 0, deepX = 0, deepY = 0;
    view.WorldToPixelF(&onPlane, &flatX, &flatY);
    view.SetPerspective(1);
    view.WorldToPixelF(&onPlane, &deepX, &deepY);
    EXPECT_NEAR(deepX, flatX, 1e-9);
    EXPECT_NEAR(deepY, flatY, 1e-9);
    // A point 0.0005 in front of the eye plane is left as transformed.
    Pt3D nearEye;
    view.ViewToWorld(7, 9, 80 - 0.0005, &nearEye);
    Pt3D p = nearEye;
    view.ProjectPoints(1, &p, 0);
    EXPECT_NEAR(p.x, 7, 1e-9);
    EXPECT_NEAR(p.y, 9, 1e-9);

    const Pt3D points[] = {Pt3D(0, 0, 0), Pt3D(10, -4, 6), Pt3D(-25, 13, -40), Pt3D(3, 3, 3)};
    for (const Pt3D& m : points) {
        Pt3D v = m;
        view.ProjectPoints(1, &v, 0);
        const Pt3D back = view.UnprojectPoint(v);
        EXPECT_NEAR(back.x, m.x, 1e-9);
        EXPECT_NEAR(back.y, m.y, 1e-9);
        EXPECT_NEAR(back.z, m.z, 1e-9);
    }
}

TEST_F(ViewWindow, FitWithMarginsAndGlyphSize) {
    view.SetPixelRect(0, 0, 100, 100);
    view.FitWindowToBox(0, 0, 0, 10, 10, 0, 1);
    ExpectWindow(-2, -2, 12.4, 12.4, 1e-12);
    Show(100, 40, 0, 0, 100, 40);
    EXPECT_DOUBLE_EQ(View_GetGlyphSize(), 8);
    gCurrentView = nullptr;
    EXPECT_EQ(View_GetGlyphSize(), 0);
}

TEST_F(ViewWindow, ZoomByFactorAndTypedFactor) {
    Show(100, 100, 0, 0, 10, 10);
    view.SetZoom(3, 2);
    ExpectWindow(2.5, 2.5, 7.5, 7.5);
    ASSERT_EQ(env.commands.size(), 1u);
    EXPECT_EQ(env.commands[0], 1);

    // A typed factor of -3 is taken as 1 and remembered as 1; 2 is proposed the first time.
    env.typed = -3;
    view.SetZoom(1, 0);
    ExpectWindow(2.5, 2.5, 7.5, 7.5);
    EXPECT_EQ(View_RememberedZoomFactor(), 1);
    ASSERT_EQ(env.proposed.size(), 1u);
    EXPECT_EQ(env.proposed[0], 2);
    // Cancelled: nothing changes.
    env.answer = false;
    view.SetZoom(1, 0);
    ExpectWindow(2.5, 2.5, 7.5, 7.5);
    // Scale 1 at 100 pixels per inch shows one inch per 100 pixels.
    env.dpi = 100;
    view.SetZoom(5, 1);
    ExpectWindow(4.5, 4.5, 5.5, 5.5);
    EXPECT_DOUBLE_EQ(view.GetScreenScalePercent(), 100);
}

TEST_F(ViewWindow, ZoomAtAPixelKeepsTheModelPointUnderIt) {
    ASSERT_EQ(view.SetStandardOrientation(7, 0), 1);
    Show(300, 200, -30, -20, 30, 20);
    for (double factor : {1.25, 0.75}) {
        Pt3D m;
        view.PixelToModel(40, 150, &m.x, &m.y, &m.z);
        view.ZoomAtPoint(40, 150, factor);
        double px = 0, py = 0;
        view.WorldToPixelF(&m, &px, &py);
        EXPECT_NEAR(px, 40, 1);
        EXPECT_NEAR(py, 150, 1);
    }
    EXPECT_NEAR(view.viewMax.x - view.viewMin.x, 60 / 1.25 / 0.75, 1e-9);
}

TEST_F(ViewWindow, FitOfEmptyAndDegenerateDocuments) {
    Show(100, 100, 0, 0, 10, 10);
    view.ZoomExtents(0, 0);
    ExpectWindow(0, 0, 10, 10);
    // With redraw the page-scale window: full size (72 pixels to the inch) around the origin.
    view.ZoomExtents(0, 1);
    ExpectWindow(-50.0 / 72, -50.0 / 72, 50.0 / 72, 50.0 / 72);
    EXPECT_EQ(env.commands.back(), 0);

    Show(100, 100, 0, 0, 10, 10);
    AddLine(Pt3D(3, 4, 0), Pt3D(3, 4, 0));  // a single point
    view.ZoomExtents(0, 0);
    ExpectWindow(0, 0, 10, 10);
    DocEntities()->Clear(true);
    AddLine(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    view.ZoomExtents(0, 0);
    EXPECT_NEAR(view.viewMin.x, -0.25, 1e-9);
    EXPECT_NEAR(view.viewMax.x, 5.25, 1e-9);
}

TEST_F(ViewWindow, APerspectiveViewIsFittedTwice) {
    ASSERT_EQ(view.SetStandardOrientation(3, 0), 1);
    Show(100, 100, 0, 0, 10, 10);
    AddLine(Pt3D(0, 0, 0), Pt3D(20, 20, 0));
    view.SetPerspective(1);
    const uint8_t before = view.historyIndex;
    view.ZoomExtents(0, 0);
    EXPECT_EQ(view.IsPerspective(), 1);
    EXPECT_EQ(view.historyIndex, (before + 2) % 8);
    ExpectWindow(-1, -1, 21, 21);
}

TEST_F(ViewWindow, BackStepsThroughTheHistory) {
    Show(100, 100, 0, 0, 10, 10);
    view.SetZoom(3, 2);
    view.SetZoom(3, 2);
    ExpectWindow(3.75, 3.75, 6.25, 6.25);
    view.RestorePreviousView(0);
    ExpectWindow(2.5, 2.5, 7.5, 7.5);
    view.RestorePreviousView(1);
    ExpectWindow(0, 0, 10, 10);
    EXPECT_EQ(env.commands.back(), 0);
}

TEST_F(ViewWindow, HistoryIndexWalksTheRing) {
    struct Case {
        uint8_t start;
        uint8_t afterPush;
        uint8_t afterBack;  // a Back right after the push
    };
    const Case cases[] = {{0, 1, 0}, {6, 7, 6}, {7, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.start));
        Show(100, 100, 0, 0, 10, 10);
        view.historyIndex = c.start;
        view.SetZoom(3, 2);
        EXPECT_EQ(view.historyIndex, c.afterPush);
        view.RestorePreviousView(0);
        EXPECT_EQ(view.historyIndex, c.afterBack);
        ExpectWindow(0, 0, 10, 10);
        // The slot the index points at now holds the zoomed window, all six values.
        EXPECT_EQ(view.oldViewMin[0][c.afterBack], 2.5);
        EXPECT_EQ(view.oldViewMax[1][c.afterBack], 7.5);
    }
    // A rejected entry applies nothing, yet the index moves back by two.
    Show(100, 100, 0, 0, 10, 10);
    view.historyIndex = 3;
    for (int a = 0; a < 2; ++a)
        view.oldViewMin[a][2] = view.oldViewMax[a][2] = 1;
    view.RestorePreviousView(0);
    ExpectWindow(0, 0, 10, 10);
    EXPECT_EQ(view.historyIndex, 1);
    EXPECT_EQ(view.oldViewMax[0][1], 10);
}

TEST_F(ViewWindow, ScrollStepsThumbTrackingAndAbsolutePositions) {
    AddLine(Pt3D(0, 0, 0), Pt3D(100, 50, 0));
    Show(100, 100, 20, 15, 40, 35);
    env.commands.clear();
    EXPECT_DOUBLE_EQ(view.Scroll(1, 1050), 0.5);  // the thumb being dragged
    ExpectWindow(20, 15, 40, 35);
    EXPECT_TRUE(env.commands.empty());

    // The scroll-bar positions of this window: horizontal 100 - 100 x 0.75, vertical 100 x 0.5;
    // the thumb positions made from them reproduce the window.
    view.Scroll(0, 0.25);
    ExpectWindow(20, 15, 40, 35);
    view.Scroll(1, 0.5);
    ExpectWindow(20, 15, 40, 35);
    EXPECT_EQ(env.commands.size(), 2u);

    struct Case {
        int16_t vertical;
        double step;
        double dx, dy;
    };
    const Case cases[] = {{1, 200, 0, 2}, {1, -202, 0, -0.4}, {0, 200, -2, 0}, {0, -202, 0.4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Show(100, 100, 20, 15, 40, 35);
        view.Scroll(c.vertical, c.step);
        ExpectWindow(20 + c.dx, 15 + c.dy, 40 + c.dx, 35 + c.dy);
    }
}

TEST_F(ViewWindow, ZoomByRectanglePageScaleAndFieldAngle) {
    Show(100, 100, 0, 0, 10, 10);
    view.ZoomRect(3, 60, 70, 10, 20);  // corners in any order
    ExpectWindow(1, 3, 6, 8);
    Show(100, 100, 0, 0, 10, 10);
    view.ZoomRect(5, 10, 20, 60, 70);  // out: each side moves by its distance to the window's
    ExpectWindow(-1, -3, 14, 12);
    view.ZoomRect(2, 0, 0, 0, 0);  // no rectangle dragged: nothing changes
    ExpectWindow(-1, -3, 14, 12);

    ASSERT_EQ(view.SetStandardOrientation(3, 0), 1);
    view.SetPageScale(0.5);  // 1 / 0.5 / 72 model units per pixel round the origin
    ExpectWindow(-50.0 / 36, -50.0 / 36, 50.0 / 36, 50.0 / 36);
    Show(100, 100, 0, 0, 10, 10);
    view.SetFieldAngle(2 * std::atan(10.0 / 500));  // the eye 500 from the reference point
    ExpectWindow(-5, -5, 15, 15);
}

TEST_F(ViewWindow, RefitKeepsTheRegionCentredInTheNewSize) {
    Show(100, 100, 0, 0, 10, 10);
    auto saved = std::make_unique<ViewClass>();
    saved->SetPixelRect(0, 0, 100, 100);
    saved->SetViewWindow(-5, -5, 0, 5, 5, 0);
    ViewClass* other = saved.get();
    gSavedViews.push_back(std::move(saved));
    env.windowWidth = 300;
    env.windowHeight = 150;
    View_RefitSavedViews();
    EXPECT_EQ(other->sMaxX, 300);
    EXPECT_EQ(other->sMaxY, 150);
    EXPECT_NEAR(other->viewMin.x, -10, 1e-9);
    EXPECT_NEAR(other->viewMax.x, 10, 1e-9);
    EXPECT_NEAR(other->viewMin.y, -5, 1e-9);
    EXPECT_NEAR(other->viewMax.y, 5, 1e-9);
}

}  // namespace
}  // namespace zdtest
