// Tests of circle and arc construction: tangent arc centres, centre-start arcs, three-point
// circles, fillets between lines, circle-circle and circle-segment intersections, circles that
// match curves and the axis snap.
#include <gtest/gtest.h>

#include <cmath>

#include "curves/circles/circle_construct.h"
#include "curves/circle_test_support.h"
#include "curves/line_class.h"

namespace {

using circletest::CircleTest;
using circletest::ExpectNear;
using circletest::MakeCircle;
using circletest::Owned;

// The centre lies where the perpendicular to the tangent at the first point meets the
// perpendicular bisector of the chord. In the second row the tangent (0,1,0) at (2,0,0) puts the
// centre on the X axis, and equal distance to (0,2,0) leaves only the origin.
TEST(CircleConstruct, TangentArcCentre) {
    struct Case {
        Pt3D a, b, t;
        int16_t result;
        Pt3D centre;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, 1, {1, 0, 0}},
        {{2, 0, 0}, {0, 2, 0}, {0, 1, 0}, 1, {0, 0, 0}},
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 0, {9, 9, 9}},   // tangent along the chord
        {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, 0, {9, 9, 9}},   // no tangent
        {{1, 1, 1}, {1, 1, 1}, {0, 1, 0}, 0, {9, 9, 9}},   // no chord
    };
    for (const Case& k : cases) {
        // The marker value 9,9,9 is also the expected centre of the rows with result 0, so those
        // rows check that a failed call leaves the output as it was.
        Pt3D c(9, 9, 9);
        EXPECT_EQ(TangentArcCenter(k.a, k.b, k.t, &c), k.result);
        ExpectNear(c, k.centre, 1e-12);
    }
}

// Snapping replaces a nearly axial direction by the exact signed axis, so the comparison has no
// tolerance. The row at 45 degrees must come back unchanged: its length is slightly under 1, and
// even normalising it would fail the test.
TEST(CircleConstruct, SnapDirectionToAxis) {
    struct Case {
        Pt3D in, out;
    };
    const Case cases[] = {
        {{0.000001, 0, 0.9999999}, {0, 0, 1}},
        {{0.7071, 0.7071, 0}, {0.7071, 0.7071, 0}},
        {{0, -0.999999, 0.001}, {0, -1, 0}},
        {{-0.9999999, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& k : cases)
        ExpectNear(SnapDirectionToAxis(k.in), k.out, 0);
}

TEST_F(CircleTest, CentreStartArcsAndThreePointCircles) {
    const Pt3D cs[2] = {{0, 0, 0}, {2, 0, 0}};
    // A sweep too small to store keeps the new circle's 360.
    Owned<CircleClass> tiny(MakeArcCenterStart(cs, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.00005, 3));
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->Angle, 360.0);
    // The last argument reaches the header even when the sweep is refused.
    EXPECT_EQ(tiny->Header.displayQuality, 3);
    // The normal is the part of n perpendicular to the X direction.
    Owned<CircleClass> tilted(MakeArcCenterStart(cs, Pt3D(1, 0, 1), Pt3D(1, 0, 0), 90.0, 2));
    ASSERT_NE(tilted, nullptr);
    // Taking the X part out of (1,0,1) leaves (0,0,1). About that normal, 90 degrees on from the
    // start (2,0,0) is (0,2,0), which the next check expects.
    ExpectNear(tilted->Normal, Pt3D(0, 0, 1), 1e-12);
    ExpectNear(tilted->GetEndPoint(), Pt3D(0, 2, 0), 1e-9);
    // Here the normal is parallel to the X direction, so nothing perpendicular remains to define a
    // plane and no circle is made.
    EXPECT_EQ(MakeArcCenterStart(cs, Pt3D(1, 0, 0), Pt3D(1, 0, 0), 90.0, 2), nullptr);

    // All three points lie on the unit circle, in the order start, middle, end, so the arc through
    // them sweeps 180 degrees. Method 1 makes the full circle from them and method 2 the arc.
    const Pt3D three[3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    Owned<CircleClass> full(MakeCircleByMethod(three, 1, nullptr, nullptr));
    ASSERT_NE(full, nullptr);
    // Asked with 255, IsSubType answers with the type number itself, not with yes or no.
    EXPECT_EQ(full->IsSubType(255), 3);
    EXPECT_EQ(full->Angle, 360.0);
    Owned<CircleClass> arc(MakeCircleByMethod(three, 2, nullptr, nullptr));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->IsSubType(255), 8);
    EXPECT_NEAR(arc->Angle, 180.0, 1e-9);

    // Collinear points make nothing and leave a given circle alone.
    const Pt3D line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // The circle passed in still belongs to its Owned holder. The checks after the call show that
    // neither its sweep nor its middle point was touched by the failed attempt.
    EXPECT_EQ(MakeCircleByMethod(line, 2, arc.get(), nullptr), nullptr);
    EXPECT_NEAR(arc->Angle, 180.0, 1e-9);
    ExpectNear(arc->Pts[1], Pt3D(0, 1, 0), 0);

    Owned<CircleClass> centred(MakeCircleCenterPoint(cs));
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->IsSubType(255), 2);
    EXPECT_NEAR(centred->Radius, 2.0, 1e-12);
}

