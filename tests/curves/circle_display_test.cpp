// Tests of circle display and picking: the display polyline by quality, extents, the centre
// pick rule, the screen box test at an arc's centre, quadrant snap points and the EPS arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "curves/circle_test_support.h"
#include "math/matrix3d.h"
#include "views/view_class.h"
#include "document/selection/select_set.h"
#include "common/recording_draw.h"

namespace {

using circletest::CircleTest;
using circletest::ExpectNear;
using circletest::MakeCircle;
using circletest::Owned;

// Widens a display point to the double type that ExpectNear compares.
Pt3D D(const DPt3D& p) { return Pt3D(&p); }

// The number of display points depends on the quality alone, not on the sweep: the full circle and
// the quarter arc get the same count.
TEST_F(CircleTest, DisplayPointsByQuality) {
    struct Case {
        uint8_t quality;
        int32_t count;
    };
    // The counts do not rise steadily: 0 and 1 share 10 points, and 5 falls back to the 80 of
    // quality 3.
    const Case cases[] = {{0, 10}, {1, 10}, {2, 45}, {3, 80}, {4, 100}, {5, 80}};
    auto full = MakeCircle(2, {{0, 0, 0}, {2, 0, 0}});
    auto arc = MakeCircle(4, {{1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}});
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.quality));
        full->Header.displayQuality = k.quality;
        full->Tessellate(0, 0, 0);
        ASSERT_EQ(full->NumDPts, k.count);
        // A closed circle repeats its first point as its last with no tolerance, so the polyline
        // has no gap.
        EXPECT_EQ(full->DPts[0].x, full->DPts[k.count - 1].x);
        EXPECT_EQ(full->DPts[0].y, full->DPts[k.count - 1].y);
        for (int32_t i = 0; i < k.count; ++i)
            EXPECT_NEAR(std::hypot(full->DPts[i].x, full->DPts[i].y), 2.0, 1e-4);
        arc->Header.displayQuality = k.quality;
        arc->Tessellate(0, 0, 0);
        ASSERT_EQ(arc->NumDPts, k.count);
        ExpectNear(D(arc->DPts[0]), Pt3D(1, 0, 0), 1e-6);
        // The end point gets a wider tolerance than the start because it is reached by repeated
        // turning, which gathers rounding error.
        ExpectNear(D(arc->DPts[k.count - 1]), Pt3D(0, 1, 0), 1e-5);
    }
    // Quality 0 on the quarter arc: each point 10 degrees on from the one before.
    arc->Header.displayQuality = 0;
    arc->Tessellate(0, 0, 0);
    for (int32_t i = 0; i < 10; ++i) {
        // Ten points make nine steps, so a 90 degree sweep advances 90 / 9 = 10 degrees at a time.
        const double a = i * 10.0 * M_PI / 180.0;
        ExpectNear(D(arc->DPts[i]), Pt3D(std::cos(a), std::sin(a), 0), 1e-5);
    }
    // A negative radius leaves the display points as they are.
    arc->Radius = -1.0;
    EXPECT_EQ(arc->Tessellate(0, 0, 0), 0);
    // The 10 points are those of the quality 0 run above; the refused call neither freed nor
    // recounted them.
    EXPECT_EQ(arc->NumDPts, 10);
}

