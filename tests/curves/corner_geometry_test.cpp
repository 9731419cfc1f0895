// The corners of two curves in a document: the sharp corner and its undo, fillet arcs between
// lines that meet or do not reach each other and between a line and a circle, the no-trim
// mode, chamfers by distance and by angle, the three-curve trim, curves that never meet, and
// the intersection into a buffer of a given room.
#include "curves/corner_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_curve_intersect.h"
#include "curves/circle_test_support.h"
#include "curves/curve_nearest_points.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"

namespace {

using circletest::CircleTest;
using circletest::ExpectNear;

// Default tolerance of the line and arc checks. Tests whose points come out of a fillet, a chamfer
// or a tangent circle pass a looser one, 1e-7 or 1e-6.
constexpr double kTol = 1e-9;

// The helpers are static and share their state through the document: Line() adds to its entity
// list, LiveEnds() reads that list back and InGroup() records in its undo list. Tests that loop
// over cases must mark their curves deleted at the end of a round, or the next round counts them.
class CornerGeometry : public CircleTest {
protected:
    // The line joins the document before it is regenerated. The raw pointer can still be used
    // after a corner replaces the line, because replaced curves are marked deleted and not freed.
    static LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        line->Changed();
        return line;
    }
    // The live curves of a type as their two ends, each pair ordered by x then y.
    static std::vector<std::pair<Pt3D, Pt3D>> LiveEnds(int32_t type) {
        std::vector<std::pair<Pt3D, Pt3D>> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            auto* c = dynamic_cast<CurveClass*>(e);
            // Replaced curves stay in the list with their deleted mark, so they have to be skipped
            // here.
            if (!c || c->IsDeleted(255) || !c->IsType(type))
                continue;
            Pt3D s, t;
            c->Evaluate(1, 0.0, &s, nullptr);
            c->Evaluate(1, 1.0, &t, nullptr);
            // Makes the result independent of the direction in which a piece runs. Only x and y
            // are compared, which is enough for the flat curves of these tests.
            if (std::make_pair(t.x, t.y) < std::make_pair(s.x, s.y))
                std::swap(s, t);
            out.emplace_back(s, t);
        }
        Sort(&out);
        return out;
    }
    // Compares coordinates rounded to 1e-6, so rounding noise cannot change the order. Two lines
    // starting at x = 0 and x = 1e-12 both get the key 0 and are ordered by y; with raw values the
    // noise would decide and lines would be matched with the wrong partners.
    static void Sort(std::vector<std::pair<Pt3D, Pt3D>>* v) {
        const auto key = [](const std::pair<Pt3D, Pt3D>& p) {
            const auto r = [](double x) { return std::round(x * 1e6); };
            return std::make_tuple(r(p.first.x), r(p.first.y), r(p.second.x), r(p.second.y));
        };
        std::sort(v->begin(), v->end(),
                  [&](const auto& a, const auto& b) { return key(a) < key(b); });
    }
    // The list is sorted here, but the two ends within a pair are not: callers must write the end
    // with the smaller x first, or the smaller y where x is equal. The count is asserted before
    // the loop, so a missing or extra line stops the comparison before it indexes past the end.
    static void ExpectLines(std::vector<std::pair<Pt3D, Pt3D>> want, double tol = kTol) {
        const auto got = LiveEnds(QEN_LINE);
        Sort(&want);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(testing::Message() << i << ": " << got[i].first.x << "," << got[i].first.y
                                            << " - " << got[i].second.x << "," << got[i].second.y);
            ExpectNear(got[i].first, want[i].first, tol);
            ExpectNear(got[i].second, want[i].second, tol);
        }
    }
    // One corner as the tools make it: an undo group with both curves' points kept first.
    template <class F>
    static void InGroup(CurveClass* a, CurveClass* b, F&& make) {
        // A failed assertion returns from this helper alone: the corner is then not made, and the
        // test goes on with the caller's initial values.
        ASSERT_TRUE(DocUndo()->InitList("corner", 1));
        a->UndoAction(1, 0);
        b->UndoAction(1, 0);
        make();
        DocUndo()->CloseList();
    }
    // The direction counts: parameter 0 must lie at the tangent point on the first curve and
    // parameter 1 at the one on the second. A null arc ends the checks here but not the calling
    // test.
    static void ExpectArc(CircleClass* arc, const Pt3D& centre, double r, const Pt3D& from,
                          const Pt3D& to, double tol = kTol) {
        ASSERT_NE(arc, nullptr);
        Pt3D c, s, e;
        arc->GetCenter(&c);
        arc->Evaluate(1, 0.0, &s, nullptr);
        arc->Evaluate(1, 1.0, &e, nullptr);
        ExpectNear(c, centre, tol);
        EXPECT_NEAR(arc->GetRadius(), r, tol);
        ExpectNear(s, from, tol);
        ExpectNear(e, to, tol);
    }
};

