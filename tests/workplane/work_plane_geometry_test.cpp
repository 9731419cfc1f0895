// Tests of the directions and circles in the current work plane: angles as the view shows them
// and points on circles about a centre, in the world plane and in turned planes.
#include "workplane/work_plane_geometry.h"

#include <gtest/gtest.h>

#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

void ExpectNear(const Pt3D& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// Each test starts and ends without a current view or work plane.
class ViewGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        gCurrentView = nullptr;
        gWorkPlane = nullptr;
    }
    void TearDown() override {
        gCurrentView = nullptr;
        gWorkPlane = nullptr;
    }
};

TEST_F(ViewGeometry, WorkPlaneAngles) {
    const Pt3D a(1, 1, 0), b(1, 3, 0);
    // World plane by default: the turn about +Z from the direction onto the X axis.
    EXPECT_NEAR(DirectionAngleInWorkPlane(&a, &b), 270.0, 1e-12);
    const Pt3D c(2, 1, -1);
    const double tilted = DirectionAngleInWorkPlane(&a, &c);
    ViewClass top;
    top.SetSubType(1);
    gCurrentView = &top;
    EXPECT_NEAR(DirectionAngleInWorkPlane(&a, &c), -tilted, 1e-12);  // negative z: negated
    EXPECT_NEAR(DirectionAngleInWorkPlane(&a, &b), 270.0, 1e-12);
    ViewClass named;
    named.SetSubType(20);
    gCurrentView = &named;
    EXPECT_NEAR(DirectionAngleInWorkPlane(&a, &c), tilted, 1e-12);

    // A work plane whose X axis is world Y.
    CPClass plane(Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    gWorkPlane = &plane;
    EXPECT_NEAR(DirectionAngleInWorkPlane(&a, &b), 0.0, 1e-12);
}

TEST_F(ViewGeometry, PointOnWorkPlaneCircle) {
    const Pt3D c(1, 1, 0);
    Pt3D p(1, 4, 0);
    PointOnWorkPlaneCircle(&c, &p, 0, 90);  // radius 0: the present distance, 3
    ExpectNear(p, 1, 4, 0);
    PointOnWorkPlaneCircle(&c, &p, 2, 0);
    ExpectNear(p, 3, 1, 0);
    PointOnWorkPlaneCircle(&c, &p, 2, 180);
    ExpectNear(p, -1, 1, 0);

    CPClass side(Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    gWorkPlane = &side;
    PointOnWorkPlaneCircle(&c, &p, 1, 90);
    ExpectNear(p, 1, 1, 1);
}

TEST_F(ViewGeometry, AxisFromPointsHasTheLengthAlongTheDirectionOrTheWorkPlanesX) {
    struct Case {
        const char* name;
        Pt3D from, to;
        double length;
        Pt3D want;
    };
    const Case cases[] = {
        {"along the points", Pt3D(1, 1, 1), Pt3D(1, 4, 5), 10, Pt3D(0, 6, 8)},
        {"a negative length points back", Pt3D(0, 0, 0), Pt3D(2, 0, 0), -3, Pt3D(-3, 0, 0)},
        {"coinciding points, no work plane", Pt3D(2, 2, 2), Pt3D(2, 2, 2), 4, Pt3D(4, 0, 0)},
    };
    for (const Case& c : cases) {
        const Pt3D got = XformAxisFromPoints(c.from, c.to, c.length);
        EXPECT_NEAR(got.x, c.want.x, 1e-12) << c.name;
        EXPECT_NEAR(got.y, c.want.y, 1e-12) << c.name;
        EXPECT_NEAR(got.z, c.want.z, 1e-12) << c.name;
    }
    // A work plane standing on the YZ plane: its X axis is the world's Y.
    CPClass plane(Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    gWorkPlane = &plane;
    ExpectNear(XformAxisFromPoints(Pt3D(5, 5, 5), Pt3D(5, 5, 5), 2), 0, 2, 0);
}

}  // namespace
