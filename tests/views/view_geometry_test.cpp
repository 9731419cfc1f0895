// Tests of the geometry seen in the current view: bounds in view coordinates, segment meetings
// in the view, point-in-outline tests, view rectangles and the chaining of loose segments.
#include "views/view_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/recording_draw.h"
#include "math/matrix3d.h"
#include "math/plane_geometry.h"
#include "views/view_class.h"

namespace {

void ExpectPt(const Pt3D& p, double x, double y, double z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

void ExpectNear(const Pt3D& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// Each test starts and ends without a current view.
class ViewGeometry : public ::testing::Test {
protected:
    void SetUp() override { gCurrentView = nullptr; }
    void TearDown() override { gCurrentView = nullptr; }
};

TEST_F(ViewGeometry, Bounds) {
    Pt3D min(1, 1, 1), max(2, 2, 2);
    const Pt3D pts[2] = {Pt3D(-1, 5, 0.5), Pt3D(3, 0, 1.5)};
    Pt3DArrayBounds(pts, 0, 1, 0, &min, &max);
    ExpectPt(min, 1, 1, 1);  // no points: not even the reset
    Pt3DArrayBounds(nullptr, 2, 1, 0, &min, &max);
    ExpectPt(max, 2, 2, 2);
    Pt3DArrayBounds(pts, 1, 1, 0, &min, &max);
    ExpectPt(min, -1, 5, 0.5);
    ExpectPt(max, -1, 5, 0.5);
    Pt3DArrayBounds(pts + 1, 1, 0, 0, &min, &max);  // widened, not reset
    ExpectPt(min, -1, 0, 0.5);
    ExpectPt(max, 3, 5, 1.5);

    const DPt3D fpts[2] = {DPt3D(1, 2, 3), DPt3D(-1, 0.5f, 4)};
    DPt3DArrayBounds(fpts, 2, 1, 0, &min, &max);
    ExpectPt(min, -1, 0.5, 3);
    ExpectPt(max, 1, 2, 4);

    // Flag 4: the box of the points in the current view.
    ViewClass view;
    view.viewMatrix.Translate(10, 20, 30);
    gCurrentView = &view;
    Pt3DArrayBounds(pts, 2, 1, BOUNDS_IN_VIEW, &min, &max);
    ExpectPt(min, 9, 20, 30.5);
    ExpectPt(max, 13, 25, 31.5);
    Pt3DArrayBounds(pts, 2, 1, 2, &min, &max);  // model coordinates
    ExpectPt(min, -1, 0, 0.5);
    gCurrentView = nullptr;
    Pt3DArrayBounds(pts, 2, 1, BOUNDS_IN_VIEW, &min, &max);  // no view: model coordinates
    ExpectPt(max, 3, 5, 1.5);
}

TEST_F(ViewGeometry, SegmentIntersectionInTheView) {
    // Skew segments that cross in the view's x-y: the result is the model point.
    const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, -1, 5), Pt3D(1, 1, 5)};
    Pt3D out;
    EXPECT_EQ(Seg3DIntersect(pts, &out, nullptr, 4, 0), 1);  // no view: as seen along z
    ExpectPt(out, 1, 0, 0);
    ViewClass view;
    // Seen along x (view x = model y, view y = model z) the two segments do not cross.
    const Pt3D c0(0, 1, 0), c1(0, 0, 1), c2(1, 0, 0);
    view.viewMatrix = Matrix3D(&c0, &c1, &c2);
    gCurrentView = &view;
    EXPECT_EQ(Seg3DIntersect(pts, &out, nullptr, SEGMENTS_IN_VIEW, 0), 0);
    ExpectPt(out, 0, 0, 0);  // P0 after a failure
    // Seen along -y (view x = model x, view y = model z) they cross where the second segment
    // passes x = 1: the point lies on the first segment in model space.
    const Pt3D d0(1, 0, 0), d1(0, 0, 1), d2(0, -1, 0);
    view.viewMatrix = Matrix3D(&d0, &d1, &d2);
    const Pt3D rising[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 2), Pt3D(1, 3, 0), Pt3D(1, 3, 4)};
    double params[2] = {-1, -1};
    EXPECT_EQ(Seg3DIntersect(rising, &out, params, SEGMENTS_IN_VIEW, 0), 1);
    ExpectNear(out, 1, 0, 1);
    EXPECT_NEAR(params[0], 0.5, 1e-15);
    EXPECT_NEAR(params[1], 0.25, 1e-15);
    // The other modes are those of the coordinate planes, whatever the view.
    const Pt3D yz[4] = {Pt3D(7, 0, 0), Pt3D(7, 2, 0), Pt3D(7, 1, -1), Pt3D(7, 1, 1)};
    EXPECT_EQ(Seg3DIntersect(yz, &out, nullptr, 1, 0), 1);
    ExpectPt(out, 7, 1, 0);
    EXPECT_EQ(Seg3DIntersect(yz, &out, nullptr, 3, 0), 0);
}

