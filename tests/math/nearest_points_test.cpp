// Tests of the nearest point of a polyline in model space with its parameter and direction.
#include "math/nearest_points.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks each coordinate separately against an absolute tolerance.
void ExpectNear(const Pt3D& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// Narrows the coordinates to float; the small whole numbers used here survive that exactly.
std::vector<DPt3D> D(std::initializer_list<Pt3D> pts) {
    std::vector<DPt3D> out;
    for (const Pt3D& p : pts)
        out.emplace_back(float(p.x), float(p.y), float(p.z));
    return out;
}

TEST(NearestPoints, PolylineParamBeforeBeyondAndAtVertex) {
    const std::vector<DPt3D> pl = D({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    Pt3D out, dir;
    double t = 0;
    // The foot at x = -1 lies before the first vertex, so the end segment is extended rather than
    // clamped and t goes negative.
    ASSERT_EQ(NearestPointOnPolylineParam(pl.data(), 3, Pt3D(-1, 0.5, 0), &out, &dir, &t), 1);
    EXPECT_LT(t, 0.0);
    ExpectNear(out, -1, 0, 0);
    ExpectNear(dir, 1, 0, 0);
    ASSERT_EQ(NearestPointOnPolylineParam(pl.data(), 3, Pt3D(3, 0.5, 0), &out, &dir, &t), 1);
    EXPECT_GT(t, 1.0);
    ExpectNear(out, 3, 0, 0);
    // The middle vertex is halfway along the polyline, so t is 1/2.
    ASSERT_EQ(NearestPointOnPolylineParam(pl.data(), 3, Pt3D(1, 0.5, 0), &out, &dir, &t), 1);
    EXPECT_DOUBLE_EQ(t, 0.5);
    ExpectNear(out, 1, 0, 0);
    // A single point has no segment to project on, so the result is 0.
    EXPECT_EQ(NearestPointOnPolylineParam(pl.data(), 1, Pt3D(), &out, &dir, &t), 0);
}

}  // namespace