// Comparing bytes tells 0.0 from -0.0, which == treats as equal.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The display points are the start point turned again and again by one step about the normal,
// each widened, turned by the rotation's matrix and narrowed as a single point is, to the bit
// (zero signs included); the bounds over them are the least and greatest of every coordinate.
TEST_F(CircleTest, DisplayPointsAreTheStartTurnedStepByStepToTheBit) {
    struct Case {
        Pt3D centre, normal, xAxis;
        double radius, start, end;  // degrees; a full circle from 0 to 360
        uint8_t quality;
    };
    // The rows mix flipped, tilted and non-unit normals with centres off the origin. The X axis
    // matters only in the last three rows, since full circles are built without it.
    const Case cases[] = {
        {{5, 5, 3}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.0, 360.0, 3},
        {{395, 5, 0}, {0, 0, -1}, {1, 0, 0}, 2.0, 0.0, 360.0, 3},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0, 360.0, 4},
        {{-3.5, 0, 7}, {1, 0, 0}, {0, 1, 0}, 0.75, 0.0, 360.0, 2},
        {{1, -2, 3}, {1, 2, 2}, {2, -1, 0}, 4.0, 0.0, 360.0, 5},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 30.0, 120.0, 3},
        {{-7, 2, 0}, {0, 1, 0}, {1, 0, 0}, 3.0, 270.0, 300.0, 0},
        {{2, 2, -2}, {-1, 0.5, 0.25}, {0.5, 1, 0}, 5.0, 10.0, 350.0, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.centre.x << " " << k.normal.x << k.normal.y
                                          << k.normal.z << " " << k.start << ".." << k.end);
        const bool full = k.end - k.start >= 360.0;
        // The test never calls Tessellate, so the points examined are the ones AtQuality made
        // along with the circle.
        Owned<CircleClass> c(full ? CircleClass::AtQuality(k.quality, k.centre, k.radius, k.normal)
                                  : CircleClass::AtQuality(k.quality, k.centre, k.radius,
                                                           k.normal, k.xAxis, k.start, k.end));
        ASSERT_TRUE(c);
        // At least two points are needed, because the step below divides by n - 1.
        ASSERT_GT(c->NumDPts, 1);
        const int32_t n = c->NumDPts;
        Matrix3D turn;
        // The step uses the normal and sweep stored in the circle, not those of the table. For the
        // arc from 270 to 300 with 10 points it is 30 / 9, about 3.33 degrees.
        MakeAxisRotation(&c->Center, c->Normal, c->Angle / (n - 1), &turn);
        std::vector<DPt3D> want(static_cast<size_t>(n));
        want[0].SetFromPt3D(c->GetStartPoint());
        // Each point is turned from the narrowed point before it, so rounding builds up in the
        // same order as in the display points. Turning the start by i steps at once would be
        // closer to the true circle but would differ in the last bits.
        for (int32_t i = 1; i < n; ++i)
            want[static_cast<size_t>(i)] = TransformDPt3D(&want[static_cast<size_t>(i) - 1], &turn);
        // After a full turn the gathered rounding would leave the last point slightly off the
        // first, so it is replaced by an exact copy.
        if (full)
            want.back() = want.front();
        // The box starts inside out, so the first point sets both corners.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        for (int32_t i = 0; i < n; ++i) {
            const DPt3D& w = want[static_cast<size_t>(i)];
            const DPt3D& got = c->DPts[i];
            EXPECT_TRUE(SameBits(got.x, w.x) && SameBits(got.y, w.y) && SameBits(got.z, w.z))
                << "point " << i << ": " << got.x << " " << got.y << " " << got.z << " against "
                << w.x << " " << w.y << " " << w.z;
            lo.Set(std::min<double>(lo.x, w.x), std::min<double>(lo.y, w.y), std::min<double>(lo.z, w.z));
            hi.Set(std::max<double>(hi.x, w.x), std::max<double>(hi.y, w.y), std::max<double>(hi.z, w.z));
        }
        Pt3D gotLo(1e12, 1e12, 1e12), gotHi(-1e12, -1e12, -1e12);
        c->GetExtents(2, &gotLo, &gotHi);
        // The bounds are compared exactly: widening a float to double loses nothing, so equal
        // points must give equal bounds.
        EXPECT_EQ(gotLo.x, lo.x);
        EXPECT_EQ(gotLo.y, lo.y);
        EXPECT_EQ(gotLo.z, lo.z);
        EXPECT_EQ(gotHi.x, hi.x);
        EXPECT_EQ(gotHi.y, hi.y);
        EXPECT_EQ(gotHi.z, hi.z);
    }
}

