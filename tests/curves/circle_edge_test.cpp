// Tests of the circle operations that run on the circle's kernel edge: evaluation and length of
// three-point arcs, splitting at a fraction, reversal, lengths, and the circle matching a curve.
#include <gtest/gtest.h>

#include <cmath>

#include "base/qen_list.h"

#include "base/numeric_helpers.h"
#include "curves/circles/circle_construct.h"
#include "curves/circles/circle_curve_intersect.h"
#include "curves/circle_test_support.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "views/view_class.h"

namespace {

using circletest::CircleTest;
using circletest::ExpectNear;
using circletest::MakeCircle;
using circletest::Owned;

// A quarter arc of radius 1 about the origin from (1,0,0) to (0,1,0).
Owned<CircleClass> QuarterArc() { return MakeCircle(4, {{1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}}); }

TEST_F(CircleTest, ThreePointArcEdgesRunThroughTheirPoints) {
    struct Case {
        Pt3D p0, p1, p2;
        double sweep;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 180.0},
        {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, 180.0},
        {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, 270.0},
    };
    for (uint8_t subtype : {4, 8}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << int(subtype) << " sweep " << k.sweep);
            auto c = MakeCircle(subtype, {k.p0, k.p1, k.p2});
            Pt3D s, m, e;
            c->Evaluate(1, 0.0, &s, nullptr);
            c->Evaluate(1, 1.0, &e, nullptr);
            ExpectNear(s, k.p0, 1e-7);
            ExpectNear(e, k.p2, 1e-7);
            EXPECT_NEAR(c->GetLength(0.0, 1.0), k.sweep * MATH_DEG_TO_RAD, 1e-4);
        }
    }
}

TEST_F(CircleTest, ArcsEvaluateAlongTheirSweep) {
    struct Case {
        double start, end, middle;  // degrees
    };
    const Case cases[] = {{0, 90, 45}, {300, 390, 345}, {90, 360, 225}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.start);
        CircleClass arc(Pt3D(1, 1, 0), 2.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), k.start, k.end);
        Pt3D p, t;
        ASSERT_EQ(arc.Evaluate(2, 0.5, &p, &t), 1);
        const double m = k.middle * M_PI / 180.0;
        ExpectNear(p, Pt3D(1 + 2 * std::cos(m), 1 + 2 * std::sin(m), 0), 1e-7);
        t.Normalize();
        ExpectNear(t, Pt3D(-std::sin(m), std::cos(m), 0), 1e-7);
    }
}

TEST_F(CircleTest, SplitAtAFraction) {
    auto full = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    full->SplitAt(0, 0.9, Pt3D());
    ASSERT_NE(gSplitPiece1, nullptr);
    ASSERT_NE(gSplitPiece2, nullptr);
    auto* a = static_cast<CircleClass*>(gSplitPiece1);
    auto* b = static_cast<CircleClass*>(gSplitPiece2);
    EXPECT_EQ(a->IsSubType(255), 8);
    EXPECT_NEAR(a->Angle, 180.0, 1e-6);
    EXPECT_NEAR(b->Angle, 180.0, 1e-6);
    const double at = 0.9 * MATH_TWO_PI;
    ExpectNear(a->Pts[0], Pt3D(std::cos(at), std::sin(at), 0), 1e-7);
    ExpectNear(b->Pts[2], a->Pts[0], 1e-12);
    EXPECT_EQ(DocEntities()->Count(), 2);
    EXPECT_EQ(full->Angle, 360.0);

    auto arc = QuarterArc();
    arc->SplitAt(0, 0.5, Pt3D());
    ASSERT_NE(gSplitPiece1, nullptr);
    EXPECT_NEAR(static_cast<CircleClass*>(gSplitPiece1)->Angle, 45.0, 1e-6);
    EXPECT_NEAR(static_cast<CircleClass*>(gSplitPiece2)->Angle, 45.0, 1e-6);
    arc->SplitAt(0, 1.5, Pt3D());
    EXPECT_EQ(gSplitPiece1, nullptr);
    EXPECT_EQ(gSplitPiece2, nullptr);
}

