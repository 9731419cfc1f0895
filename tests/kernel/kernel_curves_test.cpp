// The curve services on plain edges: straight, segment and arc wires and what they refuse,
// evaluation in an edge's own sense, splits, offsets, projections, tangent points,
// intersections and plane cuts, spline data and joins, the arc tangent to three edges, and the
// face sheets and vertex positions the importers use.
#include "kernel_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kernel/queries/body_queries.h"
#include "kernel/curves/kernel_curve_eval.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/curves/kernel_wires.h"
#include "common/test_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectPt(const Pt3D& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

KernelRef FirstEdge(const BodyPtr& body) {
    return KernelRef{body.get(), KernelKind::Edge, 1};
}

BodyPtr Straight(const Pt3D& a, const Pt3D& b) {
    BodyData* wire = nullptr;
    const KernelResult r = KernelMakeStraightWire(a, b, &wire);
    EXPECT_TRUE(r.ok()) << r.Message();
    return BodyPtr(wire);
}

}  // namespace

TEST_F(KernelTest, StraightSegmentAndArcWiresAndWhatTheyRefuse) {
    BodyPtr line = Straight(Pt3D(0, 0, 0), Pt3D(3, 4, 0));
    EXPECT_EQ(KernelCount(line.get(), KernelKind::Edge), 1);
    EXPECT_NEAR(GEI_EdgeLength(FirstEdge(line)), 5.0, 1e-12);
    Pt3D start, end;
    ASSERT_TRUE(KernelEdgeCurveEnds(FirstEdge(line), &start, &end));
    ExpectPt(start, 0, 0, 0);
    ExpectPt(end, 3, 4, 0);
    EXPECT_TRUE(KernelIsCurveEdge(FirstEdge(line)));
    EXPECT_FALSE(KernelIsCurveEdge(KernelRef::Of(line.get())));
    EXPECT_FALSE(KernelIsCurveEdge(KernelRef()));

    const double nan = std::nan("");
    BodyData* none = nullptr;
    EXPECT_EQ(KernelMakeStraightWire(Pt3D(1, 1, 1), Pt3D(1, 1, 1 + 1e-7), &none).code,
              KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelMakeStraightWire(Pt3D(nan, 0, 0), Pt3D(1, 0, 0), &none).code,
              KERR_BAD_ARGUMENT);
    EXPECT_EQ(none, nullptr);

    // Segments of point pairs: a pair without length has no edge; no pair with one fails.
    const Pt3D pairs[6] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 2, 2),
                           Pt3D(2, 2, 2), Pt3D(0, 1, 0), Pt3D(0, 3, 0)};
    BodyData* segments = nullptr;
    ASSERT_TRUE(KernelMakeSegmentEdges(pairs, 6, &segments).ok());
    BodyPtr segmentsOwner(segments);
    EXPECT_EQ(KernelCount(segments, KernelKind::Edge), 2);
    EXPECT_EQ(KernelMakeSegmentEdges(pairs + 2, 2, &none).code, KERR_MAKE_SHAPE);
    EXPECT_EQ(KernelMakeSegmentEdges(pairs, 1, &none).code, KERR_BAD_ARGUMENT);

    // The arc through three points; three points on a line make none.
    BodyData* arc = nullptr;
    ASSERT_TRUE(KernelMakeArcWire(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0), &arc).ok());
    BodyPtr arcOwner(arc);
    EXPECT_NEAR(GEI_EdgeLength(KernelRef{arc, KernelKind::Edge, 1}), kPi, 1e-9);
    EXPECT_FALSE(KernelMakeArcWire(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), &none).ok());
    EXPECT_EQ(none, nullptr);
}

