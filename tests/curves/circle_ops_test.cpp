// Tests of the circle curve operations: nearest points and fractions, tangent points, splitting
// at a fraction and at points, offsets, trimming, reversal, lengths and projection.
#include <gtest/gtest.h>

#include <cmath>

#include "base/numeric_helpers.h"
#include "base/qen_list.h"
#include "curves/circle_test_support.h"
#include "curves/line_class.h"

namespace {

using circletest::CircleTest;
using circletest::ExpectNear;
using circletest::MakeCircle;
using circletest::Owned;

// A quarter arc of radius 1 about the origin from (1,0,0) to (0,1,0).
Owned<CircleClass> QuarterArc() { return MakeCircle(4, {{1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}}); }

TEST_F(CircleTest, ClosestPointOnArcsAndCircles) {
    auto arc = QuarterArc();
    Pt3D p, t;
    double f = -1.0;
    // On the arc, lifted off its plane.
    EXPECT_EQ(arc->ClosestPoint(0, Pt3D(2, 2, 5), &p, &t, &f), 1);
    ExpectNear(p, Pt3D(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-12);
    ExpectNear(t, Pt3D(-std::sqrt(0.5), std::sqrt(0.5), 0), 1e-12);
    EXPECT_NEAR(f, 0.5, 1e-9);
    // Opposite the arc: both ends are equally far, the end point wins.
    EXPECT_EQ(arc->ClosestPoint(0, Pt3D(-1, -1, 0), &p, &t, &f), 0);
    ExpectNear(p, Pt3D(0, 1, 0), 1e-12);
    EXPECT_EQ(f, 1.0);
    // At 180 degrees the end is nearer.
    EXPECT_EQ(arc->ClosestPoint(0, Pt3D(-1, 0, 0), &p, &t, &f), 0);
    ExpectNear(p, Pt3D(0, 1, 0), 1e-12);
    EXPECT_EQ(f, 1.0);
    // At -30 degrees the start is nearer.
    EXPECT_EQ(arc->ClosestPoint(0, Pt3D(std::cos(-0.5), std::sin(-0.5), 0), &p, &t, &f), 0);
    ExpectNear(p, Pt3D(1, 0, 0), 1e-12);
    EXPECT_EQ(f, 0.0);
    // Mode 1 takes the whole circle.
    EXPECT_EQ(arc->ClosestPoint(1, Pt3D(-2, 0, 0), &p, &t, &f), 1);
    ExpectNear(p, Pt3D(-1, 0, 0), 1e-12);
    EXPECT_NEAR(f, 2.0, 1e-9);

    auto full = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(full->ClosestPoint(0, Pt3D(0, 3, 0), &p, &t, &f), 1);
    ExpectNear(p, Pt3D(0, 1, 0), 1e-12);
    EXPECT_NEAR(f, 0.25, 1e-9);
    // A pick over the centre still gets a point of the circle.
    EXPECT_EQ(full->ClosestPoint(0, Pt3D(0, 0, 2), &p, nullptr, nullptr), 1);
    ExpectNear(p, Pt3D(1, 0, 0), 1e-12);
}

TEST_F(CircleTest, TangentPointsFromAPoint) {
    auto full = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    Pt3D pts[2];
    int16_t n = -1;
    EXPECT_EQ(full->TangentPointsFrom(Pt3D(2, 0, 0), pts, &n, 2), 2);
    EXPECT_EQ(n, 2);
    for (const Pt3D& q : pts) {
        EXPECT_NEAR(q.x, 0.5, 1e-9);
        EXPECT_NEAR(std::fabs(q.y), std::sqrt(0.75), 1e-9);
    }
    EXPECT_EQ(full->TangentPointsFrom(Pt3D(0.5, 0, 0), pts, &n, 2), 0);  // inside
    EXPECT_EQ(n, 0);
    // The quarter arc keeps only the point that lies on it.
    auto arc = QuarterArc();
    EXPECT_EQ(arc->TangentPointsFrom(Pt3D(2, 0, 0), pts, &n, 2), 1);
    EXPECT_GT(pts[0].y, 0.0);
}

TEST_F(CircleTest, OffsetsBySideOfThePick) {
    auto full = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    struct Case {
        int16_t mode;
        double distance;
        Pt3D pick;
        double radius;  // 0: no result
    };
    const Case cases[] = {
        {3, 2.0, {0.5, 0, 0}, 1.0},  // inside: |1 - 2|
        {3, 2.0, {3, 0, 0}, 3.0},    // outside
        {3, 1.0, {0.2, 0, 0}, 0.0},  // inside by the radius: nothing left
        {1, 0.0, {0, 4, 0}, 4.0},    // through a point
        {0, 5.0, {0, 4, 0}, 1.0},    // other modes: a plain copy
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " pick x " << k.pick.x);
        Owned<EntData> made(full->Offset(k.mode, 0.0, k.distance, Pt3D(0, 0, 1), k.pick));
        if (k.radius == 0.0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(static_cast<CircleClass*>(made.get())->Radius, k.radius, 1e-9);
    }
    // An arc keeps its angles.
    auto arc = QuarterArc();
    Owned<EntData> bigger(arc->Offset(3, 0.0, 1.0, Pt3D(0, 0, 1), Pt3D(2, 2, 0)));
    ASSERT_NE(bigger, nullptr);
    auto* b = static_cast<CircleClass*>(bigger.get());
    EXPECT_NEAR(b->Radius, 2.0, 1e-9);
    EXPECT_NEAR(b->Angle, 90.0, 1e-6);
}

TEST_F(CircleTest, TrimmingEnds) {
    // Centre, start and sweep: trimming the end changes nothing, trimming the start turns it.
    Owned<CircleClass> sweep(new CircleClass());
    sweep->SetSubType(5);
    const Pt3D pts[2] = {{0, 0, 0}, {1, 0, 0}};
    sweep->AssignPts(pts, 2);
    sweep->SetAngle(90.0);
    ASSERT_EQ(sweep->Changed(), 1);
    EXPECT_EQ(sweep->TrimEnd(Pt3D(0, 5, 0), 2), 1);
    ExpectNear(sweep->GetEndPoint(), Pt3D(0, 1, 0), 1e-9);
    EXPECT_EQ(sweep->TrimEnd(Pt3D(0, 5, 0), 1), 1);
    ExpectNear(sweep->GetStartPoint(), Pt3D(0, 1, 0), 1e-12);
    ExpectNear(sweep->GetEndPoint(), Pt3D(-1, 0, 0), 1e-9);
    EXPECT_NEAR(sweep->Angle, 90.0, 1e-12);

    // A three-point arc trimmed at its end; a full circle is left alone.
    auto arc = MakeCircle(4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    arc->TrimEnd(Pt3D(-3, 3, 0), 2);
    EXPECT_NEAR(arc->Angle, 135.0, 1e-6);
    ExpectNear(arc->Pts[2], Pt3D(-std::sqrt(0.5), std::sqrt(0.5), 0), 1e-12);
    // A tangent arc trimmed at either end keeps a handle of its length along the new start
    // tangent.
    auto tangent = MakeCircle(10, {{2, 0, 0}, {2, 1, 0}, {0, 2, 0}});
    tangent->TrimEnd(Pt3D(-5, 5, 0), 2);
    ExpectNear(tangent->Pts[2], Pt3D(-std::sqrt(2.0), std::sqrt(2.0), 0), 1e-12);
    ExpectNear(tangent->Pts[1], Pt3D(2, 1, 0), 1e-12);
    EXPECT_NEAR(tangent->Angle, 135.0, 1e-6);
    tangent->TrimEnd(Pt3D(5, 5, 0), 1);
    const double h = std::sqrt(0.5);
    ExpectNear(tangent->Pts[0], Pt3D(std::sqrt(2.0), std::sqrt(2.0), 0), 1e-12);
    ExpectNear(tangent->Pts[1], Pt3D(std::sqrt(2.0) - h, std::sqrt(2.0) + h, 0), 1e-12);
    EXPECT_NEAR(tangent->Angle, 90.0, 1e-6);
    ExpectNear(tangent->Center, Pt3D(0, 0, 0), 1e-9);

    auto full = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(full->TrimEnd(Pt3D(0, 3, 0), 2), 1);
    EXPECT_EQ(full->Angle, 360.0);
}

TEST_F(CircleTest, ProjectionOntoPlanes) {
    // Edge-on: the line across the circle, twice the radius long.
    auto full = MakeCircle(2, {{0, 0, 0}, {3, 0, 0}});
    Owned<EntData> line(full->ProjectToPlane(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->IsType(0), QEN_LINE);
    ASSERT_EQ(line->GetNumPts(), 2);
    EXPECT_NEAR(Pt3DDistance(&line->Pts[0], &line->Pts[1]), 6.0, 1e-9);
    EXPECT_NEAR(line->Pts[0].x, 0.0, 1e-12);

    // A parallel plane: a copy of the circle moved onto it.
    Owned<EntData> moved(full->ProjectToPlane(Pt3D(0, 0, 4), Pt3D(0, 0, -1), 0));
    ASSERT_NE(moved, nullptr);
    auto* c = static_cast<CircleClass*>(moved.get());
    EXPECT_EQ(c->IsType(0), QEN_CIRCLE);
    ExpectNear(c->Center, Pt3D(0, 0, 4), 1e-12);
    EXPECT_NEAR(c->Radius, 3.0, 1e-12);
}

} // namespace