TEST_F(CornerGeometry, ASharpCornerTrimsOrExtendsBothLinesAndUndoBringsThemBack) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = Line(Pt3D(0, 1, 0), Pt3D(0, 10, 0));
    // The picks tell which part of each curve is kept.
    const Pt3D picks[2] = {Pt3D(5, 0, 0), Pt3D(0, 5, 0)};
    // Radius 0 asks for a sharp corner, so there is no arc to return. The first line already
    // starts at the corner (0, 0, 0), while the second starts at y = 1 and has to be extended by
    // 1.
    InGroup(a, b, [&] {
        EXPECT_EQ(Corner_FilletCurves(a, b, 0.0, Pt3D(2.5, 2.5, 0), picks, kCornerModeTrim),
                  nullptr);
    });
    EXPECT_TRUE(a->IsDeleted(255) && b->IsDeleted(255)) << "replaced by their pieces";
    ExpectLines({{Pt3D(0, 0, 0), Pt3D(0, 10, 0)}, {Pt3D(0, 0, 0), Pt3D(10, 0, 0)}});

    // Undo has to do two things: take the pieces away and bring the originals back. The line list
    // checks both at once, since a leftover piece would raise the count.
    DocUndo()->PerformUndo(0);
    ExpectLines({{Pt3D(0, 0, 0), Pt3D(10, 0, 0)}, {Pt3D(0, 1, 0), Pt3D(0, 10, 0)}});
    EXPECT_FALSE(a->IsDeleted(255) || b->IsDeleted(255));

    // Two crossing lines picked on their left and lower parts keep those parts.
    LineClass* h = Line(Pt3D(20, 5, 0), Pt3D(30, 5, 0));
    LineClass* v = Line(Pt3D(25, 0, 0), Pt3D(25, 10, 0));
    // Takes the first pair out of the live lines, so that the next check sees just the pieces of
    // the crossing pair.
    a->SetDeleted(1);
    b->SetDeleted(1);
    const Pt3D crossPicks[2] = {Pt3D(21, 5, 0), Pt3D(25, 1, 0)};
    // The lines cross at (25, 5, 0). The picks at x = 21 and y = 1 keep the left and the lower
    // half.
    InGroup(h, v, [&] {
        Corner_FilletCurves(h, v, 0.0, Pt3D(23, 3, 0), crossPicks, kCornerModeTrim);
    });
    ExpectLines({{Pt3D(20, 5, 0), Pt3D(25, 5, 0)}, {Pt3D(25, 0, 0), Pt3D(25, 5, 0)}});
}