TEST_F(KernelTest, EvaluationFollowsTheFraction) {
    BodyPtr line = Straight(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    const KernelRef edge = FirstEdge(line);
    Pt3D point, derivative;
    ASSERT_TRUE(KernelEdgePointAt(edge, 0.25, &point, &derivative));
    ExpectPt(point, 0.5, 0, 0);
    ExpectPt(derivative, 2, 0, 0);
    double length = 0.0;
    ASSERT_TRUE(KernelEdgeArcLength(edge, 0.0, 1.0, 0.25, &length));
    EXPECT_NEAR(length, 1.5, 1e-9);  // the fractions in either order
    double t = 0.0;
    Pt3D tangent;
    ASSERT_TRUE(KernelEdgePointAtLength(edge, 0.5, &t, &point, &tangent));
    EXPECT_NEAR(t, 0.25, 1e-9);
    ExpectPt(tangent, 1, 0, 0);
    ASSERT_TRUE(KernelEdgePointAtLength(edge, 9.0, &t, &point, &tangent));
    EXPECT_NEAR(t, 1.0, 1e-12);  // past the end: the end
    Pt3D curvature(1, 1, 1);
    ASSERT_TRUE(KernelEdgeFrame(edge, 0.5, &point, &curvature));
    ExpectPt(curvature, 0, 0, 0);
    ASSERT_TRUE(KernelClosestPointOnEdge(edge, Pt3D(1, 1, 0), &point, &tangent, &t));
    ExpectPt(point, 1, 0, 0);
    EXPECT_NEAR(t, 0.5, 1e-9);

    // A circle of radius 2 bends towards its centre with curvature 1/2.
    BodyData* circle = nullptr;
    ASSERT_EQ(GEI_MakeEllipseWire(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2.0, &circle), 1);
    BodyPtr circleOwner(circle);
    ASSERT_TRUE(KernelEdgeFrame(KernelRef{circle, KernelKind::Edge, 1}, 0.0, &point, &curvature));
    EXPECT_NEAR(curvature.Length(), 0.5, 1e-9);
    EXPECT_NEAR(point.x * curvature.x + point.y * curvature.y, -1.0, 1e-9);

    const double nan = std::nan("");
    EXPECT_FALSE(KernelEdgePointAt(edge, nan, &point, &derivative));
    EXPECT_FALSE(KernelEdgeArcLength(edge, 0.0, 0.0, nan, &length));
    EXPECT_FALSE(KernelEdgePointAtLength(edge, nan, &t, &point, &tangent));
    EXPECT_FALSE(KernelEdgePointAt(KernelRef::Of(line.get()), 0.5, &point, &derivative));
    EXPECT_FALSE(KernelClosestPointOnEdge(KernelRef(), Pt3D(), &point, &tangent, &t));
}

TEST_F(KernelTest, SplitsOffsetsProjectionsAndCuts) {
    BodyPtr line = Straight(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    BodyData* pieces[2] = {nullptr, nullptr};
    ASSERT_TRUE(KernelSplitEdgeAt(FirstEdge(line), Pt3D(0.5, 1, 0), pieces));
    BodyPtr first(pieces[0]), second(pieces[1]);
    EXPECT_NEAR(GEI_EdgeLength(FirstEdge(first)), 0.5, 1e-9);
    EXPECT_NEAR(GEI_EdgeLength(FirstEdge(second)), 1.5, 1e-9);
    BodyData* atEnd[2] = {nullptr, nullptr};
    EXPECT_FALSE(KernelSplitEdgeAt(FirstEdge(line), Pt3D(2, 0, 0), atEnd));
    EXPECT_EQ(atEnd[0], nullptr);
    EXPECT_EQ(atEnd[1], nullptr);

    // Positive offsets go towards tangent x normal.
    BodyPtr offset(KernelOffsetEdge(FirstEdge(line), Pt3D(0, 0, 1), 1.0));
    ASSERT_TRUE(offset);
    Pt3D start, end;
    ASSERT_TRUE(KernelEdgeCurveEnds(FirstEdge(offset), &start, &end));
    ExpectPt(start, 0, -1, 0);
    ExpectPt(end, 2, -1, 0);
    EXPECT_EQ(KernelOffsetEdge(FirstEdge(line), Pt3D(), 1.0), nullptr);

    BodyPtr slanted = Straight(Pt3D(0, 0, 1), Pt3D(2, 0, 3));
    BodyPtr flat(KernelProjectEdgeToPlane(FirstEdge(slanted), Pt3D(0, 0, 0), Pt3D(0, 0, 1)));
    ASSERT_TRUE(flat);
    ASSERT_TRUE(KernelEdgeCurveEnds(FirstEdge(flat), &start, &end));
    ExpectPt(start, 0, 0, 0);
    ExpectPt(end, 2, 0, 0);
    EXPECT_EQ(KernelProjectEdgeToPlane(FirstEdge(slanted), Pt3D(), Pt3D()), nullptr);

    // Lines from (2, 0) touch the unit circle at x = 1/2.
    BodyData* circle = nullptr;
    ASSERT_EQ(GEI_MakeEllipseWire(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1.0, &circle), 1);
    BodyPtr circleOwner(circle);
    Pt3D touch[4];
    ASSERT_EQ(KernelTangentPointsFrom(KernelRef{circle, KernelKind::Edge, 1}, Pt3D(2, 0, 0),
                                      Pt3D(0, 0, 1), touch, 4),
              2);
    for (const Pt3D& p : {touch[0], touch[1]}) {
        EXPECT_NEAR(p.x, 0.5, 1e-6);
        EXPECT_NEAR(std::fabs(p.y), std::sqrt(0.75), 1e-6);
    }
    EXPECT_EQ(KernelTangentPointsFrom(KernelRef{circle, KernelKind::Edge, 1}, Pt3D(2, 0, 0),
                                      Pt3D(0, 0, 1), touch, 1),
              1);

    // Crossing wires meet once; the capacity caps the points; a plane cuts the line once.
    BodyPtr across = Straight(Pt3D(1, -1, 0), Pt3D(1, 1, 0));
    Pt3D found[4];
    int16_t count = -1;
    ASSERT_TRUE(KernelCurveIntersections(line.get(), across.get(), found, 4, &count));
    ASSERT_EQ(count, 1);
    ExpectPt(found[0], 1, 0, 0, 1e-7);
    BodyPtr diameter = Straight(Pt3D(0, -2, 0), Pt3D(0, 2, 0));
    ASSERT_TRUE(KernelCurveIntersections(circle, diameter.get(), found, 4, &count));
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(KernelCurveIntersections(circle, diameter.get(), found, 1, &count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(KernelPlaneSliceVertices(line.get(), Pt3D(1.5, 0, 0), Pt3D(1, 0, 0), found, 4,
                                         &count));
    ASSERT_EQ(count, 1);
    ExpectPt(found[0], 1.5, 0, 0, 1e-7);
    EXPECT_FALSE(KernelPlaneSliceVertices(line.get(), Pt3D(), Pt3D(), found, 4, &count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(KernelCurveIntersections(nullptr, line.get(), found, 4, &count));
}

TEST_F(KernelTest, SplineDataAndJoins) {
    const Pt3D poles[5] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {5, 2, 0}, {6, 0, 0}};
    const double stored[7] = {0, 0, 0, 1, 2, 2, 2};  // n + degree - 1
    BodyData* wire = nullptr;
    ASSERT_EQ(KernelMakeNurbsWire(3, 0, 5, 7, stored, poles, nullptr, &wire), 1);
    BodyPtr cubic(wire);
    KernelSplineData data;
    ASSERT_TRUE(KernelEdgeSplineData(FirstEdge(cubic), false, &data));
    EXPECT_EQ(data.degree, 3);
    EXPECT_EQ(data.rational, 0);
    ASSERT_EQ(data.points.size(), 5u);
    ExpectPt(data.points[1], 1, 2, 0);
    EXPECT_EQ(data.knots, std::vector<double>(stored, stored + 7));
    EXPECT_EQ(data.weights, std::vector<double>(5, 1.0));
    EXPECT_DOUBLE_EQ(data.start, 0.0);
    EXPECT_DOUBLE_EQ(data.end, 2.0);
    EXPECT_FALSE(KernelEdgeSplineData(KernelRef(), false, &data));

    // Two straight pieces meeting at (1, 0, 0): joined in a line, refused with a kink when smooth.
    BodyPtr a = Straight(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    BodyPtr b = Straight(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    BodyPtr c = Straight(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    BodyData* joined = nullptr;
    ASSERT_TRUE(KernelJoinSplineEdges(FirstEdge(a), FirstEdge(b), true, &joined).ok());
    BodyPtr joinedOwner(joined);
    EXPECT_NEAR(GEI_EdgeLength(KernelRef{joined, KernelKind::Edge, 1}), 2.0, 1e-9);
    BodyData* kinked = nullptr;
    EXPECT_FALSE(KernelJoinSplineEdges(FirstEdge(a), FirstEdge(c), true, &kinked).ok());
    EXPECT_EQ(kinked, nullptr);
    ASSERT_TRUE(KernelJoinSplineEdges(FirstEdge(a), FirstEdge(c), false, &kinked).ok());
    BodyPtr kinkedOwner(kinked);
    EXPECT_NEAR(GEI_EdgeLength(KernelRef{kinked, KernelKind::Edge, 1}), 2.0, 1e-9);
}

TEST_F(KernelTest, ArcTangentToThreeEdges) {
    // The circle inside the triangle (0,0), (2,0), (0,2): radius 2 - sqrt(2), centre (r, r).
    BodyPtr bottom = Straight(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    BodyPtr left = Straight(Pt3D(0, 0, 0), Pt3D(0, 2, 0));
    BodyPtr slope = Straight(Pt3D(2, 0, 0), Pt3D(0, 2, 0));
    const double r = 2.0 - std::sqrt(2.0);
    const KernelRef edges[3] = {FirstEdge(bottom), FirstEdge(left), FirstEdge(slope)};
    const Pt3D picks[3] = {Pt3D(r, 0.01, 0), Pt3D(0.01, r, 0), Pt3D(0.99, 0.99, 0)};
    Pt3D touch[3];
    double radius = 0.0;
    ASSERT_TRUE(KernelArcTangentTo3Edges(edges, picks, touch, &radius));
    EXPECT_NEAR(radius, r, 1e-7);
    ExpectPt(touch[0], r, 0, 0, 1e-7);
    ExpectPt(touch[1], 0, r, 0, 1e-7);
    ExpectPt(touch[2], 1, 1, 0, 1e-7);

    // No common plane, or a pick that is not a number: no circle.
    BodyPtr up = Straight(Pt3D(0, 0, 0), Pt3D(0, 0, 2));
    const KernelRef skew[3] = {FirstEdge(bottom), FirstEdge(left), FirstEdge(up)};
    EXPECT_FALSE(KernelArcTangentTo3Edges(skew, picks, touch, &radius));
    const Pt3D badPicks[3] = {picks[0], picks[1], Pt3D(std::nan(""), 0, 0)};
    EXPECT_FALSE(KernelArcTangentTo3Edges(edges, badPicks, touch, &radius));
}

TEST_F(KernelTest, FaceSheetsKeepIdsAndColoursAndVerticesHavePositions) {
    BodyPtr block = Block(0, 0, 0, 1, 2, 3);
    GEI_AssignIds(block.get(), 1);
    KernelSetColor(KernelRef::Of(block.get()), KernelRgb{1.0, 0.0, 0.0});
    const KernelRef face{block.get(), KernelKind::Face, 2};
    KernelSetColor(face, KernelRgb{0.0, 1.0, 0.0});
    for (int32_t k : {1, 2}) {
        SCOPED_TRACE(k);
        BodyPtr sheet(KernelFaceSheet(block.get(), k));
        ASSERT_TRUE(sheet);
        EXPECT_EQ(KernelCount(sheet.get(), KernelKind::Face), 1);
        EXPECT_EQ(GEI_GetEntityId(KernelRef{sheet.get(), KernelKind::Face, 1}),
                  GEI_GetEntityId(KernelRef{block.get(), KernelKind::Face, k}));
        std::vector<int32_t> blockEdgeIds;
        for (const KernelRef& e : KernelEdgesOfFace(KernelRef{block.get(), KernelKind::Face, k}))
            blockEdgeIds.push_back(GEI_GetEntityId(e));
        std::vector<int32_t> sheetEdgeIds = Ids(sheet.get(), KernelKind::Edge);
        std::sort(blockEdgeIds.begin(), blockEdgeIds.end());
        std::sort(sheetEdgeIds.begin(), sheetEdgeIds.end());
        EXPECT_EQ(sheetEdgeIds, blockEdgeIds);
        KernelRgb colour;
        ASSERT_EQ(KernelGetColor(KernelRef{sheet.get(), KernelKind::Face, 1}, 0, &colour), 1);
        // The face's own colour, else the body's.
        EXPECT_DOUBLE_EQ(colour.r, k == 2 ? 0.0 : 1.0);
        EXPECT_DOUBLE_EQ(colour.g, k == 2 ? 1.0 : 0.0);
    }
    EXPECT_EQ(KernelFaceSheet(block.get(), 0), nullptr);
    EXPECT_EQ(KernelFaceSheet(block.get(), 7), nullptr);
    EXPECT_EQ(KernelFaceSheet(nullptr, 1), nullptr);

    std::vector<Pt3D> all(8);
    int32_t count = 0;
    ASSERT_EQ(KernelGetVertexPositions(block.get(), all.data(), 8, &count), 1);
    ASSERT_EQ(count, 8);
    for (int32_t i = 0; i < count; ++i) {
        Pt3D p;
        ASSERT_TRUE(KernelVertexPosition(KernelRef{block.get(), KernelKind::Vertex, i + 1}, &p));
        ExpectPt(p, all[static_cast<size_t>(i)].x, all[static_cast<size_t>(i)].y,
                 all[static_cast<size_t>(i)].z);
    }
    Pt3D p;
    EXPECT_FALSE(KernelVertexPosition(face, &p));
    EXPECT_FALSE(KernelVertexPosition(KernelRef{block.get(), KernelKind::Vertex, 9}, &p));
    EXPECT_FALSE(KernelVertexPosition(KernelRef(), &p));
}

TEST_F(KernelTest, AnEdgeLengthByItsIdAndNoneForAnIdTheBodyLacks) {
    BodyData* raw = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &raw).ok());
    BodyPtr block(raw);
    GEI_AssignIds(block.get(), 1);
    int32_t ids[12] = {};
    ASSERT_EQ(KernelCollectIds(block.get(), 2, ids, 12), 12);
    double total = 0.0;
    for (int32_t id : ids) {
        const double length = GEI_EdgeLengthById(block.get(), id);
        EXPECT_TRUE(std::fabs(length - 1) < 1e-9 || std::fabs(length - 2) < 1e-9 ||
                    std::fabs(length - 3) < 1e-9)
            << id << ": " << length;
        total += length;
    }
    EXPECT_NEAR(total, 24.0, 1e-9);
    EXPECT_EQ(GEI_EdgeLengthById(block.get(), -1), 0.0);
    EXPECT_EQ(GEI_EdgeLengthById(block.get(), 999999), 0.0);
    EXPECT_EQ(GEI_EdgeLengthById(nullptr, ids[0]), 0.0);
}

// Display points of an edge far larger than the chord asked for: the deflection would place
// tens of millions of points on a circle of radius 1e14 drawn to 0.05 (a spline text file of a
// hundred bytes made one and ran out of memory); the edge gets even steps within the points the
// caller takes, in a child whose address space has no room for the deflection's points. A small
// circle keeps the deflection's points.
TEST_F(KernelTest, DisplayPointsOfAHugeEdgeStayWithinThePointsAsked) {
    if (!zdtest::CanCapAddressSpace())
        GTEST_SKIP() << "the sanitizers reserve their shadow memory as address space";
    auto circle = [](double radius) {
        BodyData* edge = nullptr;
        const KernelResult r = KernelMakeEllipseEdge(Pt3D(), Pt3D(0, 0, 1), Pt3D(radius, 0, 0),
                                                     1.0, 0.0, 2 * kPi, &edge);
        EXPECT_TRUE(r.ok()) << r.Message();
        return BodyPtr(edge);
    };
    BodyPtr small = circle(2.0);
    std::vector<Pt3D> points(4000);
    const int32_t n = KernelFacetEdge(FirstEdge(small), 0.05, true, false, points.data(), 4000);
    EXPECT_GT(n, 8);
    EXPECT_LT(n, 200) << "the deflection's points, not 4000 even steps";
    BodyPtr huge = circle(1e14);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!zdtest::CapAddressSpace(size_t(512) << 20))
                std::_Exit(2);
            std::vector<Pt3D> out(4000);
            const int32_t m = KernelFacetEdge(FirstEdge(huge), 0.05, true, false, out.data(), 4000);
            std::_Exit(m >= 2 && m <= 4000 && std::fabs(std::hypot(out[0].x, out[0].y) - 1e14) < 1e3
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Every caller that draws an edge samples it the same bounded way: a circle of radius 1e20 (a
// damaged Illustrator file's curve) and ellipses as thin as 1e-9 and 1e-95 of their length (an
// older-format file's), drawn as a window draws them and as a body's edges are drawn, give at
// most the points asked for and the curve's own ends, in a child whose address space is capped
// and which an endless sampling would keep from ending.
TEST_F(KernelTest, ExtremeEdgesAreDrawnWithinBoundedPointsByEveryCaller) {
    if (!zdtest::CanCapAddressSpace())
        GTEST_SKIP() << "the sanitizers reserve their shadow memory as address space";
    struct Case {
        const char* name;
        double radius;
        double ratio;
    };
    const Case cases[] = {{"circle of 1e20", 1e20, 1.0}, {"ellipse 1e-9 thin", 1e6, 1e-9},
                          {"ellipse of 1e90 and 1e-5", 1e90, 1e-95}};
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* made = nullptr;
        const KernelResult r = KernelMakeEllipseEdge(Pt3D(), Pt3D(0, 0, 1), Pt3D(c.radius, 0, 0),
                                                     c.ratio, 0.0, 2 * kPi, &made);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr edge(made);
        EXPECT_EXIT(
            {
                alarm(60);  // a sampling that never ends is a failure, not a hang of the suite
                if (!zdtest::CapAddressSpace(size_t(512) << 20))
                    std::_Exit(2);
                for (bool alternate : {false, true}) {
                    std::vector<Pt3D> out(200);
                    const int32_t m =
                        KernelFacetEdge(FirstEdge(edge), 0.001, true, alternate, out.data(), 200);
                    if (m < 2 || m > 200 || std::fabs(out[0].x - c.radius) > c.radius * 1e-9)
                        std::_Exit(3);
                }
                const std::vector<Pt3D> drawn = KernelEdgePolyline(FirstEdge(edge));
                std::_Exit(drawn.size() >= 2 && drawn.size() <= 4000 &&
                                   std::fabs(drawn.front().x - c.radius) <= c.radius * 1e-9
                               ? 0
                               : 4);
            },
            ::testing::ExitedWithCode(0), "");
    }
    GTEST_FLAG_SET(death_test_style, style);
}
