// Tests of the current view's drawing mapping and of the document's access to the current view
// (the ActiveView the views install).
#include "views/view_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "views/current_view_access.h"
#include "views/view_class.h"

namespace {

// Makes a view current for the scope.
struct CurrentView {
    explicit CurrentView(ViewClass* view) : before(gCurrentView) { gCurrentView = view; }
    ~CurrentView() { gCurrentView = before; }
    ViewClass* before;
};

TEST(ViewMapping, WithoutACurrentViewPointsMapUnchangedAndViewUnitsArePixels) {
    CurrentView none(nullptr);
    Pt3D pts[2] = {Pt3D(1.5, -2, 3), Pt3D(600, 700, -8)};
    ViewDraw_ProjectPoints(2, pts);
    EXPECT_EQ(pts[0].x, 1.5);
    EXPECT_EQ(pts[1].z, -8.0);
    ViewDraw_ProjectPoints(3, nullptr);  // nothing to map: no crash

    struct Case {
        double x, y;
        int16_t px, py;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {{10.9, -3.2, 10, -3},        {16000.5, -16000.5, 16000, -16000},
                          {1e300, -1e300, 16000, -16000}, {nan, 7, 0, 7}};
    for (const Case& c : cases) {
        int16_t px = -1, py = -1;
        ViewDraw_ViewToPixel(c.x, c.y, &px, &py);
        EXPECT_EQ(px, c.px) << c.x;
        EXPECT_EQ(py, c.py) << c.y;
    }
    ViewDraw_ViewToPixel(1, 2, nullptr, nullptr);  // either output may be left out
}

TEST(ViewMapping, BoxOfTheEightCorners) {
    const Pt3D lo(3, -1, 2), hi(-4, 5, 0);  // corners given in any order
    Pt3D vmin, vmax;
    ViewDrawBox3D(&lo, &hi, &vmin, &vmax);
    EXPECT_EQ(vmin.x, -4.0);
    EXPECT_EQ(vmin.y, -1.0);
    EXPECT_EQ(vmin.z, 0.0);
    EXPECT_EQ(vmax.x, 3.0);
    EXPECT_EQ(vmax.y, 5.0);
    EXPECT_EQ(vmax.z, 2.0);
    ViewDrawBox3D(nullptr, &hi, &vmin, &vmax);  // a missing argument changes nothing
    EXPECT_EQ(vmax.y, 5.0);
}

TEST(ViewMapping, SizesAsPixelsAtNinetySixToTheInch) {
    CurrentView none(nullptr);
    EXPECT_EQ(DimTextPixelSize(1.0), 0);  // no view: no pixels
    ViewClass view;
    CurrentView current(&view);
    struct Case {
        double size;
        int16_t pixels;
    };
    const Case cases[] = {{0.25, 24}, {-0.25, 24}, {1.0, 96}, {0.001, 1}, {0.0, 1},
                          {4.1, 394}, {5.0, 400},  {1e9, 400},
                          {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const Case& c : cases)
        EXPECT_EQ(DimTextPixelSize(c.size), c.pixels) << c.size;
}

TEST(CurrentViewAccess, WithoutACurrentViewThereIsNoView) {
    CurrentView none(nullptr);
    CurrentViewAccess& view = Views_CurrentViewAccess();
    EXPECT_FALSE(view.Exists());
    Pt3D p(1, 2, 3);
    view.ProjectPoints(1, &p);
    EXPECT_EQ(p.x, 1.0);
    Pt3D lo(9, 9, 9), hi(9, 9, 9);
    view.ViewWindow(&lo, &hi);
    EXPECT_EQ(lo.x, 0.0);
    EXPECT_EQ(hi.z, 0.0);
    EXPECT_EQ(view.StandardView(), 0);
    view.SetStandardView(4);  // nowhere to keep it
    EXPECT_EQ(view.StandardView(), 0);
}

TEST(CurrentViewAccess, AnswersForTheCurrentView) {
    ViewClass v;
    v.viewMatrix.Translate(1, 2, 3);
    v.viewMin = Pt3D(-5, -6, -7);
    v.viewMax = Pt3D(5, 6, 7);
    v.SetSubType(3);
    CurrentView current(&v);
    CurrentViewAccess& view = Views_CurrentViewAccess();
    EXPECT_TRUE(view.Exists());
    // The view's own projection (here its translation) ...
    Pt3D p(10, 10, 10);
    view.ProjectPoints(1, &p);
    EXPECT_EQ(p.x, 11.0);
    EXPECT_EQ(p.z, 13.0);
    // ... and drawing goes through the same projection.
    Pt3D d(10, 10, 10);
    view.DrawProjectPoints(1, &d);
    EXPECT_EQ(d.x, 11.0);
    Pt3D lo, hi;
    view.ViewWindow(&lo, &hi);
    EXPECT_EQ(lo.y, -6.0);
    EXPECT_EQ(hi.z, 7.0);
    EXPECT_EQ(view.StandardView(), 3);
    view.SetStandardView(20);
    EXPECT_EQ(v.IsSubType(255), 20);
    Pt3D bmin, bmax;
    view.DrawBox3D(Pt3D(2, 0, 0), Pt3D(0, 1, 1), &bmin, &bmax);
    EXPECT_EQ(bmin.x, 1.0);
    EXPECT_EQ(bmax.x, 3.0);
    // View-plane points map to the view's pixels: the window -5..5 on 100 x 120 pixels.
    v.SetPixelRect(0, 0, 100, 120);
    v.SetViewWindow(-5, -6, 0, 5, 6, 0);
    int16_t px = 0, py = 0;
    view.ViewToPixel(20000, 1.2, &px, &py);
    EXPECT_EQ(px, 16000);
    EXPECT_EQ(py, 47);  // 120 - (72 + 0.5), truncated
    EXPECT_EQ(view.TextPixelSize(0.5), 48);
}

} // namespace