TEST_F(CornerGeometry, AFilletArcJoinsTwoLinesWhetherTheyMeetOrNot) {
    struct Case {
        const char* what;
        Pt3D a0, a1, b0, b1;
    } cases[] = {
        {"lines that nearly meet", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {0, 10, 0}},
        {"lines that do not reach each other", {2, 0, 0}, {10, 0, 0}, {0, 2, 0}, {0, 10, 0}},
        {"lines that cross", {-3, 0, 0}, {10, 0, 0}, {0, -3, 0}, {0, 10, 0}},
    };
    // The three cases end in the same picture, since an arc of radius 1 between the axes has its
    // centre at (1, 1, 0) and touches them at (1, 0, 0) and (0, 1, 0). What differs is the way
    // there: a line starting at 2 is extended back to 1, one starting at -3 loses everything
    // before 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineClass* a = Line(c.a0, c.a1);
        LineClass* b = Line(c.b0, c.b1);
        const Pt3D picks[2] = {Pt3D(5, 0, 0), Pt3D(0, 5, 0)};
        CircleClass* arc = nullptr;
        InGroup(a, b, [&] {
            arc = Corner_FilletCurves(a, b, 1.0, Pt3D(2.5, 2.5, 0), picks, kCornerModeTrim);
        });
        ExpectArc(arc, Pt3D(1, 1, 0), 1.0, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 1e-7);
        ExpectLines({{Pt3D(0, 1, 0), Pt3D(0, 10, 0)}, {Pt3D(1, 0, 0), Pt3D(10, 0, 0)}}, 1e-7);
        // The arc is returned without being added to the document, so the test owns it and the
        // undo does not remove it.
        delete arc;
        DocUndo()->PerformUndo(0);
        ASSERT_FALSE(a->IsDeleted(255) || b->IsDeleted(255));
        // The defining points are compared as well, in their original order, which the sorted list
        // of ends would not show.
        ExpectNear(a->Pts[0], c.a0);
        ExpectNear(a->Pts[1], c.a1);
        ExpectNear(b->Pts[0], c.b0);
        ExpectNear(b->Pts[1], c.b1);
        EXPECT_EQ(LiveEnds(QEN_LINE).size(), 2u) << "the pieces are gone";
        a->SetDeleted(1);
        b->SetDeleted(1);
    }
}

