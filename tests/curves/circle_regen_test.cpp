// Tests of circle regeneration: geometry derived from the definition points by subtype, the
// failure paths that keep the previous geometry or report a kernel failure, and the free
// three-point and point-ring helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "base/numeric_helpers.h"
#include "curves/circle_test_support.h"
#include "math/point_geometry.h"

namespace {

using circletest::CircleTest;
using circletest::ExpectNear;
using circletest::MakeCircle;
using circletest::Owned;

double Mod360(double a) { return std::fmod(std::fmod(a, 360.0) + 360.0, 360.0); }

TEST_F(CircleTest, ThreePointArcsTakeNormalAndSweepFromThePointOrder) {
    struct Case {
        Pt3D p0, p1, p2;
        Pt3D normal;
        double sweep;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 180.0},
        {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, -1}, 180.0},
        {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 270.0},  // the longer arc, through P1
    };
    for (uint8_t subtype : {4, 8}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << int(subtype) << " sweep " << k.sweep);
            auto c = MakeCircle(subtype, {k.p0, k.p1, k.p2});
            ExpectNear(c->Normal, k.normal, 1e-12);
            ExpectNear(c->Center, Pt3D(0, 0, 0), 1e-12);
            EXPECT_NEAR(c->Radius, 1.0, 1e-12);
            EXPECT_NEAR(c->Angle, k.sweep, 1e-9);
            EXPECT_NEAR(Mod360(c->EndAngle - c->StartAngle), k.sweep, 1e-6);
        }
    }
}

TEST_F(CircleTest, CentreStartEndArcs) {
    // The end direction at twice the radius is pulled onto the circle first.
    auto pulled = MakeCircle(6, {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}});
    ExpectNear(pulled->Pts[2], Pt3D(0, 1, 0), 1e-12);
    EXPECT_NEAR(pulled->Angle, 90.0, 1e-9);
    EXPECT_NEAR(pulled->StartAngle, 0.0, 1e-9);
    EXPECT_NEAR(pulled->EndAngle, 90.0, 1e-9);

    // The end equal to the start: a full circle from 0 to 360.
    auto full = MakeCircle(6, {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}});
    EXPECT_EQ(full->Angle, 360.0);
    EXPECT_EQ(full->StartAngle, 0.0);
    EXPECT_EQ(full->EndAngle, 360.0);

    // An end at a smaller angle than the start: the end angle goes past 360.
    auto wrapped = MakeCircle(9, {{0, 0, 0}, {0, -1, 0}, {0, 1, 0}});
    EXPECT_NEAR(wrapped->StartAngle, 270.0, 1e-9);
    EXPECT_NEAR(wrapped->Angle, 180.0, 1e-9);
    EXPECT_NEAR(wrapped->EndAngle, 450.0, 1e-9);

    // Centre, start and sweep: the X axis points at the start.
    Owned<CircleClass> sweep(new CircleClass());
    sweep->SetSubType(5);
    const Pt3D pts[2] = {{1, 1, 0}, {1, 3, 0}};
    sweep->AssignPts(pts, 2);
    sweep->SetAngle(45.0);
    ASSERT_EQ(sweep->Changed(), 1);
    ExpectNear(sweep->XAxis, Pt3D(0, 1, 0), 1e-12);
    EXPECT_EQ(sweep->StartAngle, 0.0);
    EXPECT_EQ(sweep->EndAngle, 45.0);
    EXPECT_NEAR(sweep->Radius, 2.0, 1e-12);
}

