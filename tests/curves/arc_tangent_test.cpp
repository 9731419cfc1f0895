// Tests of the kernel's circle tangent to three coplanar curves (lines, circles, spline edges;
// the solution picked by the sides and nearness of the picks; what has no solution), and of the
// far-point filter of curve-curve intersections.
#include "kernel/curves/kernel_wires.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "math/point_geometry.h"
#include "model/model_test_support.h"

namespace {

using ArcTangentTest = GeiTest;

struct Deleter {
    void operator()(EntData* e) const { delete e; }
};
using Owned = std::unique_ptr<EntData, Deleter>;

double PointLineDistance(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    Pt3D ab = Pt3DSubtract(&b, &a);
    const Pt3D ap = Pt3DSubtract(&p, &a);
    ab.Normalize();
    const Pt3D cross = Pt3D(ap).CrossWith(ab);
    return cross.Length();
}

// The made entity as a circle: subtype 4 with its three definition points on the circle.
CircleClass* AsArc(const Owned& made) {
    auto* circle = dynamic_cast<CircleClass*>(made.get());
    EXPECT_NE(circle, nullptr);
    if (circle == nullptr)
        return nullptr;
    EXPECT_TRUE(circle->IsSubType(4));
    EXPECT_EQ(circle->NumDefPts, 3);
    Pt3D c;
    circle->GetCenter(&c);
    for (int i = 0; i < circle->NumDefPts; ++i)
        EXPECT_NEAR(Pt3DDistance(&circle->Pts[i], &c), circle->GetRadius(), 1e-7);
    return circle;
}

// The triangle (0,0), (10,0), (0,10): its incircle and excircles by the sides of the picks.
TEST_F(ArcTangentTest, TriangleSidesGiveTheInOrExcircleOfThePicks) {
    const Pt3D corner[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    LineClass bottom(corner[0], corner[1]), left(corner[0], corner[2]), slope(corner[1], corner[2]);
    const double in = 10.0 - 5.0 * std::sqrt(2.0);      // the incircle's radius
    const double beyond = 10.0 + 5.0 * std::sqrt(2.0);  // the excircle past the slope
    const double below = 5.0 * std::sqrt(2.0);          // the excircle under the bottom
    struct Case {
        const char* name;
        Pt3D picks[3];  // near bottom, left, slope
        Pt3D centre;
        double radius;
    };
    const Case cases[] = {
        {"picks inside", {{5, 0.5, 0}, {0.5, 5, 0}, {4.5, 4.5, 0}}, {in, in, 0}, in},
        {"picks on the sides", {{5, 0, 0}, {0, 5, 0}, {5, 5, 0}}, {in, in, 0}, in},
        {"picks past the slope", {{15, 0.5, 0}, {0.5, 15, 0}, {6, 6, 0}},
         {beyond, beyond, 0}, beyond},
        {"picks under the bottom", {{5, -0.5, 0}, {0.5, -7, 0}, {11.5, -2, 0}},
         {below, -below, 0}, below},
        // Near the touching points of the circle under the bottom, but the bottom's pick lies
        // above it: the side of a pick outweighs nearness.
        {"a pick's side before nearness", {{7, 0.3, 0}, {0.3, -6.5, 0}, {11.8, -2, 0}},
         {in, in, 0}, in},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntData* made = nullptr;
        ASSERT_EQ(GEI_ArcTangentTo3Curves(&bottom, &left, &slope, c.picks[0], c.picks[1],
                                          c.picks[2], &made),
                  1);
        Owned owned(made);
        CircleClass* arc = AsArc(owned);
        ASSERT_NE(arc, nullptr);
        Pt3D centre;
        arc->GetCenter(&centre);
        EXPECT_NEAR(arc->GetRadius(), c.radius, 1e-7);
        EXPECT_NEAR(Pt3DDistance(&centre, &c.centre), 0.0, 1e-7);
        // The arc runs from the touching point on the bottom over the left to the slope.
        EXPECT_NEAR(arc->Pts[0].y, 0.0, 1e-7);
        EXPECT_NEAR(arc->Pts[1].x, 0.0, 1e-7);
        EXPECT_NEAR(arc->Pts[2].x + arc->Pts[2].y, 10.0, 1e-7);
    }
}

// Two lines and a circle in a tilted plane: the circle in the corner between the lines that
// touches the circle from outside, towards the picks.
TEST_F(ArcTangentTest, TwoLinesAndACircleInATiltedPlane) {
    Pt3D u(1, 1, 1), v(-1, 1, 0);
    u.Normalize();
    v.Normalize();
    const Pt3D origin(3, -2, 7);
    const auto at = [&](double x, double y) {
        return Pt3D(origin.x + x * u.x + y * v.x, origin.y + x * u.y + y * v.y,
                    origin.z + x * u.z + y * v.z);
    };
    const Pt3D n = Pt3D(u).CrossWith(v);
    LineClass xAxis(at(0, 0), at(20, 0)), yAxis(at(0, 0), at(0, 20));
    CircleClass round(at(10, 10), 2.0, n);
    ASSERT_EQ(round.Changed(), 1);
    // Touching both axes: centre (r, r); touching the circle from outside: sqrt2 (10 - r) = r + 2.
    const double r = (10.0 * std::sqrt(2.0) - 2.0) / (1.0 + std::sqrt(2.0));
    EntData* made = nullptr;
    ASSERT_EQ(GEI_ArcTangentTo3Curves(&xAxis, &yAxis, &round, at(4, 0.3), at(0.3, 4),
                                      at(8.4, 8.4), &made),
              1);
    Owned owned(made);
    CircleClass* arc = AsArc(owned);
    ASSERT_NE(arc, nullptr);
    Pt3D centre, normal;
    arc->GetCenter(&centre);
    arc->GetNormal(&normal);
    EXPECT_NEAR(arc->GetRadius(), r, 1e-7);
    const Pt3D expected = at(r, r);
    EXPECT_NEAR(Pt3DDistance(&centre, &expected), 0.0, 1e-7);
    EXPECT_NEAR(std::fabs(normal.x * n.x + normal.y * n.y + normal.z * n.z), 1.0, 1e-9);
}

// A spline edge takes the kernel's iterative solve from the picks; the result touches all three.
TEST_F(ArcTangentTest, ASplineEdgeBetweenTwoLines) {
    const Pt3D poles[5] = {{2, 0, 0}, {3, 2, 0}, {5, 2, 0}, {7, 2, 0}, {8, 0, 0}};
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2};
    ACurveClass arch;
    ASSERT_EQ(GEI_MakeEdgeFromControlPoints(3, 0, 5, 7, knots, poles, nullptr, &arch), 1);
    const Pt3D top0(-5, 5, 0), top1(15, 5, 0), side0(0, -5, 0), side1(0, 10, 0);
    LineClass top(top0, top1), side(side0, side1);
    EntData* made = nullptr;
    ASSERT_EQ(GEI_ArcTangentTo3Curves(&top, &side, &arch, Pt3D(1, 4.9, 0), Pt3D(0.1, 3.5, 0),
                                      Pt3D(3, 1.8, 0), &made),
              1);
    Owned owned(made);
    CircleClass* arc = AsArc(owned);
    ASSERT_NE(arc, nullptr);
    Pt3D centre;
    arc->GetCenter(&centre);
    const double r = arc->GetRadius();
    EXPECT_NEAR(PointLineDistance(centre, top0, top1), r, 1e-6);
    EXPECT_NEAR(PointLineDistance(centre, side0, side1), r, 1e-6);
    Pt3D nearest, tangent;
    double t = 0.0;
    ASSERT_TRUE(GEI_ClosestPointOnEdge(&arch, centre, &nearest, &tangent, &t));
    EXPECT_NEAR(Pt3DDistance(&centre, &nearest), r, 1e-6);
    EXPECT_GT(centre.y, nearest.y);  // above the arch, between the lines
}

TEST_F(ArcTangentTest, NothingWithoutACommonPlaneOrASolution) {
    LineClass p0(Pt3D(0, 0, 0), Pt3D(10, 0, 0)), p1(Pt3D(0, 3, 0), Pt3D(10, 3, 0)),
        p2(Pt3D(0, 7, 0), Pt3D(10, 7, 0));
    LineClass skew(Pt3D(5, -5, 1), Pt3D(5, 5, 4));
    LineClass up(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    ACurveClass empty;
    const Pt3D pick(5, 1, 0);
    struct Case {
        const char* name;
        EntData* curves[3];
    };
    const Case cases[] = {
        {"three parallel lines", {&p0, &p1, &p2}},
        {"a line out of the plane", {&p0, &up, &skew}},
        {"a curve without an edge", {&p0, &up, &empty}},
        {"a missing curve", {&p0, &up, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntData* made = &p0;  // must come back cleared
        EXPECT_EQ(GEI_ArcTangentTo3Curves(c.curves[0], c.curves[1], c.curves[2], pick, pick,
                                          pick, &made),
                  0);
        EXPECT_EQ(made, nullptr);
    }
    EXPECT_EQ(GEI_ArcTangentTo3Curves(&p0, &up, &p2, pick, pick, pick, nullptr), 0);
    const Pt3D bad(std::nan(""), 0, 0);
    EntData* made = nullptr;
    EXPECT_EQ(GEI_ArcTangentTo3Curves(&p0, &up, &p2, bad, pick, pick, &made), 0);
    EXPECT_EQ(made, nullptr);
}

// Intersection points with a coordinate of 1e16 or more are dropped; nearer ones are kept.
TEST_F(ArcTangentTest, FarIntersectionPointsAreDropped) {
    struct Case {
        double at;  // the crossing lies at (at, 0, 0)
        int16_t expected;
    };
    const Case cases[] = {{1e15, 1}, {-1e15, 1}, {2e16, 0}, {-2e16, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        LineClass across(Pt3D(c.at, -8, 0), Pt3D(c.at, 8, 0));
        LineClass along(Pt3D(c.at - 8, 0, 0), Pt3D(c.at + 8, 0, 0));
        Pt3D out[50];
        int16_t count = 0;
        ASSERT_EQ(GEI_IntersectCurves(&across, &along, 0, out, &count), 1);
        EXPECT_EQ(count, c.expected);
        if (count == 1) {
            EXPECT_EQ(out[0].x, c.at);
        }
    }
}

} // namespace
