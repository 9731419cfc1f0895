// Tests of the view's projection of model points and its perspective switch.
#include "views/view_class.h"

#include <gtest/gtest.h>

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

} // namespace