// The result and the count are separate answers. Circles in parallel planes give result 1 with no
// points, and planes that cross give -1, so a caller has to read the count before using the
// points.
TEST_F(CircleTest, CircleCircleIntersections) {
    auto unit = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    struct Case {
        const char* name;
        Pt3D centre;
        double radius;
        Pt3D normal;
        int16_t result, count;
    };
    // The unit circle at the origin is the first operand. Centres 2 apart touch at (1,0,0);
    // centres 1 apart cross at x = 0.5, y = ±0.866. The inside row reaches only 0.2 + 0.5 = 0.7
    // from the origin and so never meets the rim.
    const Case cases[] = {
        {"touching", {2, 0, 0}, 1.0, {0, 0, 1}, 1, 1},
        {"crossing", {1, 0, 0}, 1.0, {0, 0, 1}, 1, 2},
        {"concentric", {0, 0, 0}, 2.0, {0, 0, 1}, 0, 0},
        {"apart", {5, 0, 0}, 1.0, {0, 0, 1}, 0, 0},
        {"inside", {0.2, 0, 0}, 0.5, {0, 0, 1}, 0, 0},
        {"parallel planes", {1, 0, 3}, 1.0, {0, 0, -1}, 1, 0},
        {"crossed planes", {1, 0, 0}, 1.0, {1, 0, 0}, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CircleClass other(k.centre, k.radius, k.normal);
        Pt3D out[2];
        // Starting at -1 shows that a count of 0 was really written by the call.
        int16_t n = -1;
        EXPECT_EQ(IntersectCircleCircle(unit.get(), &other, &n, out), k.result);
        EXPECT_EQ(n, k.count);
        for (int16_t i = 0; i < n; ++i) {
            // A point must satisfy both circles: distance 1 from the origin here, and the other
            // circle's own radius from its centre in the next check.
            EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1.0, 1e-9);
            EXPECT_NEAR(Pt3DDistance(&out[i], &k.centre), k.radius, 1e-9);
        }
    }
    // Only points on both arcs count.
    auto upper = MakeCircle(4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    CircleClass shifted(Pt3D(1, 0, 0), 1.0, Pt3D(0, 0, 1));
    Pt3D out[2];
    int16_t n = 0;
    EXPECT_EQ(IntersectCircleCircle(upper.get(), &shifted, &n, out), 1);
    ASSERT_EQ(n, 1);
    // The full circles would meet at (0.5, ±0.866); the lower point is not on the upper half arc
    // and is dropped.
    EXPECT_GT(out[0].y, 0.0);
}

TEST_F(CircleTest, CircleSegmentIntersections) {
    auto upper = MakeCircle(4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    struct Case {
        const char* name;
        Pt3D s0, s1;
        // A nonzero lineFlag extends the segment to an endless line. The segment from x = 2 to 3
        // at y = 0.5 misses the arc by itself, but its line meets it at x = ±0.866.
        int16_t lineFlag, result, count;
    };
    // Points must lie on the arc as well as on the segment. The vertical row meets the whole
    // circle at y = ±0.866 and keeps only the upper point.
    const Case cases[] = {
        {"across the arc", {-2, 0.5, 0}, {2, 0.5, 0}, 0, 1, 2},
        {"beside the arc", {2, 0.5, 0}, {3, 0.5, 0}, 0, 0, 0},
        {"below the arc", {-2, -0.5, 0}, {2, -0.5, 0}, 0, 0, 0},
        {"vertical", {0.5, -2, 0}, {0.5, 2, 0}, 0, 1, 1},
        {"line flag", {2, 0.5, 0}, {3, 0.5, 0}, 1, 1, 2},
        {"no length", {0.5, 0.5, 0}, {0.5, 0.5, 0}, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Pt3D seg[2] = {k.s0, k.s1};
        Pt3D out[2];
        int16_t n = -1;
        EXPECT_EQ(IntersectCircleSegment(upper.get(), seg, k.lineFlag, &n, out), k.result);
        EXPECT_EQ(n, k.count);
        for (int16_t i = 0; i < n; ++i)
            EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1.0, 1e-9);
    }
    // A segment through the circle's plane goes to the kernel.
    const Pt3D through[2] = {{0, 1, -1}, {0, 1, 1}};
    Pt3D out[2];
    int16_t n = 0;
    EXPECT_EQ(IntersectCircleSegment(upper.get(), through, 0, &n, out), 1);
    ASSERT_EQ(n, 1);
    // The segment pierces the plane z = 0 at its midpoint, which is the top of the arc. The
    // tolerance is wider than for the coplanar rows above.
    ExpectNear(out[0], Pt3D(0, 1, 0), 1e-6);
}

// A circle of radius 1 touching both lines on the side of the pick point has its centre one unit
// from each, at (1,1,0), and touches them at (1,0,0) and (0,1,0).
TEST_F(CircleTest, FilletBetweenLines) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass b(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    CurveClass* const both[2] = {&a, &b};
    Owned<CircleClass> arc(MakeTangentArc(1.0, both, Pt3D(2, 2, 0), 1));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->IsSubType(255), 8);
    EXPECT_NEAR(arc->Radius, 1.0, 1e-9);
    ExpectNear(arc->Center, Pt3D(1, 1, 0), 1e-9);
    // The arc starts on the first curve and ends on the second. The sweep of 90 checked below
    // rules out the long way round, which would be 270 degrees.
    ExpectNear(arc->GetStartPoint(), Pt3D(1, 0, 0), 1e-9);
    ExpectNear(arc->GetEndPoint(), Pt3D(0, 1, 0), 1e-9);
    EXPECT_NEAR(arc->Angle, 90.0, 1e-6);
    // With a last argument of 0 the same construction gives the whole circle instead of the part
    // between the touching points.
    Owned<CircleClass> circle(MakeTangentArc(1.0, both, Pt3D(2, 2, 0), 0));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->Angle, 360.0);

    // Parallel lines farther apart than the diameter have no fillet.
    LineClass c(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
    // The lines are 5 apart, while a circle of radius 1 can bridge only 2.
    CurveClass* const parallel[2] = {&a, &c};
    EXPECT_EQ(MakeTangentArc(1.0, parallel, Pt3D(2, 2, 0), 1), nullptr);

    // Lines in no common plane have neither a fillet nor tangent circles.
    LineClass above(Pt3D(0, -5, 3), Pt3D(0, 5, 3));
    // Seen from above these lines cross at the origin, but they are 3 apart in z.
    CurveClass* const skew[2] = {&a, &above};
    EXPECT_EQ(MakeTangentArc(1.0, skew, Pt3D(2, 2, 0), 1), nullptr);
    CircleClass* out[8] = {};
    int32_t n = -1;
    MakeCirclesTangent2Curves(1.0, skew, Pt3D(2, 2, 0), out, 8, &n);
    // Both an untouched -1 and a written 0 are accepted as no circles; the null first slot
    // confirms that nothing was stored.
    EXPECT_LE(n, 0);
    EXPECT_EQ(out[0], nullptr);
}

TEST_F(CircleTest, CirclesTangentToACircleAndALine) {
    auto circle = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    LineClass line(Pt3D(-10, -3, 0), Pt3D(10, -3, 0));
    CurveClass* const both[2] = {circle.get(), &line};
    CircleClass* out[200] = {};
    int32_t n = -1;
    MakeCirclesTangent2Curves(1.0, both, Pt3D(0, -2, 0), out, 200, &n);
    // The centre must be at y = -2 and also 2 from the origin, which allows only (0,-2,0). The
    // exact count is not fixed, only that something is found and that what is found fits.
    ASSERT_GT(n, 0);
    for (int32_t i = 0; i < n; ++i) {
        // The returned circles belong to the caller; the holder frees this one at the end of the
        // pass.
        Owned<CircleClass> made(out[i]);
        EXPECT_NEAR(made->Radius, 1.0, 1e-9);
        EXPECT_NEAR(made->Center.y, -2.0, 1e-9);  // touching the line from above
        EXPECT_NEAR(std::hypot(made->Center.x, made->Center.y), 2.0, 1e-9);  // and the circle
    }
}

TEST_F(CircleTest, CirclesTangentToTwoCirclesOnEitherSide) {
    // Radius 3 about two unit circles 4 apart: outside both (2), around both (1, the two
    // offsets touch) and around one only (2 each way).
    auto left = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    auto right = MakeCircle(2, {{4, 0, 0}, {5, 0, 0}});
    CurveClass* const both[2] = {left.get(), right.get()};
    CircleClass* out[200] = {};
    int32_t n = -1;
    MakeCirclesTangent2Curves(3.0, both, Pt3D(2, 5, 0), out, 200, &n);
    // The centres are 4 from a circle left outside and 2 from one enclosed. Those radii about
    // (0,0,0) and (4,0,0) meet in 2 + 1 + 2 + 2 = 7 points.
    EXPECT_EQ(n, 7);
    int aroundBoth = 0;
    for (int32_t i = 0; i < n; ++i) {
        Owned<CircleClass> made(out[i]);
        EXPECT_NEAR(made->Radius, 3.0, 1e-9);
        const double d0 = std::hypot(made->Center.x, made->Center.y);
        const double d1 = std::hypot(made->Center.x - 4, made->Center.y);
        // A distance of 4 or 2 both give a difference of 1 from the radius 3, so one check covers
        // outside and around. Which of them holds is decided below by comparing the distance with
        // 3.
        EXPECT_NEAR(std::fabs(d0 - 3.0), 1.0, 1e-6);
        EXPECT_NEAR(std::fabs(d1 - 3.0), 1.0, 1e-6);
        aroundBoth += d0 < 3.0 && d1 < 3.0 ? 1 : 0;
    }
    EXPECT_EQ(aroundBoth, 1);
    // The room given is not exceeded.
    CircleClass* two[2] = {};
    MakeCirclesTangent2Curves(3.0, both, Pt3D(2, 5, 0), two, 2, &n);
    // The count now reports the circles stored, not the 7 that exist, so it is a valid bound for
    // reading the array.
    EXPECT_EQ(n, 2);
    delete two[0];
    delete two[1];
}

} // namespace
