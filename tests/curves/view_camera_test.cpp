// Tests of the view's camera (standard orientations, any camera, the lookup of a standard
// view) and of the clipping distances and opening angles of perspective drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "curves/line_class.h"
#include "document/doc_extents.h"
#include "prefs/prefs_store.h"
#include "views/view_camera.h"
#include "views/view_class.h"
#include "views/view_test_support.h"

namespace zdtest {
namespace {

class ViewCamera : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        gCurrentView = gMainView = &view;
    }
    Pt3D ToView(const Pt3D& p) const { return Matrix3D::TransformPoint(&view.viewMatrix, &p); }
    ViewClass view;
};

void ExpectPt(const Pt3D& p, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST_F(ViewCamera, StandardViewsAndTheirLookup) {
    ASSERT_EQ(view.SetStandardOrientation(2, 0), 1);
    ExpectPt(ToView(Pt3D(1, 0, 0)), 1, 0, 0);  // model X to screen right
    ExpectPt(ToView(Pt3D(0, 0, 1)), 0, 1, 0);  // Z up
    ExpectPt(ToView(Pt3D(0, -1, 0)), 0, 0, 1);  // towards the eye
    ExpectPt(view.eyePt, 0, -500, 0);
    for (int16_t n : {3, 6}) {
        ASSERT_EQ(view.SetStandardOrientation(n, 0), 1);
        ExpectPt(view.upPt, 0, 1, 0);
    }
    // Numbers 1-6 are found again from the view's own camera; the inverse is exact.
    for (int16_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(view.SetStandardOrientation(n, 0), 1);
        int16_t number = 0;
        int32_t text = 0;
        EXPECT_EQ(View_ClassifyOrientation(view.eyePt, view.refPt, view.upPt, &number, &text), 1);
        EXPECT_EQ(number, n);
        int32_t expected = 0;
        ASSERT_EQ(View_GetStandardViewName(&expected, n), 1);
        EXPECT_EQ(text, expected);
        const Matrix3D product = Matrix3DMultiply(&view.viewMatrix, &view.viewInverse);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(product.m[r][c], r == c ? 1.0 : 0.0);
    }
    // The corner and general views share their presets with 31 and 39 (world up given).
    const struct {
        int16_t n, found;
    } shared[] = {{7, 31}, {8, 39}, {33, 33}, {36, 36}};
    for (const auto& c : shared) {
        ASSERT_EQ(view.SetStandardOrientation(c.n, 0), 1);
        int16_t number = 0;
        View_ClassifyOrientation(view.eyePt, view.refPt, Pt3D(0, 0, 1), &number, nullptr);
        EXPECT_EQ(number, c.found) << c.n;
    }
    int16_t number = 0;
    int32_t text = 0;
    View_ClassifyOrientation(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), &number, &text);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(text, 565);
    View_ClassifyOrientation(Pt3D(3, 1, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), &number, &text);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(text, 745);
    EXPECT_EQ(View_GetStandardViewName(&text, 38), 0);
    EXPECT_EQ(text, 745);  // left untouched
}

TEST_F(ViewCamera, AnUnknownNumberLeavesTheView) {
    ASSERT_EQ(view.SetStandardOrientation(5, 1), 1);
    const Matrix3D before = view.viewMatrix;
    EXPECT_EQ(view.SetStandardOrientation(38, 0), 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(view.viewMatrix.m[r][c], before.m[r][c]);
    ExpectPt(view.eyePt, 500, 0, 0);  // 5 with the alternate axes
}

TEST_F(ViewCamera, AnyCameraAndItsDegenerateCases) {
    ASSERT_EQ(view.SetCamera(Pt3D(5, 5, 15), Pt3D(5, 5, 5), Pt3D(0, 1, 0)), 1);
    ExpectPt(ToView(Pt3D(5, 5, 5)), 0, 0, 0);  // the reference point is the view origin
    ExpectPt(ToView(Pt3D(6, 5, 5)), 1, 0, 0);
    ExpectPt(view.viewNorm, 0, 0, -1);
    const struct {
        const char* what;
        Pt3D eye, ref, up, expectedUp;
    } ups[] = {
        {"up 6 degrees off the direction", Pt3D(0, -10, 0), Pt3D(0, 0, 0), Pt3D(0, 0.99, 0.1),
         Pt3D(1, 0, 0)},
        {"looking along +X", Pt3D(-10, 0, 0), Pt3D(0, 0, 0), Pt3D(0.99, 0.1, 0), Pt3D(0, 1, 0)},
        {"an up 10 degrees off stays", Pt3D(0, -10, 0), Pt3D(0, 0, 0),
         Pt3D(0, std::cos(0.1745), std::sin(0.1745)), Pt3D(0, 0, 1)},
    };
    for (const auto& c : ups) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(view.SetCamera(c.eye, c.ref, c.up), 1);
        ExpectPt(view.upPt, c.expectedUp.x, c.expectedUp.y, c.expectedUp.z, 1e-12);
    }

    ASSERT_EQ(view.SetStandardOrientation(1, 0), 1);
    const Pt3D eye = view.eyePt;
    const struct {
        const char* what;
        Pt3D eye, ref, up;
    } bad[] = {
        {"eye at the reference", Pt3D(1, 2, 3), Pt3D(1, 2, 3), Pt3D(0, 0, 1)},
        {"zero up", Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 0, 0)},
        {"up opposite the direction", Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 0, 1)},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(view.SetCamera(c.eye, c.ref, c.up), 0);
        ExpectPt(view.eyePt, eye.x, eye.y, eye.z);
        ExpectPt(ToView(Pt3D(0, 1, 0)), 1, 0, 0);  // still view 1
    }
}

