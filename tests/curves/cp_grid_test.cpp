// The work plane's grid (major and minor lines, too fine to see, dots), its glyph and the snap
// to the grid, seen through the draw target's polylines.
#include "workplane/cp_class.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/recording_draw.h"
#include "curves/line_class.h"
#include "prefs/color_prefs_group.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"

inline bool operator==(const RGB8& a, const RGB8& b) { return a.Equals(b) != 0; }
inline std::ostream& operator<<(std::ostream& o, const RGB8& c) {
    return o << int(c.red) << ',' << int(c.green) << ',' << int(c.blue);
}

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        PREFS_CreateStore();
        CPClass::ResetShared();
        plane_ = std::make_unique<CPClass>(CPClass::kGlobalPlane);
        gWorkPlane = plane_.get();
        TopView(-5, 5);
        TestDraw_Clear();
    }
    void TearDown() override {
        gCurrentView = gMainView = nullptr;
        gWorkPlane = nullptr;
        CPClass::SetDimOffPlane(false);
        PREFS_DestroyStore();
        TestDraw_Clear();
    }
    // A top view showing lo..hi in x and y over 200 x 200 pixels.
    void TopView(double lo, double hi) {
        ASSERT_EQ(view_.SetViewMatrix(Matrix3D()), 1);
        view_.SetPixelRect(0, 0, 200, 200);
        view_.SetViewWindow(lo, lo, -1000, hi, hi, 1000);
        gCurrentView = gMainView = &view_;
    }
    qenGridPrefsGroup& Grid() { return *PREFS_GetGridGroup(); }
    // The polylines drawn: lines parallel to Y (constant x) and to X (constant y).
    void CountLines(int* alongY, int* alongX) {
        *alongY = *alongX = 0;
        for (const DrawEvent& e : TestDraw_EventsOf(DrawEventKind::Polyline)) {
            if (e.points.size() != 2)
                continue;
            if (std::fabs(e.points[0].x - e.points[1].x) < 1e-9)
                ++*alongY;
            else if (std::fabs(e.points[0].y - e.points[1].y) < 1e-9)
                ++*alongX;
        }
    }

    std::unique_ptr<CPClass> plane_;
    ViewClass view_;
};

TEST_F(GridTest, MajorAndMinorLinesOverSizeCellsEachSide) {
    TopView(-2, 2);  // 50 pixels to the unit: minor steps of 12.5 pixels are shown
    Grid().SetGridSpacing(1, 1);
    Grid().SetSnapSpacing(0.25, 0.25);
    Grid().SetSize(3, 2);
    Grid().SetGridColor(RGB8(192, 192, 192));
    plane_->DrawGrid();
    std::vector<double> xs;
    for (const DrawEvent& e : TestDraw_EventsOf(DrawEventKind::Polyline))
        if (e.points.size() == 2 && std::fabs(e.points[0].x - e.points[1].x) < 1e-9)
            xs.push_back(e.points[0].x);
    // 7 major lines parallel to Y at -3..3 and 3 minor lines between neighbours, none after
    // the last: 7 + 6 x 3.
    ASSERT_EQ(xs.size(), 25u);
    int major = 0;
    for (double x : xs)
        major += std::fabs(x - std::round(x)) < 1e-9 ? 1 : 0;
    EXPECT_EQ(major, 7);
    EXPECT_NEAR(xs.front(), -3, 1e-9);
    EXPECT_NEAR(xs.back(), 3, 1e-9);
    for (const DrawEvent& e : TestDraw_EventsOf(DrawEventKind::Polyline))
        if (e.points.size() == 2 && std::fabs(e.points[0].x - e.points[1].x) < 1e-9) {
            EXPECT_NEAR(e.points[0].y, -2, 1e-9);
            EXPECT_NEAR(e.points[1].y, 2, 1e-9);
        }
    int alongY = 0, alongX = 0;
    CountLines(&alongY, &alongX);
    EXPECT_EQ(alongX, 5 + 4 * 3);
    // The grid's box is widened for the window's extents.
    EXPECT_NEAR(Grid().GetExtentMin().x, -3, 1e-9);
    EXPECT_NEAR(Grid().GetExtentMax().y, 2, 1e-9);
    // Minor lines are drawn in the grid colour a quarter over the background.
    bool minorColour = false;
    for (const DrawEvent& e : TestDraw_EventsOf(DrawEventKind::Color))
        minorColour = minorColour || e.color == RGB8(239, 239, 239);
    EXPECT_TRUE(minorColour);
}