TEST_F(CircleTest, ReversalBySubtype) {
    auto opposite = MakeCircle(7, {{0, 0, 0}, {2, 0, 0}});
    opposite->Reverse(0);
    ExpectNear(opposite->Normal, Pt3D(0, 0, 1), 0);
    ExpectNear(opposite->Pts[0], Pt3D(0, 0, 0), 0);

    auto arc = QuarterArc();
    arc->Reverse(0);
    ExpectNear(arc->Normal, Pt3D(0, 0, -1), 1e-12);
    Pt3D s, e, t;
    arc->Evaluate(2, 0.0, &s, &t);
    arc->Evaluate(1, 1.0, &e, nullptr);
    ExpectNear(s, Pt3D(0, 1, 0), 1e-7);
    ExpectNear(e, Pt3D(1, 0, 0), 1e-7);
    EXPECT_GT(t.x, 0.9);  // now running towards +X

    auto tangent = MakeCircle(10, {{2, 0, 0}, {2, 1, 0}, {0, 2, 0}});
    tangent->Reverse(0);
    ExpectNear(tangent->Pts[0], Pt3D(0, 2, 0), 1e-7);
    ExpectNear(tangent->Pts[1], Pt3D(1, 2, 0), 1e-7);  // handle along the reversed tangent
    ExpectNear(tangent->Pts[2], Pt3D(2, 0, 0), 0);
    ExpectNear(tangent->Center, Pt3D(0, 0, 0), 1e-7);
    EXPECT_NEAR(tangent->Angle, 90.0, 1e-6);
}

TEST_F(CircleTest, LengthsOfArcsAndCircles) {
    auto full = MakeCircle(2, {{0, 0, 0}, {2, 0, 0}});
    EXPECT_NEAR(full->GetLength(0.0, 1.0), 4.0 * M_PI, 1e-4);
    EXPECT_NEAR(full->GetLength(0.0, 0.25), M_PI, 1e-4);
    auto arc = QuarterArc();
    EXPECT_NEAR(arc->GetLength(0.0, 1.0), M_PI / 2.0, 1e-4);
}

TEST_F(CircleTest, CircleMatchingACurve) {
    LineClass straight(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    EXPECT_EQ(CurveAsCircle(&straight, 0.001), nullptr);
    auto full = MakeCircle(2, {{1, 1, 0}, {3, 1, 0}});
    Owned<CircleClass> same(CurveAsCircle(full.get(), 0.001));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->IsSubType(255), 2);
    EXPECT_NEAR(same->Radius, 2.0, 1e-7);
    ExpectNear(same->Center, Pt3D(1, 1, 0), 1e-7);
    auto arc = MakeCircle(4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    Owned<CircleClass> piece(CurveAsCircle(arc.get(), 0.001));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->IsSubType(255), 8);
    EXPECT_NEAR(piece->Angle, 180.0, 1e-6);
}

TEST_F(CircleTest, SplitAtPoints) {
    auto arc = QuarterArc();
    struct Case {
        const char* name;
        std::vector<Pt3D> points;
        int pieces;
    };
    const double h = std::sqrt(0.5);
    const Case arcCases[] = {
        {"one inner point", {{h, h, 0}}, 2},
        {"the end point", {{0, 1, 0}}, 1},
        {"the start point", {{1, 0, 0}}, 1},
    };
    for (const Case& k : arcCases) {
        SCOPED_TRACE(k.name);
        qenList out;
        arc->SplitAtPoints(k.points.data(), static_cast<int16_t>(k.points.size()), &out);
        ASSERT_EQ(out.GetCount(), k.pieces);
        double total = 0;
        for (int i = 0; i < out.GetCount(); ++i) {
            Owned<CircleClass> piece(static_cast<CircleClass*>(out.GetItem(i)));
            EXPECT_EQ(piece->IsSubType(255), 6);
            total += piece->Angle;
        }
        EXPECT_NEAR(total, 90.0, 1e-6);
    }
    auto full = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    qenList none;
    const Pt3D one(0, 1, 0);
    full->SplitAtPoints(&one, 1, &none);
    EXPECT_EQ(none.GetCount(), 0);
    qenList halves;
    const Pt3D two[2] = {{0, 1, 0}, {0, -1, 0}};
    full->SplitAtPoints(two, 2, &halves);
    ASSERT_EQ(halves.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        Owned<CircleClass> piece(static_cast<CircleClass*>(halves.GetItem(i)));
        EXPECT_NEAR(piece->Angle, 180.0, 1e-6);
    }
    EXPECT_EQ(DocEntities()->Count(), 0);
}

