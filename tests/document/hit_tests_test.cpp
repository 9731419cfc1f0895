// Tests of the geometric hit tests on the fixed view of the document layer (the view plane is
// the model's x-y plane, one unit a pixel).
#include "document/hit_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "document/entity_test_support.h"

namespace {

using zdtest::PlainEntity;

class HitTestsTest : public zdtest::EntityTest {};

void SetPoints(EntData& e, const std::vector<Pt3D>& pts) {
    e.AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
}

void SetDisplay(EntData& e, int16_t mode, const std::vector<Pt3D>& pts) {
    e.AssignDPts(pts.data(), mode, static_cast<int32_t>(pts.size()));
}

TEST_F(HitTestsTest, VerticesAreHitStrictlyInsideTheBox) {
    PlainEntity e;
    SetPoints(e, {{0, 0, 0}, {2, 0, 0}, {5, 5, 0}});
    SelFilter f;
    struct Case {
        double box[4];
        int16_t hit;
        int32_t index;
    };
    const Case cases[] = {
        {{-1, -1, 1, 1}, 1, 0},
        {{0, -1, 1, 1}, 0, -1},   // the vertex on the left border
        {{-1, -1, 1, 0}, 0, -1},  // on the top border
        {{1, -1, 3, 1}, 1, 1},
        {{4, 4, 6, 6}, 1, 2},
    };
    for (const Case& c : cases) {
        SelHit hit;
        EXPECT_EQ(HitList_PointsInBox(&e, &f, c.box, &hit), c.hit) << c.box[0];
        EXPECT_EQ(hit.Index(0), c.index);
        if (c.hit) {
            EXPECT_EQ(hit.kind, 1);
        }
    }
    // Without multiHit the first vertex ends the test; with it every one is recorded.
    const double all[4] = {-1, -1, 6, 6};
    SelHit one, every;
    HitList_PointsInBox(&e, &f, all, &one);
    EXPECT_EQ(one.IndexCount(), 1);
    f.multiHit = 1;
    HitList_PointsInBox(&e, &f, all, &every);
    EXPECT_EQ(every.IndexCount(), 3);
    EXPECT_DOUBLE_EQ(every.points[2].x, 5.0);
}

TEST_F(HitTestsTest, SegmentsPolylinesPairsAndParts) {
    // A polyline that crosses the box twice: 0,0 -> 10,0 -> 10,2 -> 0,2 through x 4..6.
    const std::vector<Pt3D> zigzag = {{0, 0, 0}, {10, 0, 0}, {10, 2, 0}, {0, 2, 0}};
    const double box[4] = {4, -1, 6, 3};
    struct Case {
        const char* what;
        int16_t mode;
        std::vector<Pt3D> pts;
        uint8_t multiHit;
        int16_t hit;
        int32_t count;
    };
    const Case cases[] = {
        {"polyline, first hit", 1, zigzag, 0, 1, 1},
        {"polyline, every hit", 1, zigzag, 1, 1, 2},
        // Pairs: 0-1 and 2-3 only; the middle segment 1-2 (x 10) is not a segment.
        {"pairs", 6, zigzag, 1, 1, 2},
        {"pairs miss the joining segment", 6, {{0, 0, 0}, {3.9, 0, 0}, {6.1, 0, 0}, {9, 0, 0}},
         1, 0, 0},
        // Two parts of two points each; the gap between them crosses the box but joins nothing.
        {"two parts", 5, {{2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {3, 0, 0}, {2, 0, 0}, {7, 0, 0},
                          {9, 0, 0}}, 1, 0, 0},
        {"second part", 5, {{2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {3, 0, 0}, {2, 0, 0}, {3, 1, 0},
                            {7, 1, 0}}, 1, 1, 1},
        // Damaged counts stop the test.
        {"parts NaN", 5, {{std::nanf(""), 0, 0}, {2, 0, 0}, {0, 0, 0}, {9, 0, 0}}, 1, 0, 0},
        {"parts negative", 5, {{-3, 0, 0}, {2, 0, 0}, {0, 0, 0}, {9, 0, 0}}, 1, 0, 0},
        {"count past the list", 5, {{1, 0, 0}, {50, 0, 0}, {0, 0, 0}, {9, 0, 0}}, 1, 0, 0},
        {"count infinite", 5, {{1, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0},
                               {0, 0, 0}, {9, 0, 0}}, 1, 0, 0},
        {"one point", 1, {{5, 0, 0}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        PlainEntity e;
        SetDisplay(e, c.mode, c.pts);
        SelFilter f;
        f.multiHit = c.multiHit;
        SelHit hit;
        EXPECT_EQ(HitTest_PolyParts(&e, &f, box, &hit), c.hit) << c.what;
        EXPECT_EQ(hit.IndexCount(), c.count) << c.what;
        if (c.count > 0) {
            EXPECT_EQ(hit.kind, 2) << c.what;
            EXPECT_EQ(hit.Index(0), -1) << c.what;
            EXPECT_NEAR(hit.points[0].x, 5.0, 1e-6) << c.what;
        }
    }
}

TEST_F(HitTestsTest, LinesOfSubtypeTwoAreTestedInPairs) {
    const double box[4] = {9, -1, 11, 4};
    const std::vector<Pt3D> pts = {{0, 0, 0}, {5, 0, 0}, {15, 3, 0}, {20, 3, 0}};
    // Segment 1-2 crosses the box; 0-1 and 2-3 do not.
    for (uint8_t subtype : {uint8_t(1), uint8_t(2)}) {
        PlainEntity line(QEN_LINE, subtype);
        SetPoints(line, pts);
        SelFilter f;
        SelHit hit;
        EXPECT_EQ(HitTest_Segments(&line, &f, box, &hit), subtype == 2 ? 0 : 1) << int(subtype);
    }
}

TEST_F(HitTestsTest, TheSegmentParameter) {
    const double box[4] = {2, -1, 4, 1};
    double t = -1;
    EXPECT_TRUE(HitTest_SegmentInBox(Pt3D(0, 0, 0), Pt3D(10, 0, 0), box, &t));
    EXPECT_NEAR(t, 0.3, 1e-12);
    EXPECT_FALSE(HitTest_SegmentInBox(Pt3D(0, 5, 0), Pt3D(10, 5, 0), box, &t));
    // A segment that maps to one pixel inside the box gives the parameter 0.
    EXPECT_TRUE(HitTest_SegmentInBox(Pt3D(3, 0, 0), Pt3D(3, 0, 1), box, &t));
    EXPECT_EQ(t, 0.0);
    // The display points of a mesh are kind 1, of other entities kind 2.
    PlainEntity mesh(QEN_MESH), other(QEN_LINE);
    for (PlainEntity* e : {&mesh, &other}) {
        SetDisplay(*e, 1, {{3, 0, 0}, {30, 0, 0}});
        SelFilter f;
        SelHit hit;
        EXPECT_EQ(HitTest_Normals(e, &f, box, &hit), 1);
        EXPECT_EQ(hit.kind, e == &mesh ? 1 : 2);
        EXPECT_EQ(hit.Index(0), 0);
    }
}

} // namespace