TEST_F(GridTest, TooFineGridsAndSubdivisionsAreLeftOut) {
    Grid().SetSize(2, 2);
    struct Case {
        double viewHalf, grid, snap;
        int expected;  // lines parallel to Y
    };
    // 200 pixels over the view: 2 x half units.
    const Case cases[] = {{5, 1, 0.25, 5 + 4 * 3},   // 20 px major, 5 px minor: no minor
                          {2, 1, 0.25, 5 + 4 * 3},   // 50 px, 12.5 px: minor drawn
                          {20, 1, 0.25, 0},          // 5 px major: nothing
                          {5, 1, 0.5, 5 + 4 * 1}};   // 20 px, 10 px
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewHalf);
        TestDraw_Clear();
        TopView(-c.viewHalf, c.viewHalf);
        Grid().SetGridSpacing(c.grid, c.grid);
        Grid().SetSnapSpacing(c.snap, c.snap);
        plane_->DrawGrid();
        int alongY = 0, alongX = 0;
        CountLines(&alongY, &alongX);
        const int minorSkipped = c.viewHalf == 5 && c.snap == 0.25 ? 4 * 3 : 0;
        EXPECT_EQ(alongY, c.expected - minorSkipped);
    }
}

TEST_F(GridTest, TheGlyphDrawsTheGridWhenShownEvenWithThePlaneHidden) {
    Grid().SetSize(1, 1);
    Grid().SetGridShown(true);
    plane_->SetShown(0);
    plane_->DrawGlyph(1);
    int alongY = 0, alongX = 0;
    CountLines(&alongY, &alongX);
    EXPECT_EQ(alongY, 3);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::VectorArrow).empty());

    // The plane shown, grid hidden: the 13-point outline and the normal arrow, 0.0125 of the
    // view width a unit.
    TestDraw_Clear();
    Grid().SetGridShown(false);
    plane_->SetShown(1);
    plane_->DrawGlyph(1);
    const auto polylines = TestDraw_EventsOf(DrawEventKind::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    ASSERT_EQ(polylines[0].points.size(), 13u);
    EXPECT_NEAR(polylines[0].points[3].x, 8 * 0.125, 1e-9);  // the X arrow's tip
    const auto arrows = TestDraw_EventsOf(DrawEventKind::VectorArrow);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(arrows[0].length, 5 * 0.125, 1e-9);
    EXPECT_NEAR(arrows[0].points[1].z, 1.0, 1e-9);
}

TEST_F(GridTest, DotsModeKeepsTheMajorLinesAndDotsTheSubdivision) {
    TopView(-2, 2);
    Grid().SetSize(1, 1);
    Grid().SetDisplayAsDots(true);
    plane_->DrawGrid();
    int alongY = 0, alongX = 0;
    CountLines(&alongY, &alongX);
    EXPECT_EQ(alongY, 3);
    EXPECT_EQ(alongX, 3);
    EXPECT_FALSE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
}

TEST_F(GridTest, SnapsToTheNearestStepAndHalfWayAwayFromTheOrigin) {
    double x = 2.6, y = 0.1, z = 5;
    Grid().SetSnapSpacing(0.25, 0.25);
    plane_->SnapToGrid(&x, &y, &z);
    EXPECT_NEAR(x, 2.5, 1e-12);
    EXPECT_NEAR(y, 0.0, 1e-12);
    EXPECT_NEAR(z, 0.0, 1e-12);
    struct Case {
        double in, out;
    };
    for (const Case& c : {Case{0.125, 0.25}, Case{-0.125, -0.25}, Case{0.375, 0.5},
                          Case{-0.1, 0.0}}) {
        double px = c.in, py = 0, pz = 0;
        plane_->SnapToGridSpacing(0.25, 0.25, &px, &py, &pz);
        EXPECT_NEAR(px, c.out, 1e-12) << c.in;
    }
    // Far from the origin the step count does not wrap round to the other side.
    TopView(-100000, 100000);
    double fx = 40000.3, fy = -40000.6, fz = 0;
    plane_->SnapToGridSpacing(1, 1, &fx, &fy, &fz);
    EXPECT_NEAR(fx, 40000, 1e-6);
    EXPECT_NEAR(fy, -40001, 1e-6);
    // The grid point under a pixel.
    TopView(-5, 5);
    Pt3D g;
    ASSERT_EQ(plane_->GridPointAtPixel(131, 69, &g, 0, 0), 1);  // (1.55, 1.55) with spacing 1
    EXPECT_NEAR(std::fabs(g.x), 2, 1e-9);
    EXPECT_NEAR(g.y, 2, 1e-9);
}

TEST_F(GridTest, CurvesOffThePlaneAreDimmedOnlyWhileTheOptionIsOn) {
    gPrefsStore->ColorGroup()->SetBackground(RGB8(255, 255, 255));
    LineClass above(Pt3D(0, 0, 1), Pt3D(1, 0, 1));
    LineClass on(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    RGB8 c(0, 100, 200);
    plane_->AdjustColorByPlane(&above, &c);
    EXPECT_EQ(c, RGB8(0, 100, 200));
    CPClass::SetDimOffPlane(true);
    plane_->AdjustColorByPlane(&on, &c);
    EXPECT_EQ(c, RGB8(0, 100, 200));
    plane_->AdjustColorByPlane(&above, &c);
    EXPECT_EQ(c, RGB8(204, 224, 244));
    EXPECT_EQ(plane_->ReturnZero(10, 10), 0);
}

}  // namespace
