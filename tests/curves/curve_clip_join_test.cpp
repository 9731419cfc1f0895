// Clipping curve lists to a circle and to a cutting line, the order of sorted cut points, the
// joins of two lines, the chain offset and the ellipse's polar angle.
#include "curves/curve_clip_join.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/circle_test_support.h"
#include "curves/curve_offset_chain.h"
#include "curves/ellipse_class.h"
#include "curves/ellipse_polar_angle.h"
#include "curves/line_class.h"

namespace {

using circletest::CircleTest;
using circletest::CurrentViewScope;
using circletest::ExpectNear;

// Runs the clipping, joining, offset and polar-angle functions on curves whose results can be
// worked out by hand. The fixture keeps the test's entities in owned_ and deletes them in
// TearDown. Clipping may hand an input back, mark it deleted, replace it with new pieces or free
// it, so each test has to bring owned_ in line with the outcome. New results enter through Own or
// Adopt, and an entity that the call frees has to leave owned_ beforehand.
class CurveClipJoinTest : public CircleTest {
protected:
    void TearDown() override {
        // Entities that a clip marked as deleted are still allocated, so they are freed here like
        // the others.
        for (EntData* e : owned_)
            delete e;
        owned_.clear();
        CircleTest::TearDown();
    }
    template <class T>
    T* Own(T* e) {
        owned_.push_back(e);
        return e;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) { return Own(new LineClass(a, b)); }
    static std::vector<EntData*> Items(const qenList& list) {
        std::vector<EntData*> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list.GetItem(i)));
        return out;
    }
    // Takes the list's entities that the test does not own yet into its care.
    void Adopt(const qenList& list) {
        // A kept list can contain an input that is already owned, such as a line lying wholly
        // inside. Adding it again would delete it twice in TearDown.
        for (EntData* e : Items(list))
            if (std::find(owned_.begin(), owned_.end(), e) == owned_.end())
                owned_.push_back(e);
    }
    static Pt3D Start(EntData* e) {
        Pt3D p;
        e->GetPts(&p, 0);
        return p;
    }
    static Pt3D End(EntData* e) {
        Pt3D p;
        // Needs an entity with at least one point, since the index is the count less one.
        e->GetPts(&p, e->GetNumPts() - 1);
        return p;
    }
    std::vector<EntData*> owned_;
};