TEST_F(CircleTest, ExtentsWithAndWithoutDisplayPoints) {
    auto full = MakeCircle(2, {{0, 0, 0}, {2, 0, 0}});
    full->AssignDPts(nullptr, 1, 0);
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    full->GetExtents(2, &lo, &hi);
    // Without display points a full circle is still bounded by its centre and radius, here 2
    // either way in x and y and nothing in z.
    ExpectNear(lo, Pt3D(-2, -2, 0), 1e-12);
    ExpectNear(hi, Pt3D(2, 2, 0), 1e-12);
    // An arc without display points is bounded by its definition points alone.
    auto arc = MakeCircle(4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    arc->AssignDPts(nullptr, 1, 0);
    lo.Set(1e12, 1e12, 1e12);
    hi.Set(-1e12, -1e12, -1e12);
    arc->GetExtents(2, &lo, &hi);
    // The definition points are (1,0,0), (0,1,0) and (-1,0,0), and their box is matched without
    // tolerance.
    ExpectNear(lo, Pt3D(-1, 0, 0), 0);
    ExpectNear(hi, Pt3D(1, 1, 0), 0);
    // With display points: the polyline (the arc's top reaches y = 1).
    arc->Tessellate(0, 0, 0);
    lo.Set(1e12, 1e12, 1e12);
    hi.Set(-1e12, -1e12, -1e12);
    arc->GetExtents(2, &lo, &hi);
    // The top is met this closely only when a point falls on or very near it. With 45 points, step
    // 22 of 44 lands on 90 degrees; with 80 the nearest point would stay about 0.0002 short and
    // fail.
    EXPECT_NEAR(hi.y, 1.0, 1e-4);
    EXPECT_NEAR(lo.y, 0.0, 1e-4);
}

// The radius is 50 and the box reaches only 2 from the centre, so the rim cannot cause a hit.
// Results depend on the centre alone.
TEST_F(CircleTest, CentrePickCountsOnlyWhereTheCentreIsPartOfTheCurve) {
    // Model units are pixels in the test view; the pick box surrounds the centre.
    const double box[4] = {98, 98, 102, 102};
    SelFilter filter;
    // Picking is limited to vertices, so the curve itself is not a candidate.
    filter.pickVertices = 1;
    filter.pickSegments = 0;
    auto circle = MakeCircle(2, {{100, 100, 0}, {150, 100, 0}});
    circle->Header.displayFlags = 0;
    SelHit hit;
    EXPECT_EQ(circle->HitTest(&filter, box, &hit), 0);
    EXPECT_EQ(hit.IndexCount(), 0);
    // Display flag 1 makes the centre of a centre-and-point circle pickable; with the flag at 0
    // the same box found nothing.
    circle->Header.displayFlags = 1;
    SelHit shown;
    EXPECT_EQ(circle->HitTest(&filter, box, &shown), 1);
    auto arc = MakeCircle(6, {{100, 100, 0}, {150, 100, 0}, {100, 150, 0}});
    arc->Header.displayFlags = 0;
    SelHit arcHit;
    // This arc is defined by centre, start and end, so its centre is hit even with the display
    // flags at 0. The reported index 0 is the centre's place among the points given.
    EXPECT_EQ(arc->HitTest(&filter, box, &arcHit), 1);
    ASSERT_EQ(arcHit.IndexCount(), 1);
    EXPECT_EQ(arcHit.indices[0], 0);
}

TEST_F(CircleTest, ScreenBoxFindsArcsAtTheirCentre) {
    CircleClass arc(Pt3D(500, 500, 0), 100.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 30.0, 60.0);
    struct Case {
        int16_t x, y, expected;
    };
    // The centre accepts an offset of one pixel each way but not 2 or 3, although the box size
    // passed is 5. The last row tests the curve: (570,570) is about 99 from the centre at 45
    // degrees, one pixel inside the rim and within the sweep.
    const Case cases[] = {{500, 500, 1}, {501, 499, 1}, {502, 500, 0}, {500, 497, 0}, {570, 570, 1}};
    for (const Case& k : cases)
        EXPECT_EQ(arc.InScreenBox(k.x, k.y, 5), k.expected) << k.x << "," << k.y;
    CircleClass full(Pt3D(500, 500, 0), 10.0, Pt3D(0, 0, 1));
    // This point is far from both the rim and the centre of the full circle.
    EXPECT_EQ(full.InScreenBox(700, 700, 5), 0);
}

TEST_F(CircleTest, QuadrantPoints) {
    struct Case {
        const char* name;
        double start, end;
        std::vector<Pt3D> expected;
    };
    // Quadrant points at the ends of the sweep count, and they come in the order of the sweep.
    // From 300 to 390 only 360 is a multiple of 90, which gives (1,0,0); from 90 to 360 there are
    // four, ending with that same point.
    const Case cases[] = {
        {"upper half", 0, 180, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}},
        {"crossing 0", 300, 390, {{1, 0, 0}}},
        {"inside a quadrant", 10, 80, {}},
        {"three quarters from 90", 90, 360, {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CircleClass arc(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), k.start, k.end);
        Pt3D out[5];
        int16_t n = -1;
        arc.GetQuadrantPoints(out, &n);
        // The count must match before the loop uses it to index the expected points.
        ASSERT_EQ(n, static_cast<int16_t>(k.expected.size()));
        for (int16_t i = 0; i < n; ++i)
            ExpectNear(out[i], k.expected[i], 1e-9);
    }
    auto full = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    Pt3D out[5];
    int16_t n = 0;
    full->GetQuadrantPoints(out, &n);
    // A full circle reports 0, 90, 180 and 270 degrees and does not repeat the start at 360, so
    // its last point is (0,-1,0).
    EXPECT_EQ(n, 4);
    ExpectNear(out[3], Pt3D(0, -1, 0), 1e-12);
}

TEST_F(CircleTest, EpsOutputDrawsFaceOnCirclesAsOneArc) {
    circletest::CurrentViewScope scope;
    TestDraw_Clear();
    TestDraw().epsOutput = true;
    TestDraw().takesArcs = true;
    auto plain = MakeCircle(2, {{1, 2, 0}, {1.5, 2, 0}});
    // Both arrow ends are switched off, so the circle has nothing to draw besides its curve.
    plain->Header.lineStyle.arrowStart = 0;
    plain->Header.lineStyle.arrowEnd = 0;
    plain->DrawGeometry(1);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
    const std::vector<DrawEvent> arcs = TestDraw_EventsOf(DrawEventKind::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    // The recorded arc carries the centre as its first point, the radius as its length (1.5 - 1 =
    // 0.5) and the sweep in degrees.
    ExpectNear(arcs[0].points[0], Pt3D(1, 2, 0), 0);
    EXPECT_EQ(arcs[0].length, 0.5);
    EXPECT_EQ(arcs[0].angles[0], 0.0);
    EXPECT_EQ(arcs[0].angles[1], 360.0);
    // A dashed circle is drawn as its polyline.
    TestDraw().events.clear();
    // Only the event list was emptied, so the output still takes arcs and the line pattern is the
    // one thing that changed.
    plain->Header.lineStyle.pattern = 2;
    plain->DrawGeometry(1);
    EXPECT_FALSE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Arc).empty());
    // Output that takes no whole arcs gets the polyline of a plain circle too.
    TestDraw().events.clear();
    TestDraw().takesArcs = false;
    // With the pattern back at 0 the circle is as plain as in the first draw, so the switch to a
    // polyline comes from takesArcs alone.
    plain->Header.lineStyle.pattern = 0;
    plain->DrawGeometry(1);
    EXPECT_FALSE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Arc).empty());
    // The recorder is reached through a global call and not owned by this test, so it is cleared
    // at the end as well as at the start.
    TestDraw_Clear();
}

} // namespace
