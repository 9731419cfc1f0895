// The point-set record: its buffer and growth, checked point access and the plane flattening of
// a plane-point collection.
#include <gtest/gtest.h>

#include <cmath>

#include "base/ini_log_capture.h"
#include "base/memory.h"
#include "input/input_event.h"
#include "math/point_geometry.h"

namespace {

// Reduces the log to its texts, so one vector comparison checks wording, number and order
// together.
std::vector<std::string> Texts(const zdtest::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& r : log.records)
        out.push_back(r.text);
    return out;
}

} // namespace

TEST(InputEventRecord, StartsWithItsDocumentedValues) {
    InputEvent ev(2, 5);
    EXPECT_EQ(ev.minimum, 2);
    EXPECT_EQ(ev.maximum, 5);
    EXPECT_EQ(ev.count, 0);
    // The buffer starts at 20 points even though the maximum is 5.
    EXPECT_EQ(ev.capacity, 20);
    EXPECT_EQ(ev.planeState, 0);
    EXPECT_EQ(ev.planeNormal.z, 1.0);
    EXPECT_EQ(ev.pressPixelX, -1);
    EXPECT_EQ(ev.pressSnapKind, -1);
    EXPECT_EQ(ev.showMarks, 1);
    EXPECT_EQ(ev.rightClickFinishes, 0);
    EXPECT_EQ(ev.highlightedFaceId, -1);
    EXPECT_EQ(ev.snapToAllEntities, 1);
    // Reads points 0 to 22, three more than the capacity states, so the buffer must hold these
    // extra zeroed points.
    for (int32_t i = 0; i < 23; ++i)
        EXPECT_EQ(ev.points[i].x, 0.0) << i;
    InputEvent one;
    EXPECT_EQ(one.minimum, 1);
    EXPECT_EQ(one.maximum, 1);
}

TEST(InputEventRecord, AddsUpToTheMaximumGrowingTheBuffer) {
    InputEvent ev(1, 50);
    for (int32_t i = 0; i < 50; ++i) {
        // The point is written into the slot at count first; AddPoint then only has to count it.
        ev.RefPts(ev.count).Set(i, 0, 0);
        ASSERT_TRUE(ev.AddPoint()) << i;
    }
    EXPECT_EQ(ev.count, 50);
    EXPECT_EQ(ev.capacity, 50); // 20, 40, then 80 cut to the maximum
    EXPECT_FALSE(ev.AddPoint());
    for (int32_t i = 0; i < 50; ++i)
        EXPECT_EQ(ev.RefPts(i).x, i) << "points survive the growth";
}

TEST(InputEventRecord, AFailedGrowthAddsNothingAndKeepsThePoints) {
    // Twenty points fill the starting capacity, so the next AddPoint has to allocate.
    InputEvent ev(1, 100);
    for (int32_t i = 0; i < 20; ++i) {
        ev.RefPts(i).Set(i, 1, 2);
        ev.AddPoint();
    }
    zdtest::LogCapture log;
    MemSetFailAfter(0);
    EXPECT_FALSE(ev.AddPoint());
    // Allocation works again from here, so the second refusal below comes from the capacity of 0
    // and not from lack of memory. That 0 blocks growth, while the 20 stored points stay readable.
    MemSetFailAfter(-1);
    EXPECT_EQ(ev.capacity, 0);
    EXPECT_EQ(ev.count, 20);
    EXPECT_FALSE(ev.AddPoint()); // no more growth, even with memory back
    EXPECT_EQ(ev.RefPts(19).x, 19.0);
    EXPECT_EQ(ev.RefPts(7).y, 1.0);
    EXPECT_TRUE(log.records.empty());
}