TEST_F(CircleTest, DegenerateDefinitionsKeepThePreviousGeometry) {
    // Two coincident points of a centre-and-point circle.
    auto two = MakeCircle(2, {{0, 0, 0}, {2, 0, 0}});
    two->Pts[1] = two->Pts[0];
    EXPECT_EQ(two->Changed(), 1);
    EXPECT_NEAR(two->Radius, 2.0, 1e-12);

    // Collinear three-point arc.
    auto arc = MakeCircle(4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    arc->Pts[1] = Pt3D(0, 0, 0);
    arc->Changed();
    EXPECT_NEAR(arc->Radius, 1.0, 1e-12);
    EXPECT_NEAR(arc->Angle, 180.0, 1e-9);
    ExpectNear(arc->Normal, Pt3D(0, 0, 1), 1e-12);

    // A tangent arc whose tangent runs along its chord keeps its centre.
    auto tangent = MakeCircle(10, {{2, 0, 0}, {2, 1, 0}, {0, 2, 0}});
    ASSERT_NEAR(tangent->Radius, 2.0, 1e-9);
    tangent->Pts[1] = Pt3D(1, 1, 0);  // tangent (-1, 1) along the chord to (0, 2)
    tangent->Changed();
    ExpectNear(tangent->Center, Pt3D(0, 0, 0), 1e-9);
}

TEST_F(CircleTest, KernelFailureLeavesRadiusZero) {
    Owned<CircleClass> tiny(new CircleClass());
    tiny->SetSubType(1);
    const Pt3D p(0, 0, 0);
    tiny->AssignPts(&p, 1);
    tiny->Radius = 1e-9;
    EXPECT_EQ(tiny->Changed(), 0);
    EXPECT_EQ(tiny->Radius, 0.0);
    // The next good regeneration restores it.
    tiny->Radius = 1.0;
    EXPECT_EQ(tiny->Changed(), 1);
    EXPECT_EQ(tiny->Radius, 1.0);
}

TEST_F(CircleTest, PointOnArcAndItsFraction) {
    auto arc = MakeCircle(4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    double t = -5.0;
    EXPECT_EQ(arc->IsPointOnArc(Pt3D(0, 1, 0), &t, 1), 1);
    EXPECT_NEAR(t, 0.5, 1e-9);
    EXPECT_EQ(arc->IsPointOnArc(Pt3D(-1, 0, 0), &t, 1), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(arc->IsPointOnArc(Pt3D(0, -1, 0), &t, 1), 0);
    EXPECT_EQ(arc->IsPointOnArc(Pt3D(0, 1.1, 0), &t, 1), 0);  // off the circle
    auto full = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    t = -5.0;
    EXPECT_EQ(full->IsPointOnArc(Pt3D(0, -1, 0), &t, 1), 1);
    EXPECT_EQ(t, -5.0);
}

TEST(CircleGeometry, ThreePointCircleSweepAndRings) {
    Pt3D c, n;
    double r = 0.0;
    const Pt3D ccw[3] = {{3, 1, 0}, {1, 3, 0}, {-1, 1, 0}};
    ASSERT_EQ(CircleFrom3Points(ccw, &c, &r, &n), 1);
    ExpectNear(c, Pt3D(1, 1, 0), 1e-12);
    EXPECT_NEAR(r, 2.0, 1e-12);
    ExpectNear(n, Pt3D(0, 0, 1), 1e-12);
    const Pt3D line[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    EXPECT_EQ(CircleFrom3Points(line, &c, &r, &n), 0);

    EXPECT_NEAR(AngleBetweenDirections(Pt3D(1, 0, 0), Pt3D(-1, 1, 0), Pt3D()), 135.0, 1e-9);
    EXPECT_NEAR(ArcSweepThrough3Points(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, -1, 0), Pt3D()),
                270.0, 1e-9);

    Pt3D ring[5];
    CirclePoints(Pt3D(1, 0, 0), 2.0, Pt3D(0, 0, 1), 5, ring);
    for (const Pt3D& p : ring)
        EXPECT_NEAR(std::hypot(p.x - 1, p.y), 2.0, 1e-9);
    ExpectNear(ring[4], ring[0], 1e-9);
    // A normal along (1, 2, 3) leaves every point at the centre.
    CirclePoints(Pt3D(1, 0, 0), 2.0, Pt3D(1, 2, 3), 5, ring);
    for (const Pt3D& p : ring)
        ExpectNear(p, Pt3D(1, 0, 0), 1e-12);

    Pt3D along[3];
    CircleClass::PointsAlongArc(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 3, 90.0, Pt3D(0, 0, 1), along);
    ExpectNear(along[1], Pt3D(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-12);
    ExpectNear(along[2], Pt3D(0, 1, 0), 1e-12);
}

} // namespace
