// The view records of the older Dorrin 3D file and their small vector and matrix routines.
#include "files/drm/drm_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/numeric_helpers.h"

namespace {

// The parameter decays to a pointer to rows of four doubles, which lets the last view test pass a
// flat array of sixteen through a cast.
void ExpectIdentity(const DrmMat4 m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(m[i][j], i == j ? 1.0 : 0.0, 1e-15) << i << "," << j;
}

TEST(DrmViewTest, ANewViewLooksDownTheZAxis) {
    std::unique_ptr<DrmViewRecord> v(DrmView_New());
    EXPECT_EQ(v->classNumber, 54);
    EXPECT_EQ(v->eye[2], 3.0);
    EXPECT_EQ(v->up[1], 1.0);
    EXPECT_EQ(v->scale, 1.0);
    EXPECT_TRUE(v->flags & kDrmViewCreated);
    ExpectIdentity(v->orientation);
    ExpectIdentity(v->scalePan);
    // Ids go up by one for each new record, so no other view may be made between these two calls.
    std::unique_ptr<DrmViewRecord> w(DrmView_New());
    EXPECT_EQ(w->id, v->id + 1);
}

TEST(DrmViewTest, RoundingFollowsItsModeAndClamps) {
    // Mode 0 takes halves upwards (2.5 gives 3, -2.5 gives -2), mode -1 takes 2.7 down and mode 1
    // takes 2.1 up. Values outside the int32_t range stop at its ends, and NaN gives the lowest
    // value.
    const struct { int32_t mode; double x; int32_t r; } cases[] = {
        {0, 2.5, 3}, {0, -2.5, -2}, {-1, 2.7, 2}, {1, 2.1, 3}, {0, 1e12, 2147483647},
        {0, -1e12, -2147483647 - 1}, {0, NAN, -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrmRoundToInt(c.mode, c.x), c.r) << c.mode << " " << c.x;
}

TEST(DrmViewTest, QuarterTurnsAreExact) {
    // Neither function can give 9, so an output left unwritten fails the checks.
    double c = 9, s = 9;
    SinCosTurns(0.25, &c, &s);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(s, 1.0);
    SinCosTurns(-0.5, &c, &s);
    EXPECT_EQ(c, -1.0);
    EXPECT_EQ(s, 0.0);
}

TEST(DrmViewTest, WindowCornersArePixelsClampedToTheScreenRange) {
    std::unique_ptr<DrmViewRecord> parent(DrmView_New());
    for (int i = 0; i < 2; ++i)
        parent->windowMatrix[i][i] = 1000.0;
    parent->windowMatrix[0][3] = 500.0;
    int32_t pixels[4];
    const double small[4] = {-0.5, 0.25, 0.5, -0.25};
    // x is scaled and shifted, -0.5 * 1000 + 500 = 0, while y also changes sign: 0.25 gives -250.
    DrmView_WindowToPixels(parent.get(), small, pixels);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], -250);
    EXPECT_EQ(pixels[2], 1000);
    EXPECT_EQ(pixels[3], 250);
    const double huge[4] = {-100, 100, 100, -100};
    // Unclamped, the left edge would be -100 * 1000 + 500 = -99500 and the right one 100500.
    DrmView_WindowToPixels(parent.get(), huge, pixels);
    EXPECT_EQ(pixels[0], -16383);
    EXPECT_EQ(pixels[2], 32767);
    EXPECT_EQ(pixels[3], 32767);
}

TEST(DrmViewTest, AnUpdatedViewCentresItsReferencePointInItsWindow) {
    std::unique_ptr<DrmViewRecord> parent(DrmView_New());
    // The order is left, top, right, bottom, so the centre is ((2 + 10) / 2, (6 + 0) / 2) = (6,
    // 3).
    const double window[4] = {2, 6, 10, 0};
    std::unique_ptr<DrmViewRecord> v(DrmView_NewInWindow(7, parent.get(), window));
    EXPECT_EQ(v->parent, parent.get());
    EXPECT_EQ(v->reference[0], 6.0);
    EXPECT_EQ(v->reference[1], 3.0);
    EXPECT_TRUE(v->flags & kDrmViewUpdated);
    // The reference point maps to the window's centre through orientation and scale-pan.
    double p[3], q[3];
    DrmTransformPoint(0x0303, v->reference, v->orientation, p);
    DrmTransformPoint(0x0303, p, v->scalePan, q);
    EXPECT_NEAR(q[0], 6.0, 1e-12);
    EXPECT_NEAR(q[1], 3.0, 1e-12);
    // The transpose undoes the orientation.
    double back[3];
    DrmTransformPoint(0x0303, p, v->orientationT, back);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], v->reference[i], 1e-12);
    // The scale-pan matrix and its inverse undo each other.
    v->scale = 4;
    v->pan[0] = 1;
    v->pan[1] = -2;
    DrmView_SetScalePan(v.get());
    double m[16];
    DrmMatMul(4, &v->scalePan[0][0], &v->scalePanInverse[0][0], m);
    ExpectIdentity(reinterpret_cast<const double(*)[4]>(m));
}

TEST(DrmViewTest, VectorRoutinesAllowTheOutputToBeAnInput) {
    double a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    // Writing a[0] = 0 before a[2] is computed would turn 1 * 1 - 0 * 0 into 0.
    DrmVecCross(a, b, a);
    EXPECT_EQ(a[2], 1.0);
    EXPECT_EQ(a[0], 0.0);
    double z[3] = {0, 0, 0}, out[3] = {5, 5, 5};
    // A zero vector has no direction to scale: the result is zero, not the NaN of a division by
    // its length.
    DrmVecSetLength(3, 2.0, z, out);
    EXPECT_EQ(out[0], 0.0);
    double row[4] = {1, 2, 3, 10};
    const double p[3] = {1, 1, 1};
    EXPECT_EQ(DrmVecDot(3, row, p), 6.0);
    EXPECT_EQ(DrmVecDot(0x0103, row, p), 16.0);   // the row's translation term added
    // Each index is ordered by itself: (3, 2) is swapped, (1, 4) stays.
    double lo[2] = {3, 1}, hi[2] = {2, 4};
    DrmSortPair(2, lo, hi);
    EXPECT_EQ(lo[0], 2.0);
    EXPECT_EQ(hi[0], 3.0);
    EXPECT_EQ(lo[1], 1.0);
}

}  // namespace