// The circle of radius 2 about the origin, in the fixed top view.
TEST_F(CurveClipJoinTest, CircleKeepsInsideDropsOutsideAndCutsCrossings) {
    CurrentViewScope view;
    CircleClass* circle = Own(new CircleClass(Pt3D(0, 0, 0), 2.0));
    circle->Changed();
    LineClass* inside = Line(Pt3D(-0.5, 0.2, 0), Pt3D(0.5, 0.2, 0));
    LineClass* outside = Line(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    // Runs through the centre and meets the circle at x = -2 and x = 2, which gives three pieces.
    // Only the middle one lies inside.
    LineClass* across = Line(Pt3D(-5, 0, 0), Pt3D(5, 0, 0));
    EXPECT_EQ(ClassifyCurveAgainstCircle(inside, circle), kClipInside);
    EXPECT_EQ(ClassifyCurveAgainstCircle(outside, circle), kClipOutside);
    EXPECT_EQ(ClassifyCurveAgainstCircle(across, circle), kClipCrossing);

    qenList curves, kept;
    for (EntData* e : {static_cast<EntData*>(inside), static_cast<EntData*>(outside),
                       static_cast<EntData*>(across)})
        curves.Append(e);
    ClipCurvesByCircle(&curves, &kept, circle);
    // Adopted before the first ASSERT, which would leave the test early and leak the new middle
    // piece.
    Adopt(kept);
    const std::vector<EntData*> k = Items(kept);
    ASSERT_EQ(k.size(), 2u) << "the inside line whole and the middle piece of the crossing one";
    EXPECT_EQ(k[0], inside);
    EXPECT_EQ(inside->IsDeleted(255), 0);
    EXPECT_EQ(outside->IsDeleted(255), 1) << "outside: marked deleted";
    EXPECT_EQ(across->IsDeleted(255), 2) << "split: marked with code 2";
    ExpectNear(Start(k[1]), Pt3D(-2, 0, 0), 1e-6);
    ExpectNear(End(k[1]), Pt3D(2, 0, 0), 1e-6);
}

TEST_F(CurveClipJoinTest, SegmentLinesAreClippedPairByPair) {
    CurrentViewScope view;
    CircleClass* circle = Own(new CircleClass(Pt3D(0, 0, 0), 2.0));
    circle->Changed();
    const Pt3D pairs[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(7, 7, 0), Pt3D(8, 7, 0)};
    // The third argument makes the four points two separate segments, with nothing drawn from (1,
    // 0) to (7, 7). Read as one polyline, they would cross the circle.
    LineClass* segments = Own(new LineClass(pairs, 4, 2));
    qenList curves, kept;
    curves.Append(segments);
    ClipCurvesByCircle(&curves, &kept, circle);
    Adopt(kept);
    ASSERT_EQ(kept.GetCount(), 1) << "the inside pair as its own line, the outside pair freed";
    ExpectNear(End(Items(kept)[0]), Pt3D(1, 0, 0));
    // The original is marked deleted although part of it survives, because that part now lives on
    // as a new line.
    EXPECT_EQ(segments->IsDeleted(255), 1);
}

// A curve handed over as crossing for which no meeting point is found stays whole and live
// (a chord whose box reaches past the rim while the chord itself stays inside).
TEST_F(CurveClipJoinTest, CrossingWithoutMeetingPointsIsKeptWhole) {
    CurrentViewScope view;
    CircleClass* circle = Own(new CircleClass(Pt3D(0, 0, 0), 2.0));
    circle->Changed();
    LineClass* chord = Line(Pt3D(-1.9, 0.1, 0), Pt3D(1.9, 0.1, 0));
    qenList kept;
    // Calls the per-curve function directly and so skips the classification. The chord's ends are
    // about 1.903 from the centre, inside the radius of 2, so there is no meeting point to cut at.
    ClipCurveByCircle(&kept, chord, circle);
    ASSERT_EQ(kept.GetCount(), 1);
    EXPECT_EQ(Items(kept)[0], chord);
    EXPECT_EQ(chord->IsDeleted(255), 0);
}

// The cutter lies far from the origin: the side is that of (S - K) . n, not of where the model
// stands (the old comparison with (n - K) . n kept the wrong curves there).
TEST_F(CurveClipJoinTest, CuttingLineKeepsTheSideAgainstTheVector) {
    // The positions put the origin on the cutter and on either side of it. With n = (1, 0, 0) and
    // the cutter at 100, the left line gives 97 - 100 = -3 and is kept, and the right one gives
    // 101 - 100 = 1 and is dropped.
    for (double at : {0.0, 100.0, -250.0}) {
        SCOPED_TRACE(at);
        LineClass* cutter = Line(Pt3D(at, -10, 0), Pt3D(at, 10, 0));
        LineClass* left = Line(Pt3D(at - 3, 0, 0), Pt3D(at - 1, 0, 0));
        LineClass* right = Line(Pt3D(at + 1, 0, 0), Pt3D(at + 3, 0, 0));
        LineClass* through = Line(Pt3D(at - 1, 1, 0), Pt3D(at + 1, 1, 0));
        qenList curves, kept, met;
        curves.Append(left);
        curves.Append(right);
        curves.Append(through);
        // The right one is freed: the test gives up its ownership first.
        owned_.erase(std::find(owned_.begin(), owned_.end(), right));
        ClipCurvesByLine(&curves, &kept, &met, cutter, Pt3D(1, 0, 0));
        ASSERT_EQ(kept.GetCount(), 1);
        EXPECT_EQ(Items(kept)[0], left);
        ASSERT_EQ(met.GetCount(), 1) << "the curve meeting the cutter comes back to the caller";
        EXPECT_EQ(Items(met)[0], through);
        // The left line and the one through the cutter stay listed, so the caller's list holds no
        // pointer to the freed one.
        EXPECT_EQ(curves.GetCount(), 2) << "the freed curve has left the caller's list";
    }
}

TEST_F(CurveClipJoinTest, SortedCutsKeepTheOrderOfEqualParameters) {
    // Both 0.2 and 0.7 occur twice, and the x values number the points by input position. A stable
    // sort must give 2 before 5 and 1 before 3, with each point still beside its parameter.
    double t[] = {0.7, 0.2, 0.7, 0.1, 0.2};
    Pt3D p[] = {Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0), Pt3D(4, 0, 0), Pt3D(5, 0, 0)};
    SortCutsByParam(t, p, 5);
    const double wantT[] = {0.1, 0.2, 0.2, 0.7, 0.7};
    const double wantX[] = {4, 2, 5, 1, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(t[i], wantT[i]);
        EXPECT_DOUBLE_EQ(p[i].x, wantX[i]) << i;
    }
}

TEST_F(CurveClipJoinTest, TwoLinesJoinIntoOneSegmentOrOnePolyline) {
    struct Case {
        const char* what;
        Pt3D a0, a1, b0, b1;
        int32_t points;
        Pt3D first, last;
    } cases[] = {
        {"collinear, end to start", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}, 2, {0, 0, 0}, {3, 0, 0}},
        {"collinear, end to end", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}, 2, {0, 0, 0}, {3, 0, 0}},
        {"collinear, start to start", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, 2, {0, 0, 0}, {3, 0, 0}},
        {"at an angle", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, 3, {0, 0, 0}, {1, 1, 0}},
        {"at an angle, b reversed", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, 3, {0, 0, 0}, {1, 1, 0}},
        {"apart: far ends joined", {0, 0, 0}, {1, 0, 0}, {4, 4, 0}, {5, 4, 0}, 4, {0, 0, 0}, {5, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A collinear pair drops the shared point and leaves 2 points, a corner keeps it once for
        // 3, and lines that are apart keep all 4 with a segment across the gap. In the
        // start-to-start case a has to be turned round for the result to run from (0, 0) to (3,
        // 0).
        LineClass* a = Line(c.a0, c.a1);
        LineClass* b = Line(c.b0, c.b1);
        // Both functions get the same a and b, so a join must leave its inputs unchanged and
        // alive.
        for (auto join : {JoinCurvePair, JoinCurvePairKeepLines}) {
            EntData* out = nullptr;
            ASSERT_EQ(join(a, b, 0.0, &out), 1);
            // Own does not look for duplicates, so this relies on the join returning a new entity
            // and not a or b.
            Own(out);
            ASSERT_TRUE(out->IsType(QEN_LINE));
            EXPECT_EQ(out->GetNumPts(), c.points);
            ExpectNear(Start(out), c.first);
            ExpectNear(End(out), c.last);
        }
    }
}

