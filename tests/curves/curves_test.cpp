// Tests of the line and circle entities' evaluation and nearest point, the plane of a curve
// and the circle through three points.
#include <gtest/gtest.h>

#include <cmath>

#include "curves/circles/circle_class.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "workplane/cp_class.h"

namespace {

void ExpectNear(const Pt3D& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST(Curves, LineEvaluatesAndFindsNearestPoint) {
    const Pt3D pts[3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    LineClass line(pts, 3);
    EXPECT_EQ(line.IsType(0), 9);
    EXPECT_EQ(line.GetCategory(), 1);
    Pt3D p, t;
    // The three points make two segments of equal length, so 0.75 of the whole is 1.5 segments:
    // the middle of the second, at (2, 1, 0). The tangent comes back with unit length, though that
    // segment is 2 long.
    line.Evaluate(2, 0.75, &p, &t);
    ExpectNear(p, 2, 1, 0);
    ExpectNear(t, 0, 1, 0);
    line.ClosestPoint(1, Pt3D(5, 1, 0), &p, nullptr, nullptr);
    ExpectNear(p, 2, 1, 0);
    // Mode 0 stops at the ends of the line, so a pick before the start gives the first point
    // itself.
    line.ClosestPoint(0, Pt3D(-3, -1, 0), &p, nullptr, nullptr);
    ExpectNear(p, 0, 0, 0);
    // Mode 1 measures beyond the start along the first segment's line.
    line.ClosestPoint(1, Pt3D(-3, -1, 0), &p, nullptr, nullptr);
    ExpectNear(p, -3, 0, 0);
}

TEST(Curves, CurvePlaneAndWorkPlaneFallback) {
    // A line with two points has no plane of its own; with no work plane set, its normal falls
    // back to Z and the result is 2 instead of 1.
    gWorkPlane = nullptr;
    CircleClass circle(Pt3D(0, 0, 0), 1.0, Pt3D(1, 0, 0));
    Pt3D n, o;
    EXPECT_EQ(GetCurvePlane(&circle, &n, &o), 1);
    ExpectNear(n, 1, 0, 0);
    const Pt3D two[2] = {{0, 0, 0}, {1, 0, 0}};
    LineClass line(two, 2);
    EXPECT_EQ(GetCurvePlane(&line, &n, nullptr), 2);
    ExpectNear(n, 0, 0, 1);
}

TEST(Curves, CircleThroughThreePoints) {
    Pt3D c;
    double r = 0;
    ASSERT_EQ(CircleThrough3Points(Pt3D(0, 0, 1), Pt3D(3, 1, 0), Pt3D(1, 3, 0), Pt3D(-1, 1, 0), &c, &r), 1);
    ExpectNear(c, 1, 1, 0);
    EXPECT_NEAR(r, 2.0, 1e-12);
    // Collinear points have no circle. The marker value, compared with zero tolerance, shows that
    // a failed call leaves the centre untouched.
    c = Pt3D(9, 9, 9);
    EXPECT_EQ(CircleThrough3Points(Pt3D(0, 0, 1), Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), &c, &r), 0);
    ExpectNear(c, 9, 9, 9, 0);
}

}  // namespace
