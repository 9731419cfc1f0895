// Tests of the plane, polygon and point-set routines: box corners, point-set normals, point
// array clean-up, tangent points, triangle tests and signed areas.
#include "math/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/memory.h"

namespace {

void ExpectNear(const Pt3D& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

class PlaneGeometry : public ::testing::Test {
protected:
    // The allocation failure setting outlives a single call, and
    // RemoveDuplicatesComparesWithLastKeptAtTheBoundary leaves it at 0. Resetting it before and
    // after each test keeps that from reaching the next one.
    void SetUp() override { MemSetFailAfter(-1); }
    void TearDown() override { MemSetFailAfter(-1); }
};

TEST_F(PlaneGeometry, BoxCornersInFixedOrderAndBack) {
    Pt3D c[8];
    const Pt3D c0(0, 0, 0), c1(1, 2, 3);
    ASSERT_EQ(Pt3DBoxCorners(&c0, &c1, c), 1);
    // The first four corners go round the face at the first point's y, the last four round the
    // face at the second point's y in the same order, so corner i + 4 is corner i moved along y.
    const double expect[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 3}, {0, 0, 3},
                                 {0, 2, 0}, {1, 2, 0}, {1, 2, 3}, {0, 2, 3}};
    for (int i = 0; i < 8; ++i)
        ExpectNear(c[i], expect[i][0], expect[i][1], expect[i][2], 0);
    Pt3D mn, mx;
    ASSERT_EQ(BoxCornersBounds(c, &mn, &mx), 1);
    ExpectNear(mn, 0, 0, 0, 0);
    ExpectNear(mx, 1, 2, 3, 0);
    EXPECT_EQ(Pt3DBoxCorners(&c0, &c1, nullptr), 0);
    EXPECT_EQ(BoxCornersBounds(c, nullptr, &mx), 0);
}

// The normal is the cross product of the first two edges that turn: (1,0,0) x (0,1,0) gives +z,
// and the reversed points give -z. A repeated first point is passed over. Collinear points or
// fewer than three distinct ones have no normal and return 0.
TEST_F(PlaneGeometry, PointsPlaneNormalFollowsFirstTurn) {
    struct Case {
        std::vector<Pt3D> pts;
        int16_t result;
        double z;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, 1.0},
        {{{1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, 1, -1.0},
        {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, 1.0},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, 0},
        {{{0, 0, 0}, {1, 0, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        Pt3D n;
        EXPECT_EQ(PointsPlaneNormal(c.pts.data(), static_cast<int32_t>(c.pts.size()), &n), c.result);
        if (c.result)
            ExpectNear(n, 0, 0, c.z);
    }
    Pt3D n;
    EXPECT_EQ(PointsPlaneNormal(nullptr, 3, &n), 0);
}

// The points are 5e-7 apart, so comparing neighbours would drop all but the first. Measured from
// the last kept point, 5e-7 is dropped, 1e-6 is just far enough and is kept, and 1.5e-6 is again
// only 5e-7 away and is dropped.
TEST_F(PlaneGeometry, RemoveDuplicatesComparesWithLastKeptAtTheBoundary) {
    Pt3D pts[4] = {{0, 0, 0}, {5e-7, 0, 0}, {1e-6, 0, 0}, {1.5e-6, 0, 0}};
    int32_t kept = -1;
    ASSERT_EQ(Pt3DArray_RemoveDuplicates(pts, 4, &kept), 1);
    ASSERT_EQ(kept, 2);
    ExpectNear(pts[0], 0, 0, 0, 0);
    ExpectNear(pts[1], 1e-6, 0, 0, 0);

    // kept starts at 7 so that the final check for 0 proves it was written. An empty array returns
    // 0, and so does a call with two points once the allocation failure is set.
    kept = 7;
    EXPECT_EQ(Pt3DArray_RemoveDuplicates(pts, 0, &kept), 0);
    MemSetFailAfter(0);
    EXPECT_EQ(Pt3DArray_RemoveDuplicates(pts, 2, &kept), 0);
    EXPECT_EQ(kept, 0);
}

// The array is compacted in place: (1,0,0) lies on the line between its neighbours and goes, so
// the corner (2,0,0) moves down to index 1.
TEST_F(PlaneGeometry, SimplifyKeepsCornerAndEnds) {
    Pt3D pts[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    int32_t count = 0;
    ASSERT_EQ(Pt3DArray_Simplify(1e-5, pts, 4, &count), 1);
    ASSERT_EQ(count, 3);
    ExpectNear(pts[0], 0, 0, 0, 0);
    ExpectNear(pts[1], 2, 0, 0, 0);
    ExpectNear(pts[2], 2, 1, 0, 0);
}

TEST_F(PlaneGeometry, CircleTangentPoints) {
    const Pt3D n(0, 0, 1), c(0, 0, 0);
    Pt3D out[2];
    // With radius 1 and distance 2, the chord through the tangent points lies 1/2 from the centre,
    // and half its length is sqrt(1 - 1/4) = sqrt(3)/2. For a +z normal the point on the +y side
    // comes first.
    ASSERT_EQ(CircleTangentPoints(&n, &c, 1.0, Pt3D(2, 0, 0), out), 1);
    ExpectNear(out[0], 0.5, std::sqrt(3.0) / 2, 0);
    ExpectNear(out[1], 0.5, -std::sqrt(3.0) / 2, 0);
    // A point inside the circle has no tangent, and a zero radius is refused even for a point
    // outside.
    EXPECT_EQ(CircleTangentPoints(&n, &c, 1.0, Pt3D(0.5, 0, 0), out), 0);
    EXPECT_EQ(CircleTangentPoints(&n, &c, 0.0, Pt3D(0.001, 0, 0), out), 0);
    // A circle in a plane of its own, away from the origin.
    const Pt3D nx(1, 0, 0), cx(5, 0, 0);
    ASSERT_EQ(CircleTangentPoints(&nx, &cx, 1.0, Pt3D(5, 2, 0), out), 1);
    // Both points must lie in the plane x = 5, on the circle, and at r * r / d = 1/2 towards the
    // outer point. Their order is left open here.
    for (const Pt3D& t : out) {
        EXPECT_NEAR(t.x, 5.0, 1e-9);
        EXPECT_NEAR(std::hypot(t.y, t.z), 1.0, 1e-9);
        EXPECT_NEAR(t.y, 0.5, 1e-9);
    }
}

// The tests answer 2 on an edge, 1 inside and 0 outside, so a caller that checks for non-zero
// counts the edges as inside.
TEST_F(PlaneGeometry, PointInTriangleEdgesCentroidAndDegenerate) {
    const Pt3D tri[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    const Pt3D mids[3] = {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    for (const Pt3D& m : mids) {
        EXPECT_EQ(PointInTriangle3D(&m, tri), 2);
        EXPECT_EQ(PointInTriangleXY(&m, tri), 2);
    }
    const Pt3D centroid(4.0 / 3, 4.0 / 3, 0);
    EXPECT_EQ(PointInTriangle3D(&centroid, tri), 1);
    EXPECT_EQ(PointInTriangleXY(&centroid, tri), 1);
    const Pt3D outside(3, 3, 0), beyond(5, 0, 0);
    EXPECT_EQ(PointInTriangle3D(&outside, tri), 0);
    EXPECT_EQ(PointInTriangleXY(&outside, tri), 0);
    EXPECT_EQ(PointInTriangle3D(&beyond, tri), 0);
    // The height of 1e-9 is too small to count as a triangle, so even its own corner (1,0,0) gets
    // 0 and not the edge result 2.
    const Pt3D flat[3] = {{0, 0, 0}, {1, 0, 0}, {2, 1e-9, 0}};
    const Pt3D on(1, 0, 0);
    EXPECT_EQ(PointInTriangle3D(&on, flat), 0);
    EXPECT_EQ(PointInTriangleXY(&on, flat), 0);
    EXPECT_GT(TriangleSignedArea2D(tri), -9);
    // Clockwise corners seen from +z give a positive value, the same sign rule as in
    // PolygonSignedArea.
    const Pt3D cw[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    EXPECT_GT(TriangleSignedArea2D(cw), 0.0);
    EXPECT_DOUBLE_EQ(TriangleArea(tri), 8.0);
}

// Outlines that run counter-clockwise when seen against the normal have negative area, clockwise
// ones positive.
TEST_F(PlaneGeometry, PolygonSignedAreaOrientation) {
    const Pt3D n(0, 0, 1);
    const Pt3D ccw[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    EXPECT_DOUBLE_EQ(PolygonSignedArea(ccw, &n, 4), -1.0);
    // Repeating the first point at the end adds no area, so open and closed outlines give the same
    // result.
    EXPECT_DOUBLE_EQ(PolygonSignedArea(ccw, &n, 5), -1.0);
    const Pt3D cw[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    EXPECT_DOUBLE_EQ(PolygonSignedArea(cw, &n, 4), 1.0);
    // Seen from below, the same outline runs counter-clockwise.
    const Pt3D down(0, 0, -1);
    EXPECT_NEAR(PolygonSignedArea(cw, &down, 4), -1.0, 1e-12);
    EXPECT_NEAR(PolygonSignedArea(ccw, &down, 4), 1.0, 1e-12);
    // Without a normal the points give their own, so the sign follows the first turn.
    EXPECT_NEAR(PolygonSignedArea(ccw, nullptr, 4), -1.0, 1e-12);
    const Pt3D line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Collinear points yield no normal of their own, and the area is then exactly 0.
    EXPECT_EQ(PolygonSignedArea(line, nullptr, 3), 0.0);
}

TEST_F(PlaneGeometry, DPt3DNearPt3D) {
    const DPt3D a{1.0f, 2.0f, 3.0f};
    // The offsets of 5e-5 and 1e-3 lie on either side of the tolerance.
    const Pt3D near(1.00005, 2, 3), far(1.001, 2, 3);
    EXPECT_EQ(DPt3DNearPt3D(&a, &near), 1);
    EXPECT_EQ(DPt3DNearPt3D(&a, &far), 0);
}

}  // namespace