TEST_F(ViewCamera, RotationAboutTheViewAxisTurnsTheCamera) {
    ASSERT_EQ(view.SetStandardOrientation(2, 0), 1);
    view.RotateAboutViewAxis(2, Pt3D(0, 0, 0), 90);
    int16_t number = 0;
    View_ClassifyOrientation(view.eyePt, view.refPt, view.upPt, &number, nullptr);
    EXPECT_TRUE(number == 1 || number == 4) << number;
    EXPECT_NEAR(std::fabs(view.eyePt.x), 500, 1e-3);
    ASSERT_FALSE(env.commands.empty());
    EXPECT_EQ(env.commands.back(), 0);  // redrawn
}

// ---- perspective clipping ----------------------------------------------------------------------

class ViewClipping : public ViewCamera {
protected:
    void TopView(double eyeHeight) {
        ASSERT_EQ(view.SetCamera(Pt3D(0, 0, eyeHeight), Pt3D(0, 0, 0), Pt3D(0, 1, 0)), 1);
        view.SetPixelRect(0, 0, 100, 100);
        view.SetViewWindow(-1, -1, 0, 9, 9, 0);
    }
    void AddFlatModel() {
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(5, 5, 0)));
        UpdateAllExtents(1);
    }
    double nearDist = 0, farDist = 0;
    Pt3D eye, ref;
};

TEST_F(ViewClipping, EmptyDocumentGivesPositiveDistances) {
    TopView(500);
    for (int16_t p : {0, 1}) {
        view.SetPerspective(p);
        view.GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, p);
        EXPECT_GT(nearDist, 0) << p;
        EXPECT_GT(farDist, nearDist) << p;
    }
}

TEST_F(ViewClipping, FlatModelMarginsWithAndWithoutEyeClipping) {
    AddFlatModel();
    gPrefsStore->GeneralGroup()->SetAxisShown(false);  // the model alone
    TopView(500);
    const struct {
        int16_t eyeClip;
        double nearDist, farDist;
    } cases[] = {{0, 497.5, 502.5}, {1, 499, 502.5}, {-1, 499, 502.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eyeClip);
        env.eyeClip = c.eyeClip;
        view.GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, 0);
        EXPECT_NEAR(nearDist, c.nearDist, 1e-9);
        EXPECT_NEAR(farDist, c.farDist, 1e-9);
    }
    // In perspective the eye sits at the perspective distance.
    env.eyeClip = 0;
    view.SetPerspectiveDistance(200);
    view.SetPerspective(1);
    view.GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, 1);
    ExpectPt(eye, 0, 0, 200);
    EXPECT_NEAR(nearDist, 197.5, 1e-9);
    EXPECT_NEAR(farDist, 202.5, 1e-9);
    // Without an application context: the camera as it is.
    env.context = false;
    view.GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, 0);
    ExpectPt(eye, 0, 0, 500);
    EXPECT_EQ(nearDist, 0.001);
    EXPECT_EQ(farDist, 500);
}

TEST_F(ViewClipping, AParallelEyeInsideTheBoxIsPulledBack) {
    TopView(5);  // inside the empty document's box -10..10
    view.GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, 0);
    // Depths -10..10, margins 5: zmax 15, so the eye goes to 1.05 x 15.
    ExpectPt(eye, 0, 0, 15.75);
    EXPECT_EQ(nearDist, 0.01);
    EXPECT_NEAR(farDist, 30.75, 1e-9);
}

TEST_F(ViewClipping, TheAxisCountsOnlyWhenTheOriginIsInTheWindow) {
    AddFlatModel();
    gPrefsStore->GeneralGroup()->SetAxisShown(true);
    TopView(500);  // the origin is at pixel (10, 90)
    view.GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, 0);
    // Glyph 2: depths 0..2, so d = 2 and the margins 0.5.
    EXPECT_NEAR(nearDist, 497.5, 1e-9);
    EXPECT_NEAR(farDist, 500.5, 1e-9);
    view.SetViewWindow(100, 100, 0, 110, 110, 0);  // the origin far off the window
    view.GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, 0);
    EXPECT_NEAR(farDist, 502.5, 1e-9);  // flat again: d = 10
}

TEST_F(ViewClipping, FieldOfViewIsTheVerticalAngle) {
    TopView(500);
    view.SetPixelRect(0, 0, 200, 100);
    view.SetViewWindow(-10, -5, 0, 10, 5, 0);
    const double v = 2 * std::atan(5.0 / 500);
    EXPECT_DOUBLE_EQ(view.GetFieldOfView(0), v);
    EXPECT_DOUBLE_EQ(view.GetFieldOfView(1), v);  // the smaller one too
    view.SetPerspectiveDistance(50);
    view.SetPerspective(1);
    EXPECT_DOUBLE_EQ(view.GetFieldOfView(0), 2 * std::atan(5.0 / 50));
}

}  // namespace
}  // namespace zdtest
