// The polygon outlines of every kind, the frame constructions, and the sizes of the rectangles
// defined by points.
#include "drafting/poly_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// This suits coordinates that come from a few operations. Checks that go through angles or longer
// trigonometry pass 1e-9 instead.
constexpr double kTol = 1e-12;

void ExpectNear(const Pt3D& a, const Pt3D& b, double tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Whatever is not set here keeps the defaults of PolyShape. The tests rely on its axes being X and
// Y unless they assign others.
PolyShape Shape(uint8_t kind, std::vector<Pt3D> points) {
    PolyShape s;
    s.kind = kind;
    s.points = std::move(points);
    return s;
}

// The result lies between -180 and 180, so the difference of two angles can be off by a full turn
// and has to be reduced by the caller.
double Deg(const Pt3D& v) { return std::atan2(v.y, v.x) * 180.0 / std::numbers::pi; }

TEST(PolyOutline, FrameRectangleConstructions) {
    // A single point is the centre: a width of 4 and a height of 2 put the corners at x = ±2 and y
    // = ±1. The first corner is repeated at the end to close the outline.
    PolyShape one = Shape(kPolyFrameRect, {Pt3D(0, 0, 0)});
    one.width = 4;
    one.height = 2;
    const std::vector<Pt3D> a = PolyBuildOutline(one);
    const std::vector<Pt3D> wantA = {Pt3D(-2, 1, 0), Pt3D(2, 1, 0), Pt3D(2, -1, 0),
                                     Pt3D(-2, -1, 0), Pt3D(-2, 1, 0)};
    ASSERT_EQ(a.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        ExpectNear(a[i], wantA[i]);

    // With two points and kindParam left alone, the points are opposite corners, and no width or
    // height has to be set.
    PolyShape corners = Shape(kPolyFrameRect, {Pt3D(0, 0, 0), Pt3D(4, 2, 0)});
    const std::vector<Pt3D> b = PolyBuildOutline(corners);
    const std::vector<Pt3D> wantB = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 2, 0), Pt3D(0, 2, 0),
                                     Pt3D(0, 0, 0)};
    ASSERT_EQ(b.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        ExpectNear(b[i], wantB[i]);

    // Centre and direction: the width runs along p1 - p0, centred on p0.
    PolyShape dir = Shape(kPolyFrameRect, {Pt3D(0, 0, 0), Pt3D(0, 5, 0)});
    // This value selects the construction by centre and direction. The distance of 5 between the
    // points has no effect on the size: the rectangle reaches 4 / 2 = 2 each way along Y and 2 / 2
    // = 1 each way along X.
    dir.kindParam = 1;
    dir.width = 4;
    dir.height = 2;
    const std::vector<Pt3D> c = PolyBuildOutline(dir);
    ASSERT_EQ(c.size(), 5u);
    ExpectNear((c[0] + c[2]) * 0.5, Pt3D(0, 0, 0));
    // Only the sum 4 + 2 is checked, so either side may come first.
    EXPECT_NEAR((c[1] - c[0]).Length() + (c[2] - c[1]).Length(), 6.0, kTol);
    ExpectNear(c[0], Pt3D(1, -2, 0));
    ExpectNear(c[2], Pt3D(-1, 2, 0));
}

TEST(PolyOutline, RoundedRectangleShrinksAnOversizedRadiusOnlyForTheDrawing) {
    PolyShape s = Shape(kPolyRoundedRect, {Pt3D(0, 0, 0)});
    s.width = 10;
    s.height = 4;
    s.radius = 3;
    const std::vector<Pt3D> o = PolyBuildOutline(s);
    // Four corner arcs of 8 points each and the closing point make 33.
    ASSERT_EQ(o.size(), 33u);
    EXPECT_EQ(s.radius, 3.0);
    ExpectNear(o[32], o[0]);
    // The corner at (-5, 2): its arc runs from (-5, 1) to (-4, 2) about (-4, 1) with radius 1.
    ExpectNear(o[0], Pt3D(-5, 1, 0));
    ExpectNear(o[7], Pt3D(-4, 2, 0));
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR((o[i] - Pt3D(-4, 1, 0)).Length(), 1.0, kTol);
}

TEST(PolyOutline, InscribedCircleStoresItsRadius) {
    PolyShape s = Shape(kPolyFrameCircle, {Pt3D(0, 0, 0), Pt3D(10, 4, 0)});
    const std::vector<Pt3D> o = PolyBuildOutline(s);
    ASSERT_EQ(o.size(), 25u);
    // The circle fits the shorter side of the 10 by 4 frame, so its radius is 4 / 2 = 2.
    // PolyBuildOutline writes it back into the shape, unlike the rounded rectangle, whose radius
    // stays as given.
    EXPECT_NEAR(s.radius, 2.0, kTol);
    for (size_t i = 0; i + 1 < o.size(); ++i) {
        EXPECT_NEAR((o[i] - Pt3D(5, 2, 0)).Length(), 2.0, kTol);
        // The dot product is divided by the squared radius, 2 * 2 = 4, to get the cosine of the
        // step. The 24 steps are 360 / 24 = 15 degrees each.
        const double a = std::acos((o[i] - Pt3D(5, 2, 0)).Dot(o[i + 1] - Pt3D(5, 2, 0)) / 4.0);
        EXPECT_NEAR(a * 180 / std::numbers::pi, 15.0, 1e-9);
    }
    ExpectNear(o[24], o[0]);

    // A plane whose normal is (1, 2, 3) itself leaves no direction for the first point.
    PolyShape tilted = Shape(kPolyFrameCircle, {Pt3D(1, 1, 1)});
    const Pt3D n = Pt3D(1, 2, 3) * (1 / std::sqrt(14.0));
    // This axis is perpendicular to the normal, as 2 * 1 - 1 * 2 = 0, and the cross product below
    // completes the frame with unit length.
    tilted.xAxis = Pt3D(2, -1, 0) * (1 / std::sqrt(5.0));
    tilted.yAxis = n.Cross(tilted.xAxis);
    tilted.width = 4;
    tilted.height = 4;
    const std::vector<Pt3D> t = PolyBuildOutline(tilted);
    ASSERT_EQ(t.size(), 25u);
    for (const Pt3D& p : t)
        ExpectNear(p, Pt3D(1, 1, 1), 1e-9);
}

TEST(PolyOutline, ConicFrameWithRhoOfACircleIsTheInscribedEllipse) {
    PolyShape s = Shape(kPolyFrameConic, {Pt3D(0, 0, 0)});
    s.width = 8;
    s.height = 4;
    // This is the cosine of 45 degrees, the middle weight with which a rational quadratic curve
    // traces an exact quarter of an ellipse. The samples must then satisfy the equation with half
    // axes 8 / 2 = 4 and 4 / 2 = 2.
    s.kindParam = 1 / std::sqrt(2.0);
    const std::vector<Pt3D> o = PolyBuildOutline(s);
    ASSERT_EQ(o.size(), static_cast<size_t>(4 * kPolyConicSamples + 1));
    for (const Pt3D& p : o)
        EXPECT_NEAR(p.x * p.x / 16 + p.y * p.y / 4, 1.0, 1e-9);
}

TEST(PolyOutline, RegularPolygonSidesAndLimits) {
    struct Case {
        double param;
        size_t points;
    };
    // The side count is cut to a whole number, so 6.9 gives 6 sides and 7 points with the closing
    // one. Only 3 to 100 sides are accepted. NaN has to be refused before it becomes an integer,
    // since that conversion is undefined.
    for (const Case& c : {Case{6.9, 7}, Case{2, 0}, Case{101, 0}, Case{100, 101}, Case{3, 4},
                          Case{1e9, 0}, Case{NAN, 0}}) {
        PolyShape s = Shape(kPolyRegularInscribed, {Pt3D(0, 0, 0), Pt3D(3, 0, 0)});
        s.kindParam = c.param;
        const std::vector<Pt3D> o = PolyBuildOutline(s);
        EXPECT_EQ(o.size(), c.points) << c.param;
        for (const Pt3D& p : o)
            EXPECT_NEAR(p.Length(), 3.0, 1e-9);
    }
    // The second point is the middle of a side, at distance 1 from the centre. The vertices of the
    // triangle lie at 1 / cos(60°) = 2, one of them straight opposite at (-2, 0).
    PolyShape tri = Shape(kPolyRegularCircumscribed, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    tri.kindParam = 3;
    const std::vector<Pt3D> t = PolyBuildOutline(tri);
    ASSERT_EQ(t.size(), 4u);
    ExpectNear(t[1], Pt3D(-2, 0, 0));
    for (const Pt3D& p : t)
        EXPECT_NEAR(p.Length(), 2.0, kTol);

    // A circumscribed hexagon: its side midpoint stays at the apothem.
    PolyShape hex = Shape(kPolyRegularCircumscribed, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    hex.kindParam = 6;
    const std::vector<Pt3D> h = PolyBuildOutline(hex);
    ASSERT_EQ(h.size(), 7u);
    bool onSide = false;
    // The search covers all sides because the test does not fix which one is listed first.
    for (size_t i = 0; i + 1 < h.size(); ++i)
        onSide |= ((h[i] + h[i + 1]) * 0.5 - Pt3D(1, 0, 0)).Length() < 1e-9;
    EXPECT_TRUE(onSide);
}

TEST(PolyOutline, StarAlternatesOuterAndInnerVertices) {
    for (uint32_t free : {0u, 1u}) {
        PolyShape s = Shape(kPolyStar, {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 4, 0)});
        s.kindParam = 5;
        s.freeInnerVertex = free;
        const std::vector<Pt3D> o = PolyBuildOutline(s);
        ASSERT_EQ(o.size(), 11u);
        for (size_t k = 0; k < 10; ++k)
            EXPECT_NEAR(o[k].Length(), k % 2 ? 4.0 : 10.0, 1e-9) << k;
        // Angles wrap at 180 degrees: from 144 to -144 the difference is -288, which the remainder
        // turns into 72. The last round, k = 8, uses the closing point o[10].
        for (size_t k = 0; k < 10; k += 2)
            EXPECT_NEAR(std::remainder(Deg(o[k + 2]) - Deg(o[k]), 360.0), 72.0, 1e-9);
        if (free == 0) {
            // Without the free inner vertex only the distance of the inner point counts, and the
            // vertex sits at half a step, 72 / 2 = 36 degrees. With it, the 90 degrees of the
            // inner point are kept.
            EXPECT_NEAR(Deg(o[1]), 36.0, 1e-9);
        } else {
            // Each inner vertex keeps the inner point's angle plus whole steps.
            EXPECT_NEAR(std::remainder(Deg(o[1]) - 90.0, 72.0), 0.0, 1e-9);
        }
        ExpectNear(o[10], o[0]);
    }
    PolyShape many = Shape(kPolyStar, {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 4, 0)});
    // A star takes at most 50 tips, and 50 give 2 * 50 + 1 = 101 points.
    many.kindParam = 51;
    EXPECT_TRUE(PolyBuildOutline(many).empty());
    many.kindParam = 50;
    EXPECT_EQ(PolyBuildOutline(many).size(), 101u);
}

TEST(PolyOutline, PointRectanglesKeepSignedSizes) {
    PolyShape s = Shape(kPolyCentredRect, {Pt3D(0, 0, 0), Pt3D(-3, 1, 0)});
    PolyUpdateSizes(s);
    EXPECT_NEAR(s.width, -6.0, kTol);
    EXPECT_NEAR(s.height, 2.0, kTol);
    // The setters move the defining point: half of -8 puts its x at -4 and leaves y alone. The
    // negative sign keeps it on the left of the centre.
    PolySetWidth(s, -8);
    ExpectNear(s.points[1], Pt3D(-4, 1, 0));
    PolySetHeight(s, 4);
    ExpectNear(s.points[1], Pt3D(-4, 2, 0));
    EXPECT_EQ(PolyBuildOutline(s).size(), 5u);

    PolyShape corner = Shape(kPolyCornerRect, {Pt3D(1, 1, 0), Pt3D(3, 2, 0)});
    PolyUpdateSizes(corner);
    // Here the first point is a corner and not the centre, so the sizes are the plain differences
    // 3 - 1 and 2 - 1, without doubling.
    EXPECT_NEAR(corner.width, 2.0, kTol);
    EXPECT_NEAR(corner.height, 1.0, kTol);
    const std::vector<Pt3D> o = PolyBuildOutline(corner);
    ExpectNear(o[2], Pt3D(3, 2, 0));

    // By three points the axes follow the first side.
    PolyShape three =
        Shape(kPolyCornerRect3, {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(-1, 2, 0)});
    PolyUpdateSizes(three);
    ExpectNear(three.xAxis, Pt3D(0, 1, 0));
    ExpectNear(three.yAxis, Pt3D(-1, 0, 0));
    EXPECT_NEAR(three.width, 2.0, kTol);
    EXPECT_NEAR(three.height, 1.0, kTol);
    PolySetHeight(three, 3);
    // The third point is measured from the second one along the new Y axis: (0, 2) + 3 * (-1, 0) =
    // (-3, 2).
    ExpectNear(three.points[2], Pt3D(-3, 2, 0));
}

TEST(PolyOutline, KindsWithoutAnOutline) {
    // A frame rectangle does have an outline, but it needs at least one point, and the shapes here
    // have none.
    for (uint8_t kind : {uint8_t(0), uint8_t(14), uint8_t(kPolyFrameRect)}) {
        PolyShape s = Shape(kind, {});
        EXPECT_TRUE(PolyBuildOutline(s).empty()) << int(kind);
    }
    std::vector<Pt3D> many(5000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = Pt3D(std::cos(i * 0.001), std::sin(i * 0.001), 0);
    PolyShape points = Shape(kPolyPoints, many);
    EXPECT_EQ(PolyBuildOutline(points).size(), 5000u);
}

}  // namespace
