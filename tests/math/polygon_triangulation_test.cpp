// Tests of the polygon triangulation: orientation, tiny triangles, vertices on and inside
// candidate triangles, and an outline with a hole joined by a bridge.
#include "math/polygon_triangulation.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "base/memory.h"
#include "math/plane_geometry.h"

namespace {

struct Result {
    int16_t flag = 0;
    std::vector<std::tuple<int, int, int>> tris;
};

Result Triangulate(const std::vector<Pt3D>& pts, Pt3D normal = Pt3D(0, 0, 1)) {
    Result r;
    PolyTriangle* tris = nullptr;
    int32_t count = -1;
    r.flag = TriangulatePolygon(pts.data(), static_cast<int32_t>(pts.size()), &normal, &tris, &count);
    for (int32_t i = 0; i < count; ++i) {
        r.tris.emplace_back(tris[i].corner1, tris[i].corner2, tris[i].corner3);
        EXPECT_EQ(tris[i].extra[0], -1);
        EXPECT_EQ(tris[i].extra[4], -1);
    }
    MemFree(tris);
    return r;
}

double TotalArea(const std::vector<Pt3D>& pts, const Result& r) {
    double sum = 0;
    for (auto [a, b, c] : r.tris) {
        const Pt3D t[3] = {pts[a], pts[b], pts[c]};
        sum += TriangleArea(t);
    }
    return sum;
}

class Triangulation : public ::testing::Test {
protected:
    void TearDown() override { MemSetFailAfter(-1); }
};

TEST_F(Triangulation, SquareInFillingDirectionGivesTwoTriangles) {
    const std::vector<Pt3D> cw = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const Result r = Triangulate(cw);
    EXPECT_EQ(r.flag, 1);
    const std::vector<std::tuple<int, int, int>> expect = {{0, 1, 2}, {2, 3, 0}};
    EXPECT_EQ(r.tris, expect);
}

TEST_F(Triangulation, SquareTheOtherWayGivesNothing) {
    const std::vector<Pt3D> ccw = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Result r = Triangulate(ccw);
    EXPECT_EQ(r.flag, 1);
    EXPECT_TRUE(r.tris.empty());
}

TEST_F(Triangulation, SingleTriangleAndTinyTriangle) {
    const Result one = Triangulate({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    const std::vector<std::tuple<int, int, int>> expect = {{0, 1, 2}};
    EXPECT_EQ(one.tris, expect);
    // Area 0.00025: below the least triangle area.
    const Result tiny = Triangulate({{0, 0, 0}, {0.5, 0.001, 0}, {1, 0, 0}});
    EXPECT_EQ(tiny.flag, 1);
    EXPECT_TRUE(tiny.tris.empty());
    const Result few = Triangulate({{0, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(few.flag, 1);
    EXPECT_TRUE(few.tris.empty());
}

TEST_F(Triangulation, VertexInsideBlocksAndVertexOnEdgeDoesNot) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    EXPECT_EQ(PolyTri_TriangleIsEmpty(0, 1, 2, 5, pts.data()), 0);  // (1,1) inside
    const std::vector<Pt3D> onEdge = {{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(PolyTri_TriangleIsEmpty(0, 1, 2, 4, onEdge.data()), 1);  // (2,0) on an edge
    // A coincident copy of a corner does not block either.
    const std::vector<Pt3D> dup = {{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(PolyTri_TriangleIsEmpty(0, 1, 2, 4, dup.data()), 1);
}

TEST_F(Triangulation, SegmentsClearAtEndsButNotWhenCrossing) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}, {3, 3, 0}};
    EXPECT_EQ(PolyTri_SegmentsClear(0, 1, 2, 3, pts.data(), 3), 0);  // an X
    EXPECT_EQ(PolyTri_SegmentsClear(0, 1, 4, 5, pts.data(), 3), 1);  // coincident end
    EXPECT_EQ(PolyTri_SegmentsClear(0, 1, 1, 5, pts.data(), 3), 1);  // shared index
}

TEST_F(Triangulation, SquareWithHoleThroughBridge) {
    // Outer square run clockwise, a bridge to the inner square run the other way, and back.
    const std::vector<Pt3D> pts = {
        {0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0},  // outer, closed
        {3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}, {3, 3, 0},      // hole, reversed
        {0, 0, 0}};                                                 // back over the bridge
    const Result r = Triangulate(pts);
    EXPECT_EQ(r.flag, 1);
    ASSERT_FALSE(r.tris.empty());
    // Nothing covers the hole, and nothing covers more than the ring.
    const Pt3D centre(5, 5, 0);
    for (auto [a, b, c] : r.tris) {
        const Pt3D t[3] = {pts[a], pts[b], pts[c]};
        EXPECT_NE(PointInTriangle3D(&centre, t), 1);
        EXPECT_GE(TriangleArea(t), 0.001);
    }
    // The ring is covered exactly once: the place the bridge passes twice is not filled again.
    EXPECT_NEAR(TotalArea(pts, r), 100.0 - 16.0, 1e-9);
    EXPECT_EQ(r.tris.size(), 8u);
}

TEST_F(Triangulation, AllocationFailureGivesNullAndZero) {
    const std::vector<Pt3D> cw = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    PolyTriangle* tris = reinterpret_cast<PolyTriangle*>(1);
    int32_t count = 5;
    const Pt3D n(0, 0, 1);
    MemSetFailAfter(0);
    EXPECT_EQ(TriangulatePolygon(cw.data(), 4, &n, &tris, &count), 0);
    EXPECT_EQ(tris, nullptr);
    EXPECT_EQ(count, 0);
}

}  // namespace