TEST_F(CircleTest, NewEndPointOfACentreStartEndArc) {
    auto arc = MakeCircle(6, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_NEAR(arc->Angle, 90.0, 1e-9);
    arc->SetEndPoint(Pt3D(-1, 0, 0));
    ExpectNear(arc->Pts[0], Pt3D(0, 0, 0), 1e-7);
    ExpectNear(arc->Pts[2], Pt3D(-1, 0, 0), 0);
    ASSERT_EQ(arc->Changed(), 1);
    EXPECT_NEAR(arc->Angle, 180.0, 1e-6);
    // A point in line with the start and the middle gives no circle: nothing moves.
    Pt3D mid;
    ASSERT_EQ(arc->Evaluate(1, 0.5, &mid, nullptr), 1);
    const Pt3D beyond(2 * mid.x - 1, 2 * mid.y, 0);
    arc->SetEndPoint(beyond);
    ExpectNear(arc->Pts[2], Pt3D(-1, 0, 0), 0);
}

TEST_F(CircleTest, CirclesTangentToCurves) {
    // The incircle of the 3-4-5 triangle: radius 1 about (1, 1).
    LineClass a(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass b(Pt3D(0, 0, 0), Pt3D(0, 3, 0));
    LineClass c(Pt3D(4, 0, 0), Pt3D(0, 3, 0));
    CurveClass* const three[3] = {&a, &b, &c};
    Pt3D picks[3] = {{1.2, 0.1, 0}, {0.1, 0.8, 0}, {1.5, 1.9, 0}};
    Owned<CurveClass> made(MakeCircleTangent3Curves(three, picks, 0));
    ASSERT_NE(made, nullptr);
    auto* incircle = dynamic_cast<CircleClass*>(made.get());
    ASSERT_NE(incircle, nullptr);
    EXPECT_EQ(incircle->IsSubType(255), 3);
    EXPECT_NEAR(incircle->Radius, 1.0, 1e-5);
    ExpectNear(incircle->Center, Pt3D(1, 1, 0), 1e-5);

    // Through two points and touching a line: (0,0), (-1,2), (1,2) give radius 1.25.
    LineClass floor(Pt3D(-10, 0, 0), Pt3D(10, 0, 0));
    const Pt3D pts[3] = {{0, 1, 0}, {-1, 2, 0}, {1, 2, 0}};
    Owned<CircleClass> touching(MakeCircleTangentCurve2Points(&floor, pts, 1));
    ASSERT_NE(touching, nullptr);
    EXPECT_EQ(touching->IsSubType(255), 4);
    EXPECT_NEAR(touching->Radius, 1.25, 1e-9);
    ExpectNear(touching->Center, Pt3D(0, 1.25, 0), 1e-9);
    const Pt3D line3[3] = {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}};
    EXPECT_EQ(MakeCircleTangentCurve2Points(&floor, line3, 1), nullptr);

    // Touching both axes and passing through (2, 2).
    LineClass xAxis(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass yAxis(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    const Pt3D guide[3] = {{1.2, 0.1, 0}, {2, 2, 0}, {0.1, 1.2, 0}};
    Owned<CircleClass> corner(MakeCircleTangent2CurvesPoint(&xAxis, &yAxis, guide, 0));
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(IsTangentCircle(corner.get(), &xAxis, &yAxis));
    EXPECT_NEAR(corner->Radius, 4.0 - 2.0 * std::sqrt(2.0), 1e-4);
    ExpectNear(corner->Center, Pt3D(corner->Radius, corner->Radius, 0), 1e-4);
}

TEST_F(CircleTest, FootTowardAPickTakesTheOppositeSideOfACircle) {
    auto circle = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    Pt3D foot;
    ASSERT_EQ(CurveFootToward(circle.get(), Pt3D(3, 0, 0), Pt3D(-2, 0.1, 0), &foot), 1);
    ExpectNear(foot, Pt3D(-1, 0, 0), 1e-12);
    ASSERT_EQ(CurveFootToward(circle.get(), Pt3D(3, 0, 0), Pt3D(2, 0.1, 0), &foot), 1);
    ExpectNear(foot, Pt3D(1, 0, 0), 1e-12);
}

TEST_F(CircleTest, ShowingTheDirectionDrawsArrowsAndChangesNothing) {
    circletest::CurrentViewScope scope;  // a window 1000 wide: arrows 40 long
    auto arc = QuarterArc();
    const Pt3D p0 = arc->Pts[0];
    TestDraw_Clear();
    arc->Reverse(1);
    const std::vector<DrawEvent> arrows = TestDraw_EventsOf(DrawEventKind::VectorArrow);
    ASSERT_EQ(arrows.size(), 11u);  // ten arrows along it and one up the normal
    ExpectNear(arrows[0].points[0], Pt3D(1, 0, 0), 1e-7);
    EXPECT_EQ(arrows[0].length, 40.0);
    ExpectNear(zdtest::ArrowTip(arrows[0]), Pt3D(1, 40, 0), 1e-6);
    EXPECT_EQ(arrows[10].length, 60.0);
    ExpectNear(zdtest::ArrowTip(arrows[10]), Pt3D(1, 0, 60), 1e-9);
    ExpectNear(arc->Pts[0], p0, 0);
    arc->Reverse(7);  // other modes do nothing
    ExpectNear(arc->Pts[0], p0, 0);
}

TEST_F(CircleTest, IntersectionsWithOtherCurvesExtendArcsAndLines) {
    // An ellipse x^2/4 + y^2 = 1 as a kernel curve.
    EntData* made = nullptr;
    ASSERT_EQ(GEI_MakeEllipseCurve(&made, Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(2, 0, 0), 0.5, 0.0,
                                   2.0 * M_PI),
              1);
    Owned<EntData> ellipseOwner(made);
    auto* ellipse = dynamic_cast<CurveClass*>(made);
    ASSERT_NE(ellipse, nullptr);
    Pt3D out[kCurveIntersectCapacity];
    int32_t n = -1;
    // An arc of radius 1.5 from 45 to 135 degrees misses it; its full circle meets it four times.
    CircleClass arc(Pt3D(0, 0, 0), 1.5, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 45.0, 135.0);
    IntersectCurveCurve(&arc, ellipse, 0, out, &n);
    EXPECT_EQ(n, 0);
    IntersectCurveCurve(&arc, ellipse, 1, out, &n);
    ASSERT_EQ(n, 4);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1.5, 1e-6);
    // A short line beside the ellipse reaches it only when extended, and is put back after.
    LineClass line(Pt3D(3, 0.5, 0), Pt3D(4, 0.5, 0));
    IntersectCurveCurve(&line, ellipse, 0, out, &n);
    EXPECT_EQ(n, 0);
    IntersectCurveCurve(&line, ellipse, 1, out, &n);
    ASSERT_EQ(n, 2);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_NEAR(std::fabs(out[i].x), std::sqrt(3.0), 1e-6);
    ExpectNear(line.Pts[0], Pt3D(3, 0.5, 0), 0);
    ExpectNear(line.Pts[1], Pt3D(4, 0.5, 0), 0);
}

} // namespace