TEST_F(ViewGeometry, ChainSegmentsMovesNearestEndReversed) {
    TestDraw_Clear();
    Pt3D pts[6] = {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {6, 0, 0}, {2, 0, 0}, {1, 0.1, 0}};
    ASSERT_EQ(ChainSegments(pts, 6), 1);
    const double expect[6][2] = {{0, 0}, {1, 0}, {1, 0.1}, {2, 0}, {6, 0}, {5, 0}};
    for (int i = 0; i < 6; ++i)
        ExpectNear(pts[i], expect[i][0], expect[i][1], 0, 0);
    // The placed segment is drawn once, as a plain polyline.
    ASSERT_EQ(TestDraw_Events().size(), 1u);
    EXPECT_EQ(TestDraw_Events()[0].kind, zdtest::DrawEventKind::Polyline);
    EXPECT_FALSE(TestDraw_Events()[0].hasPen);
    EXPECT_EQ(TestDraw_Events()[0].mode, 2);
    ASSERT_EQ(TestDraw_Events()[0].points.size(), 2u);
    ExpectNear(TestDraw_Events()[0].points[0], 1, 0.1, 0);
    ExpectNear(TestDraw_Events()[0].points[1], 2, 0, 0);
}

TEST_F(ViewGeometry, ChainSegmentsReversesNeighbourWhoseEndIsNearest) {
    // The next segment itself must turn round: its end touches the current end.
    Pt3D pts[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {9, 0, 0}, {8, 0, 0}};
    ASSERT_EQ(ChainSegments(pts, 6), 1);
    ExpectNear(pts[2], 1, 0, 0, 0);
    ExpectNear(pts[3], 2, 0, 0, 0);
}

TEST_F(ViewGeometry, PointInPolygonCountsSharedVertexOnce) {
    const Pt3D n(0, 0, 1);
    const Pt3D square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(PointInPolygon3D(Pt3D(0.5, 0.5, 0), &n, square, 4), 1);
    EXPECT_EQ(PointInPolygon3D(Pt3D(1.5, 0.5, 0), &n, square, 4), 0);
    const Pt3D diamond[4] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    EXPECT_EQ(PointInPolygon3D(Pt3D(0, 0, 0), &n, diamond, 4), 1);
    EXPECT_EQ(PointInPolygon3D(Pt3D(0, 0, 0), &n, nullptr, 4), 0);
    // A concave comb: the ray from the left tooth crosses the outline three times.
    const Pt3D comb[8] = {{0, 0, 0}, {5, 0, 0}, {5, 2, 0}, {4, 2, 0},
                          {4, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    EXPECT_EQ(PointInPolygon3D(Pt3D(0.5, 1.5, 0), &n, comb, 8), 1);
    EXPECT_EQ(PointInPolygon3D(Pt3D(2.5, 1.5, 0), &n, comb, 8), 0);
    // An outline longer than the shared point buffer.
    std::vector<Pt3D> circle(5000);
    for (size_t i = 0; i < circle.size(); ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / 5000.0;
        circle[i] = Pt3D(std::cos(a), std::sin(a), 0);
    }
    EXPECT_EQ(PointInPolygon3D(Pt3D(0.1, 0.2, 0), &n, circle.data(), 5000), 1);
    EXPECT_NEAR(PolygonSignedArea(circle.data(), &n, 5000), -M_PI, 1e-3);
}

TEST_F(ViewGeometry, ViewRectangleWithoutAndWithView) {
    Pt3D out[5];
    const Pt3D c1(0, 0, 0), c2(2, 3, 1);
    ASSERT_EQ(ViewRectangleFromCorners(&c1, &c2, out), 1);
    ExpectNear(out[0], 0, 0, 0);
    ExpectNear(out[1], 2, 0, 1);
    ExpectNear(out[2], 2, 3, 1);
    ExpectNear(out[3], 0, 3, 1);
    ExpectNear(out[4], 0, 0, 0);
    ViewClass view;
    view.viewMatrix.Translate(10, 0, 0);
    gCurrentView = &view;
    ASSERT_EQ(ViewRectangleFromCorners(&c1, &c2, out), 1);
    ExpectNear(out[0], 10, 0, 0);
    ExpectNear(out[2], 12, 3, 1);
}

} // namespace