TEST_F(CornerGeometry, NoTrimModeAddsTheArcOnlyAndAChamferStillExtendsToTheCorner) {
    LineClass* a = Line(Pt3D(2, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = Line(Pt3D(0, 2, 0), Pt3D(0, 10, 0));
    const Pt3D picks[2] = {Pt3D(5, 0, 0), Pt3D(0, 5, 0)};
    CircleClass* arc = nullptr;
    InGroup(a, b, [&] {
        // The arc touches at (1, 0, 0) and (0, 1, 0) although both lines start at 2: in this mode
        // the gaps stay open.
        arc = Corner_FilletCurves(a, b, 1.0, Pt3D(2.5, 2.5, 0), picks, kCornerModeNoTrim);
    });
    ExpectArc(arc, Pt3D(1, 1, 0), 1.0, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 1e-7);
    delete arc;
    ExpectLines({{Pt3D(0, 2, 0), Pt3D(0, 10, 0)}, {Pt3D(2, 0, 0), Pt3D(10, 0, 0)}});

    LineClass* chamfer = nullptr;
    InGroup(a, b, [&] {
        // A chamfer angle of 0 applies the distance 1 to both lines, measured from the corner (0,
        // 0, 0) where they would meet.
        chamfer = Corner_ChamferCurves(a, b, 1.0, 0.0, Pt3D(2.5, 2.5, 0), picks, kCornerModeNoTrim);
    });
    ASSERT_NE(chamfer, nullptr);
    // The chamfer is added by hand so that it shows up as the third live line below.
    DocEntities()->Add(chamfer);
    ExpectLines({{Pt3D(0, 0, 0), Pt3D(0, 10, 0)},
                 {Pt3D(0, 0, 0), Pt3D(10, 0, 0)},
                 {Pt3D(0, 1, 0), Pt3D(1, 0, 0)}});
    EXPECT_FALSE(a->IsDeleted(255)) << "extended in place, not replaced";
}

TEST_F(CornerGeometry, ChamfersByDistanceAndByAngle) {
    // The distance 2 is measured along the first line and the angle fixes the point on the second.
    // Angle 0 repeats the distance, 45 gives 2 / tan 45 = 2, and 30 gives 2 / tan 30 = 2 sqrt(3),
    // about 3.46.
    struct Case {
        double angle;
        Pt3D onSecond;
    } cases[] = {
        {0.0, {0, 2, 0}},
        {45.0, {0, 2, 0}},
        {30.0, {0, 2 * std::sqrt(3.0), 0}},  // meets the second at 30, leaves the first at 60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        LineClass* b = Line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
        const Pt3D picks[2] = {Pt3D(5, 0, 0), Pt3D(0, 5, 0)};
        LineClass* chamfer = nullptr;
        InGroup(a, b, [&] {
            chamfer = Corner_ChamferCurves(a, b, 2.0, c.angle, Pt3D(2.5, 2.5, 0), picks,
                                           kCornerModeTrim);
        });
        ASSERT_NE(chamfer, nullptr);
        // The chamfer runs from the first curve to the second, in the order of the arguments.
        ExpectNear(chamfer->Pts[0], Pt3D(2, 0, 0), 1e-7);
        ExpectNear(chamfer->Pts[1], c.onSecond, 1e-7);
        // Just two lines are expected, although the chamfer is a line too: it is not in the
        // document unless the caller adds it.
        ExpectLines({{c.onSecond, Pt3D(0, 10, 0)}, {Pt3D(2, 0, 0), Pt3D(10, 0, 0)}}, 1e-7);
        delete chamfer;
        DocUndo()->PerformUndo(0);
        ExpectLines({{Pt3D(0, 0, 0), Pt3D(0, 10, 0)}, {Pt3D(0, 0, 0), Pt3D(10, 0, 0)}});
        a->SetDeleted(1);
        b->SetDeleted(1);
    }
}

TEST_F(CornerGeometry, ThreeCurvesKeepTheirPiecesAwayFromTheArcAndTheMiddleOneGoes) {
    // Two parallel lines closed by a third, which is picked second: the arc's middle.
    LineClass* lower = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // The closing line overshoots both parallels, from y = -1 to y = 3, so its disappearance
    // cannot be mistaken for a trim to the arc's ends.
    LineClass* closing = Line(Pt3D(10, -1, 0), Pt3D(10, 3, 0));
    LineClass* upper = Line(Pt3D(0, 2, 0), Pt3D(10, 2, 0));
    EntData* const curves[3] = {lower, closing, upper};
    Pt3D picks[3] = {Pt3D(8, 0, 0), Pt3D(10, 1, 0), Pt3D(8, 2, 0)};
    Pt3D centre, tangents[3];
    // The parallels are 2 apart, so the radius is 1. The closing line at x = 10 then puts the
    // centre at x = 9, with tangent points (9, 0, 0), (10, 1, 0) and (9, 2, 0).
    ASSERT_EQ(CircleTangentToThreeCurves(curves, picks, &centre, tangents), 1);
    ExpectNear(centre, Pt3D(9, 1, 0), 1e-6);
    ASSERT_TRUE(DocUndo()->InitList("three", 1));
    // The same three curves in the same order, again as CurveClass pointers: the tangent circle
    // takes entities, the trim takes curves. The tangent points have to match this order.
    CurveClass* const asCurves[3] = {lower, closing, upper};
    // No points are kept by hand before this call, unlike in InGroup(), yet the undo below brings
    // all three lines back. The recording happens inside the trim, so it needs the open group.
    Corner_TrimToThreeCurveArc(tangents, asCurves);
    DocUndo()->CloseList();
    EXPECT_TRUE(closing->IsDeleted(255));
    ExpectLines({{Pt3D(0, 0, 0), Pt3D(9, 0, 0)}, {Pt3D(0, 2, 0), Pt3D(9, 2, 0)}}, 1e-6);
    DocUndo()->PerformUndo(0);
    ExpectLines({{Pt3D(0, 0, 0), Pt3D(10, 0, 0)},
                 {Pt3D(0, 2, 0), Pt3D(10, 2, 0)},
                 {Pt3D(10, -1, 0), Pt3D(10, 3, 0)}});
}

TEST_F(CornerGeometry, ASplineIsNeverExtendedAndCurvesThatNeverMeetChangeNothing) {
    // A spline ending short of a line it would cross if it went on.
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    const Pt3D through[3] = {Pt3D(5, 1, 0), Pt3D(6, 3, 0), Pt3D(7, 6, 0)};
    BSplClass* spline = BSplClass::BSplClassFromPoints(through, 3, 1);
    ASSERT_NE(spline, nullptr);
    DocEntities()->Add(spline);
    spline->Changed();
    Pt3D start;
    // The start is read from the spline itself, so the later comparison does not depend on how
    // closely it passes through its first point.
    spline->Evaluate(1, 0.0, &start, nullptr);
    const Pt3D picks[2] = {Pt3D(8, 0, 0), Pt3D(6, 3, 0)};
    InGroup(line, spline, [&] {
        // The spline starts at y = 1 and rises, so it would reach the line only if extended.
        // Neither the chamfer nor the sharp corner may do that, and both curves must stay live.
        EXPECT_EQ(Corner_ChamferCurves(line, spline, 1.0, 0.0, Pt3D(7, 1.5, 0), picks,
                                       kCornerModeTrim),
                  nullptr);
        Corner_FilletCurves(line, spline, 0.0, Pt3D(7, 1.5, 0), picks, kCornerModeTrim);
    });
    Pt3D after;
    spline->Evaluate(1, 0.0, &after, nullptr);
    ExpectNear(after, start, 1e-12);
    EXPECT_FALSE(spline->IsDeleted(255) || line->IsDeleted(255));

    // A line far below a spline: no corner and no fillet of radius 1; the fillet says so.
    LineClass* low = Line(Pt3D(0, -20, 0), Pt3D(10, -20, 0));
    // Clears the count, so the single message expected below can come from the fillet alone.
    MessageBox_Reset();
    const Pt3D farPicks[2] = {Pt3D(5, -20, 0), Pt3D(6, 3, 0)};
    CircleClass* arc = nullptr;
    InGroup(low, spline, [&] {
        arc = Corner_FilletCurves(low, spline, 1.0, Pt3D(5, -8, 0), farPicks, kCornerModeTrim);
    });
    EXPECT_EQ(arc, nullptr);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_FALSE(low->IsDeleted(255) || spline->IsDeleted(255));
}

TEST_F(CornerGeometry, AFilletBetweenALineAndACircleIsTangentToBoth) {
    // An arc of radius 2 about (0, 3) (its right half) and a full circle there: the arc is split
    // at the tangent point and keeps its picked part; a full circle cannot be split at one
    // point and stays whole.
    for (bool full : {false, true}) {
        // The arc runs from -90 to 90 degrees, from (0, 1, 0) through the picked point (2, 3, 0)
        // to (0, 5, 0).
        SCOPED_TRACE(full ? "full circle" : "arc");
        LineClass* line = Line(Pt3D(-10, 0, 0), Pt3D(10, 0, 0));
        auto* circle = full ? new CircleClass(Pt3D(0, 3, 0), 2.0)
                            : new CircleClass(Pt3D(0, 3, 0), 2.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0),
                                              -90.0, 90.0);
        DocEntities()->Add(circle);
        circle->Changed();
        const Pt3D picks[2] = {Pt3D(5, 0, 0), Pt3D(2, 3, 0)};
        CircleClass* arc = nullptr;
        InGroup(line, circle, [&] {
            arc = Corner_FilletCurves(line, circle, 1.0, Pt3D(3.5, 1.5, 0), picks,
                                      kCornerModeTrim);
        });
        ASSERT_NE(arc, nullptr);
        Pt3D c;
        arc->GetCenter(&c);
        // An outside tangent arc has its centre at y = 1 and 3 from (0, 3, 0), so x = sqrt(5),
        // about 2.236. It touches the circle two thirds of the way there, at about (1.491, 1.667,
        // 0), which is where the half circle is split.
        EXPECT_NEAR(arc->GetRadius(), 1.0, 1e-7);
        EXPECT_NEAR(c.y, 1.0, 1e-7) << "one radius from the line";
        EXPECT_NEAR((c - Pt3D(0, 3, 0)).Length(), 3.0, 1e-7) << "R + 1 from the circle's centre";
        EXPECT_GT(c.x, 0.0) << "on the side of the picks";
        EXPECT_EQ(circle->IsDeleted(255) != 0, !full);
        // What is left of the circle runs through the picked point and not below the tangent
        // point.
        int kept = 0;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            auto* piece = dynamic_cast<CircleClass*>(n->GetEnt());
            if (!piece || piece->IsDeleted(255))
                continue;
            // The fillet arc is a CircleClass too but is not in the document, so the count covers
            // the circle or its remaining piece and must end at 1.
            ++kept;
            Pt3D near;
            double t = 0;
            piece->ClosestPoint(0, Pt3D(2, 3, 0), &near, nullptr, &t);
            EXPECT_LT((near - Pt3D(2, 3, 0)).Length(), 1e-6);
            if (!full) {
                // The point (0, 1, 0) was the start of the half circle. The nearest point left is
                // the tangent point, about 1.63 away, so 0.5 separates a trimmed arc clearly from
                // an untouched one.
                piece->ClosestPoint(0, Pt3D(0, 1, 0), &near, nullptr, &t);
                EXPECT_GT((near - Pt3D(0, 1, 0)).Length(), 0.5) << "the lower part is gone";
            }
        }
        EXPECT_EQ(kept, 1);
        delete arc;
        DocUndo()->PerformUndo(0);
        // Undo has made both originals live again, so they are marked deleted before the next
        // round counts its circles.
        line->SetDeleted(1);
        circle->SetDeleted(1);
    }
}

