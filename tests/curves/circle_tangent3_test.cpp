// Tests of the circle tangent to three curves: the fitted circle, the kernel's circle where the
// fit cannot start (picks on one line), the arc flag and the picks moved onto the curves on
// both paths, and what has no circle.
#include <gtest/gtest.h>

#include <cmath>

#include "curves/circles/circle_construct.h"
#include "curves/circle_test_support.h"
#include "curves/line_class.h"

namespace {

using circletest::CircleTest;
using circletest::ExpectNear;
using circletest::Owned;

// The triangle (0,0), (10,0), (0,10) and its incircle.
class TangentToThree : public CircleTest {
protected:
    LineClass bottom{Pt3D(0, 0, 0), Pt3D(10, 0, 0)};
    LineClass left{Pt3D(0, 0, 0), Pt3D(0, 10, 0)};
    LineClass slope{Pt3D(10, 0, 0), Pt3D(0, 10, 0)};
    CurveClass* const sides[3] = {&bottom, &left, &slope};
    const double in = 10.0 - 5.0 * std::sqrt(2.0);
};

TEST_F(TangentToThree, IncircleByFitOrKernelWithTheArcFlag) {
    struct Case {
        const char* name;
        Pt3D picks[3];
        int16_t arc;
    };
    const Case cases[] = {
        {"fit, circle", {{5, 0.5, 0}, {0.5, 5, 0}, {4.5, 4.5, 0}}, 0},
        {"fit, arc", {{5, 0.5, 0}, {0.5, 5, 0}, {4.5, 4.5, 0}}, 1},
        // Picks on one line give the fit no plane to start from: the kernel makes the circle.
        {"kernel, circle", {{5, 0.3, 0}, {0.3, 0.3, 0}, {9.4, 0.3, 0}}, 0},
        {"kernel, arc", {{5, 0.3, 0}, {0.3, 0.3, 0}, {9.4, 0.3, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D picks[3] = {c.picks[0], c.picks[1], c.picks[2]};
        Owned<CurveClass> made(MakeCircleTangent3Curves(sides, picks, c.arc));
        ASSERT_NE(made, nullptr);
        auto* circle = dynamic_cast<CircleClass*>(made.get());
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->IsSubType(255), c.arc ? 4 : 3);
        EXPECT_NEAR(circle->Radius, in, 1e-6);
        ExpectNear(circle->Center, Pt3D(in, in, 0), 1e-6);
        if (c.arc == 0) {
            EXPECT_EQ(circle->Angle, 360.0);
        } else {
            EXPECT_LT(circle->Angle, 360.0);
        }
        // The picks end on the curves where the circle touches them.
        ExpectNear(picks[0], Pt3D(in, 0, 0), 1e-6);
        ExpectNear(picks[1], Pt3D(0, in, 0), 1e-6);
        ExpectNear(picks[2], Pt3D(5, 5, 0), 1e-6);
        ASSERT_EQ(circle->NumDefPts, 3);
        for (int i = 0; i < 3; ++i)
            ExpectNear(circle->Pts[i], picks[i], 1e-9);
    }
}

TEST_F(TangentToThree, NoCircleForParallelLinesOrMissingCurves) {
    LineClass p0(Pt3D(0, 0, 0), Pt3D(10, 0, 0)), p1(Pt3D(0, 3, 0), Pt3D(10, 3, 0)),
        p2(Pt3D(0, 7, 0), Pt3D(10, 7, 0));
    CurveClass* const parallel[3] = {&p0, &p1, &p2};
    CurveClass* const missing[3] = {&bottom, nullptr, &slope};
    struct Case {
        const char* name;
        CurveClass* const* curves;
        Pt3D picks[3];
    };
    const Case cases[] = {
        {"parallel, picks on one line", parallel, {{1, 0, 0}, {1, 3, 0}, {1, 7, 0}}},
        {"parallel, picks apart", parallel, {{1, 0.2, 0}, {4, 3.1, 0}, {2, 6.8, 0}}},
        {"a missing curve", missing, {{5, 0.5, 0}, {0.5, 5, 0}, {4.5, 4.5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D picks[3] = {c.picks[0], c.picks[1], c.picks[2]};
        EXPECT_EQ(MakeCircleTangent3Curves(c.curves, picks, 1), nullptr);
    }
    Pt3D picks[3];
    EXPECT_EQ(MakeCircleTangent3Curves(nullptr, picks, 1), nullptr);
    EXPECT_EQ(MakeCircleTangent3Curves(sides, nullptr, 1), nullptr);
}

} // namespace