TEST_F(CurveClipJoinTest, PolylinesThatCannotBeJoined) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* gap = Line(Pt3D(nan, 0, 0), Pt3D(2, 0, 0));
    // A non-null dummy that is never dereferenced: the later null check then proves that a failed
    // join clears the output.
    EntData* out = reinterpret_cast<EntData*>(1);
    EXPECT_EQ(JoinPolylines(a, gap, &out), 0) << "a gap that is not a number";
    EXPECT_EQ(out, nullptr);
    // This line alone uses up the capacity, so adding the points of a exceeds it even if the
    // shared point at (0, 0) is stored once.
    std::vector<Pt3D> many(kJoinPointCapacity);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = Pt3D(static_cast<double>(i), 0.5 * static_cast<double>(i % 2), 0);
    LineClass* big = Own(new LineClass(many.data(), static_cast<int32_t>(many.size())));
    EXPECT_EQ(JoinPolylines(a, big, &out), 0) << "more points than a join holds";
    EXPECT_EQ(out, nullptr);
    // The zigzag between y = 0 and y = 0.5 rules out a straight join as well.
    EXPECT_EQ(JoinCollinearSegments(a, big, &out), 0);
}

// Two lines joined at a corner, offset 0.5 as one chain.
TEST_F(CurveClipJoinTest, ChainOffsetHasAnArcOrProlongedLinesAtTheCorner) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    qenList chain;
    chain.Append(a);
    chain.Append(b);
    qenList arcs;
    // The third argument selects the corner: 1 puts an arc between the two offset lines, while 2
    // prolongs the lines and leaves just those two.
    ASSERT_EQ(GEI_OffsetCurveChain(&chain, 0.5, 1, &arcs), 1);
    // The offset curves are new entities that the caller has to free; a and b are owned already.
    Adopt(arcs);
    int circles = 0, lines = 0;
    for (EntData* e : Items(arcs)) {
        circles += e->IsType(QEN_CIRCLE) != 0;
        lines += e->IsType(QEN_LINE) != 0;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(circles, 1);
    qenList extended;
    ASSERT_EQ(GEI_OffsetCurveChain(&chain, 0.5, 2, &extended), 1);
    Adopt(extended);
    ASSERT_EQ(extended.GetCount(), 2);
    for (EntData* e : Items(extended))
        EXPECT_TRUE(e->IsType(QEN_LINE));
    qenList none;
    // A zero or not-a-number distance is refused with 0 and adds nothing to the output list.
    EXPECT_EQ(GEI_OffsetCurveChain(&chain, 0.0, 1, &none), 0);
    EXPECT_EQ(GEI_OffsetCurveChain(&chain, std::nan(""), 1, &none), 0);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(CurveClipJoinTest, EllipsePolarAngleOfAParameterAngle) {
    CurrentViewScope view;
    EllipseParams p;
    // Half axes of 2 along x and 1 along y. Parameter 45 gives the point (1.414, 0.707), whose
    // polar angle is atan(0.5) = 26.565 degrees; on the axes both angles agree.
    p.MajorAxis = Pt3D(2, 0, 0);
    p.Ratio = 0.5;
    std::unique_ptr<EllipseClass> e(EllipseClass::EllipseClassFromParams(p));
    ASSERT_NE(e, nullptr);
    const struct {
        double in, out;
        int16_t result;
    } cases[] = {{90, 90, 1}, {45, 26.565, 1}, {270, 270, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // No expected angle is -1, so the 0 degree case also proves that the output is written
        // when the result is 0.
        double out = -1;
        EXPECT_EQ(Ellipse_ParamToPolarAngle(e.get(), c.in, &out), c.result);
        EXPECT_NEAR(out, c.out, 1e-3);
    }
    LineClass* notAnEllipse = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    double out = 0;
    EXPECT_EQ(Ellipse_ParamToPolarAngle(notAnEllipse, 30, &out), 0);
    // For another kind of curve the angle passes through unchanged. The result is 0 here and for
    // an ellipse at 0 degrees, so it does not tell the two apart.
    EXPECT_EQ(out, 30);
}

}  // namespace