TEST_F(CornerGeometry, TheIntersectionWritesNoMoreThanItsRoom) {
    // A zigzag spline crossing the x axis at every one of its 60 through points' gaps.
    std::vector<Pt3D> through;
    // The points alternate between y = -1 and y = 1 in steps of 0.5, so the spline has to cross
    // the axis between neighbouring points. The last one is at x = 30.5, inside the line's range
    // from -1 to 32.
    for (int i = 0; i <= 61; ++i)
        through.emplace_back(i * 0.5, (i % 2 == 0) ? -1.0 : 1.0, 0.0);
    BSplClass* spline =
        BSplClass::BSplClassFromPoints(through.data(), static_cast<int32_t>(through.size()), 1);
    ASSERT_NE(spline, nullptr);
    DocEntities()->Add(spline);
    spline->Changed();
    LineClass* axis = Line(Pt3D(-1, 0, 0), Pt3D(32, 0, 0));
    // The buffer has one element more than the room of 10 passed in. That element holds a marker
    // value, which an overrun by one would replace.
    Pt3D room[11];
    room[10] = Pt3D(777, 777, 777);
    int32_t n = -1;
    IntersectCurveCurve(spline, axis, 0, room, 10, &n);
    // The count is the number of points written, not the number of crossings that exist. A caller
    // who gets exactly its room back has to expect that there were more.
    EXPECT_EQ(n, 10);
    EXPECT_EQ(room[10].x, 777.0) << "nothing written past the room";
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(room[i].y, 0.0, 1e-6);
    std::vector<Pt3D> all(kCurveIntersectCapacity);
    IntersectCurveCurve(spline, axis, 0, all.data(), kCurveIntersectCapacity, &n);
    EXPECT_EQ(n, kCurveIntersectCapacity) << "60 crossings, the whole room filled";
}

