// Tests of the view's projection of model points and its perspective switch.
#include "views/view_class.h"

#include <gtest/gtest.h>

#include <utility>

#include "views/view_env.h"

namespace {

TEST(ViewClass, ParallelProjectionIsTheViewTransform) {
    ViewClass view;
    EXPECT_EQ(view.IsPerspective(), 0);
    view.viewMatrix.Translate(1, 2, 3);
    Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(600, 500, -100)};
    EXPECT_EQ(view.ProjectPoints(2, pts, 0), 2);
    EXPECT_EQ(pts[0].x, 1.0);
    EXPECT_EQ(pts[1].z, -97.0);
    EXPECT_EQ(view.ProjectPoints(0, pts, 0), 0);
    EXPECT_EQ(view.ProjectPoints(3, nullptr, 0), 3);
}

TEST(ViewClass, PerspectiveMovesPointsInFrontOfTheEye) {
    ViewClass view;  // window 0..1000: centre (500, 500)
    view.perspDistance = 100;
    EXPECT_EQ(view.IsPerspective(), 1);
    Pt3D pts[4] = {Pt3D(600, 500, -100), Pt3D(600, 700, 0), Pt3D(600, 600, 99.9995),
                   Pt3D(600, 600, 150)};
    view.ProjectPoints(4, pts, 0);
    EXPECT_EQ(pts[0].x, 550.0);  // farther: towards the centre
    EXPECT_EQ(pts[0].y, 500.0);
    EXPECT_EQ(pts[0].z, -100.0);
    EXPECT_EQ(pts[1].x, 600.0);  // depth 0 keeps x and y
    EXPECT_EQ(pts[1].y, 700.0);
    EXPECT_EQ(pts[2].x, 600.0);  // within 0.001 of the eye plane: left alone
    EXPECT_EQ(pts[3].y, 600.0);  // behind the eye: left alone

    view.SetPerspective(0);
    EXPECT_EQ(view.perspDistance, -100.0);
    EXPECT_EQ(view.GetPerspectiveDistance(), 100.0);
    view.SetPerspective(1);
    EXPECT_EQ(view.perspDistance, 100.0);
}

TEST(ViewClass, SubTypeTest) {
    ViewClass view;
    view.SetSubType(2);
    EXPECT_EQ(view.IsSubType(255), 2);
    EXPECT_EQ(view.IsSubType(2), 2);
    EXPECT_EQ(view.IsSubType(3), 0);
}


// A window sized to a taller shape and back (a model window restored while another document
// opens maximised, then maximised again) shows what it showed: each refit centres the region
// last asked and widens it to the window's shape, never the region widened for the shape
// before. A window set meanwhile (a zoom) is what the next refit starts from.
TEST(ViewClass, AWindowSizedBackAndForthShowsWhatItShowed) {
    struct Size : ViewEnvironment {
        int16_t w = 1600, h = 900;
        void CurrentWindowSize(int16_t* width, int16_t* height) const override {
            *width = w;
            *height = h;
        }
    } size;
    ViewEnvironment* before = View_InstallEnv(&size);
    ViewClass view;
    view.SetPixelRect(0, 0, 1600, 900);
    view.FitWindowToBox(-10, -5, -1, 10, 5, 1, 0);
    const Pt3D min = view.viewMin, max = view.viewMax;
    for (const auto& [w, h] : {std::pair<int16_t, int16_t>{800, 900}, {1600, 900}, {900, 1600},
                               {1600, 900}, {640, 480}, {1600, 900}}) {
        size.w = w;
        size.h = h;
        view.RefitToWindow();
        // Centred on the region, which the window holds whole.
        EXPECT_NEAR((view.viewMin.x + view.viewMax.x) / 2, 0.0, 1e-9) << w << " x " << h;
        EXPECT_LE(view.viewMin.x, -10 + 1e-9);
        EXPECT_LE(view.viewMin.y, -5 + 1e-9);
    }
    EXPECT_NEAR(view.viewMin.x, min.x, 1e-9);
    EXPECT_NEAR(view.viewMin.y, min.y, 1e-9);
    EXPECT_NEAR(view.viewMax.x, max.x, 1e-9);
    EXPECT_NEAR(view.viewMax.y, max.y, 1e-9);
    // A zoom in the small window is the region the next refits start from.
    size.w = 800;
    size.h = 900;
    view.RefitToWindow();
    view.SetViewWindow(-2, -2, -1, 2, 2, 1);
    const Pt3D zoomedMin = view.viewMin;
    size.w = 1600;
    view.RefitToWindow();
    size.w = 800;
    view.RefitToWindow();
    EXPECT_NEAR(view.viewMin.x, zoomedMin.x, 1e-9);
    EXPECT_NEAR(view.viewMin.y, zoomedMin.y, 1e-9);
    View_InstallEnv(before);
}

}  // namespace