TEST(InputEventRecord, BadIndicesReportAndAnswerSafeValues) {
    zdtest::LogCapture log;
    InputEvent ev(2, 2);
    ev.RefPts(0).Set(1, 2, 3);
    ev.RefPts(1).Set(4, 5, 6);

    Pt3D out(7, 7, 7);
    // Valid indices run from 0 to maximum - 1. The output starts as 7, 7, 7 to show that a bad
    // index overwrites it with zeros.
    EXPECT_EQ(ev.GetPts(&out, 2), &out); // index = maximum
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_EQ(out.z, 0.0);
    EXPECT_EQ(Texts(log), std::vector<std::string>{"GetPts: Index Out of Range"});
    EXPECT_EQ(ev.GetPts(&out, 1)->z, 6.0);

    log.records.clear();
    EXPECT_EQ(ev.AccessPts(-1), nullptr);
    // -99 is not treated like -1: it yields the start of the buffer. The three calls together
    // leave a single report.
    EXPECT_EQ(ev.AccessPts(-99), ev.points);
    EXPECT_EQ(ev.AccessPts(1), &ev.points[1]);
    EXPECT_EQ(Texts(log), std::vector<std::string>{"AccessPts: Index Out of Range"});

    // Writing through the answer for a bad index never reaches the next caller.
    log.records.clear();
    // A reference can't be null, so a bad index gets a spare point. It is zeroed again for the
    // next bad index, here 5 with a maximum of 2, and point 0 keeps its value.
    Pt3D& bad = ev.RefPts(-3);
    bad.Set(9, 9, 9);
    const Pt3D& again = ev.RefPts(5);
    EXPECT_EQ(again.x, 0.0);
    EXPECT_EQ(again.z, 0.0);
    EXPECT_EQ(ev.RefPts(0).x, 1.0);
    EXPECT_EQ(log.records.size(), 2u);
}

TEST(InputEventRecord, IndicesBeyondTheCapacityGrowTheBuffer) {
    InputEvent ev(1, 100);
    // Index 60 is past the starting capacity of 20 but below the maximum of 100, so it is valid
    // and enlarges the buffer without any AddPoint.
    Pt3D& far = ev.RefPts(60);
    far.Set(3, 3, 3);
    EXPECT_GE(ev.capacity, 61);
    EXPECT_LE(ev.capacity, 100);
    EXPECT_EQ(ev.RefPts(60).x, 3.0);
}

TEST(InputEventRecord, FlatteningMovesLaterPointsOntoThePlaneOfTheFirstThree) {
    // Points 0-2 span the plane z = x (a plane through the origin tilted 45 degrees about Y).
    const Pt3D base[3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}};
    // Both points lie off the plane, so each has to move: (2, 3, 7) lands on (4.5, 3, 4.5) and
    // (-1, 4, 0) on (-0.5, 4, -0.5), x and z meeting at their mean.
    const Pt3D extra[2] = {{2, 3, 7}, {-1, 4, 0}};
    struct Case {
        int32_t count;
        bool moves;
    };
    for (const Case c : {Case{3, false}, Case{4, true}, Case{5, true}}) {
        InputEvent ev(1, 10);
        for (int32_t i = 0; i < c.count; ++i) {
            ev.RefPts(i) = i < 3 ? base[i] : extra[i - 3];
            ev.AddPoint();
        }
        ev.FlattenOntoFirstPlane();
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(ev.RefPts(i).x, base[i].x) << c.count;
        for (int32_t i = 3; i < c.count; ++i) {
            const Pt3D& p = ev.RefPts(i);
            EXPECT_NEAR(p.z, p.x, 1e-12) << c.count << " point " << i;
            // The foot keeps y (the plane contains the Y axis).
            EXPECT_NEAR(p.y, extra[i - 3].y, 1e-12);
        }
        if (!c.moves) {
            EXPECT_EQ(ev.planeNormal.z, 1.0) << "three points leave the normal alone";
        } else {
            // The unit normal of z = x is (1, 0, -1) / sqrt(2) or its opposite; fabs accepts
            // either direction.
            EXPECT_NEAR(std::fabs(ev.planeNormal.x), std::sqrt(0.5), 1e-12);
            EXPECT_NEAR(std::fabs(ev.planeNormal.z), std::sqrt(0.5), 1e-12);
        }
    }
}