TEST_F(CornerGeometry, ACurveThatCannotBeSplitStaysAsItWas) {
    // An arc of no sweep at the origin against a line through it: it gives no pieces, so it is
    // not marked deleted while the line is trimmed to the corner.
    LineClass* line = Line(Pt3D(-5, 0, 0), Pt3D(5, 0, 0));
    // Start and end are both 270 degrees, so the arc shrinks to the single point (0, 0, 0), one
    // radius below its centre.
    auto* arc = new CircleClass(Pt3D(0, 1, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 270.0, 270.0);
    DocEntities()->Add(arc);
    arc->Changed();
    const Pt3D picks[2] = {Pt3D(-3, 0, 0), Pt3D(0, 0, 0)};
    InGroup(line, arc, [&] {
        // The curves are handled one by one: the line is cut at the origin and keeps the side of
        // its pick at x = -3, while the arc yields nothing to replace it with. Marking the arc
        // deleted regardless would lose it without a successor.
        Corner_FilletCurves(line, arc, 0.0, Pt3D(-1.5, 0, 0), picks, kCornerModeTrim);
    });
    EXPECT_FALSE(arc->IsDeleted(255));
    EXPECT_TRUE(line->IsDeleted(255));
    ExpectLines({{Pt3D(-5, 0, 0), Pt3D(0, 0, 0)}});
}

}  // namespace
