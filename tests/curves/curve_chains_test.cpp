// Tests of the chain engine: closure with its shared-end tolerances and open-end marks,
// chaining order, orientation, gap closing, loops (with the pass limit and open chains beside
// loops) and groups.
#include "curves/curve_chains.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "common/recording_progress.h"
#include "common/recording_draw.h"
#include "curves/circle_test_support.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"

namespace {

using circletest::CircleTest;

// Builds small sets of lines, arcs and groups, runs the chain functions on them and checks
// closure, order, direction and loop counts. A test's Set owns the heap entities until the end of
// its scope, while the qenLists handed to the engine carry plain pointers to them. Results
// therefore compare by address: a chained list is expected to hold the very curves that went in.
// Orienting and gap closing change those curves in place, so tests of them read the end points
// back through the original pointers. Open-end marks and the inner lists of loops are separate
// allocations, freed by DeleteAll and by Loops.
std::unique_ptr<LineClass> Line(Pt3D a, Pt3D b) {
    return std::make_unique<LineClass>(a, b);
}

// Owns the entities of a test and hands out lists of them.
struct Set {
    std::vector<std::unique_ptr<EntData>> owned;

    template <class T>
    T* Add(std::unique_ptr<T> e) {
        // The pointer is read before the move, which leaves e empty.
        T* raw = e.get();
        owned.push_back(std::move(e));
        return raw;
    }
    // The list takes no ownership, so curves on the stack can be listed as well as those of a Set.
    static qenList ListOf(std::initializer_list<EntData*> items) {
        qenList list;
        for (EntData* e : items)
            list.Append(e);
        return list;
    }
};

// The cast is unchecked: use this on lists of entities only. An outer list of loops holds qenLists
// and has to go through Loops::operator[] first.
std::vector<EntData*> Items(qenList& list) {
    std::vector<EntData*> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.push_back(static_cast<EntData*>(list.GetItem(i)));
    return out;
}

void ExpectAt(const Pt3D& p, const Pt3D& q, double tol = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

// Frees the entities themselves, then empties the list so that no dangling pointers stay in it.
// Use it only on entities nobody else owns, such as open-end marks; a member of a Set would be
// deleted twice.
void DeleteAll(qenList& list) {
    for (EntData* e : Items(list))
        delete e;
    list.RemoveAll(0, 0);
}

// Lists of loops own their inner lists.
struct Loops {
    qenList lists;
    // Only the inner lists are deleted here. The curves in them still belong to the test's Set.
    ~Loops() {
        for (int32_t i = 0; i < lists.GetCount(); ++i)
            delete static_cast<qenList*>(lists.GetItem(i));
    }
    qenList& operator[](int32_t i) { return *static_cast<qenList*>(lists.GetItem(i)); }
};

// A unit square's four lines at an offset, counterclockwise.
std::vector<LineClass*> Square(Set& set, double x, double y, double size) {
    // Sides come back as bottom, right, top, left, each ending exactly where the next begins. With
    // x = 1, y = 1 and size = 2 the corners run (1, 1), (3, 1), (3, 3), (1, 3).
    const Pt3D a(x, y, 0), b(x + size, y, 0), c(x + size, y + size, 0), d(x, y + size, 0);
    return {set.Add(Line(a, b)), set.Add(Line(b, c)), set.Add(Line(c, d)), set.Add(Line(d, a))};
}

class ChainTest : public CircleTest {};

TEST_F(ChainTest, SingleCurvesCloseByTheirOwnEnds) {
    CircleClass circle(Pt3D(0, 0, 0), 1.0);
    qenList one = Set::ListOf({&circle});
    EXPECT_EQ(IsClosedChain(&one, nullptr), 1);
    qenList connected;
    EXPECT_EQ(IsClosedChainCore(&one, &connected, false), 1);
    EXPECT_EQ(connected.GetCount(), 1);

    // A quarter arc from (1, 0) to (0, 1): open, and its marks come end first.
    CircleClass arc(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    ASSERT_EQ(arc.Changed(), 1);
    qenList single = Set::ListOf({&arc});
    qenList marks;
    EXPECT_EQ(IsClosedChain(&single, &marks), 0);
    // Has to be an ASSERT, because the two items are read and dereferenced right after it.
    ASSERT_EQ(marks.GetCount(), 2);
    auto* end = static_cast<PointClass*>(marks.GetItem(0));
    auto* start = static_cast<PointClass*>(marks.GetItem(1));
    ExpectAt(end->RefPts(0), Pt3D(0, 1, 0), 1e-9);
    ExpectAt(start->RefPts(0), Pt3D(1, 0, 0), 1e-9);
    EXPECT_EQ(end->Header.lineStyle.GetArrowStart(), kOpenEndMarkerStyle);
    DeleteAll(marks);
}

// The two gaps bracket the closure limit, which must lie between 0.00004 and 0.00006. Both are
// below the 0.0001 used for chaining, so a set can chain completely and still count as open.
TEST_F(ChainTest, SharedEndsWithinTheirTolerance) {
    struct Case {
        double gap;
        int16_t closed;
    };
    for (const Case& c : {Case{0.00004, 1}, Case{0.00006, 0}}) {
        SCOPED_TRACE(c.gap);
        Set set;
        auto* l1 = set.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        // Only the joint between l1 and l2 has the gap; the other two corners coincide exactly.
        // That is why an open result marks l1 but leaves l3 unmarked.
        auto* l2 = set.Add(Line(Pt3D(1 + c.gap, 0, 0), Pt3D(0, 1, 0)));
        auto* l3 = set.Add(Line(Pt3D(0, 1, 0), Pt3D(0, 0, 0)));
        qenList triangle = Set::ListOf({l1, l2, l3});
        // Events of the previous case would otherwise be counted with this one's.
        TestDraw_Clear();
        EXPECT_EQ(IsClosedChainCore(&triangle, nullptr, true), c.closed);
        // An open joint leaves two marks and marks its two curves.
        EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::OpenEndMark).size(), c.closed ? 0u : 2u);
        EXPECT_EQ(l1->Header.loopMark, c.closed ? 0 : 1);
        EXPECT_EQ(l3->Header.loopMark, 0);
        // Chaining with 0.0001 connects the joint either way.
        qenList chained;
        ASSERT_EQ(ChainCurves(&triangle, &chained, kChainCloseTol, true), 1);
        EXPECT_EQ(chained.GetCount(), 3);
    }
}

TEST_F(ChainTest, ALineClosingItselfIsClosedInsideASet) {
    Set set;
    // The last point misses the first by 0.0000005 in z, so the line counts as closed by tolerance
    // and not by equality. It stands four units from the square and touches none of its sides.
    const Pt3D square[5] = {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}, {5, 0, 0.0000005}};
    auto* closedLine = set.Add(std::make_unique<LineClass>(square, 5));
    std::vector<LineClass*> other = Square(set, 0, 0, 1);
    qenList all = Set::ListOf({other[0], closedLine, other[1], other[2], other[3]});
    qenList connected;
    EXPECT_EQ(IsClosedChainCore(&all, &connected, false), 1);
    // The four sides and the self-closed line are all reported as connected, although the line
    // meets no other curve.
    EXPECT_EQ(connected.GetCount(), 5);
}

TEST_F(ChainTest, ChainsGrowFromAnOpenEnd) {
    Set set;
    auto* l1 = set.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* l2 = set.Add(Line(Pt3D(1, 0, 0), Pt3D(2, 0, 0)));
    auto* l3 = set.Add(Line(Pt3D(2, 0, 0), Pt3D(3, 0, 0)));
    auto* apart = set.Add(Line(Pt3D(9, 9, 0), Pt3D(10, 9, 0)));
    qenList input = Set::ListOf({l2, l3, l1});
    // l2 comes first in the list but meets a neighbour at both ends. l3 is the first curve with a
    // free end, at (3, 0), so the chain runs from there down to l1.
    EXPECT_EQ(FindChainStart(&input), l3);
    qenList chained;
    ASSERT_EQ(ChainCurves(&input, &chained, kChainCloseTol, true), 1);
    EXPECT_EQ(Items(chained), (std::vector<EntData*>{l3, l2, l1}));

    // Not chain-only: what does not connect follows in input order.
    qenList withApart = Set::ListOf({apart, l2, l3, l1});
    qenList all;
    ChainCurves(&withApart, &all, kChainCloseTol, false);
    // The stray line leads the input and has two free ends, yet it is not taken as the start: the
    // chain comes first and the stray is appended after it.
    EXPECT_EQ(Items(all), (std::vector<EntData*>{l3, l2, l1, apart}));

    qenList empty, none;
    EXPECT_EQ(ChainCurves(&empty, &none, kChainCloseTol, true), 0);
}

TEST_F(ChainTest, AClosedLoopStartsFromTheFirstCurveOfTheList) {
    Set set;
    std::vector<LineClass*> tri = {set.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0))),
                                   set.Add(Line(Pt3D(1, 0, 0), Pt3D(0, 1, 0))),
                                   set.Add(Line(Pt3D(0, 1, 0), Pt3D(0, 0, 0)))};
    // The three rotations let each line lead once. A loop has no open end to start from, so the
    // first list entry decides.
    const int orders[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    for (const auto& order : orders) {
        qenList input = Set::ListOf({tri[order[0]], tri[order[1]], tri[order[2]]});
        qenList chained;
        ChainCurves(&input, &chained, kChainCloseTol, true);
        ASSERT_EQ(chained.GetCount(), 3);
        EXPECT_EQ(chained.GetItem(0), tri[order[0]]);
    }
}

TEST_F(ChainTest, OrientingReversesOnlyWhatRunsAgainstTheChain) {
    Set set;
    auto* a = set.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* b = set.Add(Line(Pt3D(2, 0, 0), Pt3D(1, 0, 0)));
    qenList chain = Set::ListOf({a, b});
    // Curves are reversed in place: b ran from (2, 0) to (1, 0) and afterwards starts at (1, 0),
    // where a ends.
    ASSERT_EQ(OrientCurveChain(&chain, kChainCloseTol), 1);
    ExpectAt(a->RefPts(0), Pt3D(0, 0, 0));
    ExpectAt(b->RefPts(0), Pt3D(1, 0, 0));
    ExpectAt(b->RefPts(1), Pt3D(2, 0, 0));

    // A first curve whose start meets the second is turned round.
    auto* c = set.Add(Line(Pt3D(1, 0, 0), Pt3D(0, 0, 0)));
    auto* d = set.Add(Line(Pt3D(1, 0, 0), Pt3D(2, 0, 0)));
    qenList second = Set::ListOf({c, d});
    // Both curves start at (1, 0). Turning c makes it end there, so d can keep its direction.
    OrientCurveChain(&second, kChainCloseTol);
    ExpectAt(c->RefPts(1), Pt3D(1, 0, 0));
    ExpectAt(d->RefPts(0), Pt3D(1, 0, 0));

    qenList one = Set::ListOf({a});
    // A single curve has no neighbour to be oriented against, and the call reports 0.
    EXPECT_EQ(OrientCurveChain(&one, kChainCloseTol), 0);
}

TEST_F(ChainTest, HeadToTailChainingReversesAndLeavesOutTheRest) {
    Set set;
    auto* a = set.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* b = set.Add(Line(Pt3D(2, 0, 0), Pt3D(1, 0, 0)));
    auto* far = set.Add(Line(Pt3D(5, 5, 0), Pt3D(6, 6, 0)));
    // The far line sits between the two that connect, so it has to be skipped and not end the
    // search. Unlike ChainCurves without chain-only, nothing unconnected is appended.
    qenList input = Set::ListOf({a, far, b});
    qenList out;
    ASSERT_EQ(ChainCurvesHeadToTail(&input, &out, kChainCloseTol), 1);
    EXPECT_EQ(Items(out), (std::vector<EntData*>{a, b}));
    ExpectAt(b->RefPts(0), Pt3D(1, 0, 0));
}

TEST_F(ChainTest, SmallGapsAreClosedByMovingTheNextCurve) {
    struct Case {
        double gap;
        bool closed;
    };
    // The limit for closing a gap lies between 0.005 and 0.02; a wider gap is left as it was.
    for (const Case& c : {Case{0.005, true}, Case{0.02, false}}) {
        SCOPED_TRACE(c.gap);
        Set set;
        auto* a = set.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        auto* b = set.Add(Line(Pt3D(1 + c.gap, 0, 0), Pt3D(1, 1, 0)));
        auto* d = set.Add(Line(Pt3D(1, 1, 0), Pt3D(0, 0, 0)));
        qenList loop = Set::ListOf({a, b, d});
        CloseChainGaps(&loop);
        // The end of the earlier curve is the fixed point. In the closed case b's start moves from
        // (1.005, 0) onto it.
        ExpectAt(a->RefPts(1), Pt3D(1, 0, 0));
        ExpectAt(b->RefPts(0), c.closed ? Pt3D(1, 0, 0) : Pt3D(1 + c.gap, 0, 0));
    }
}

TEST_F(ChainTest, LoopsOfASetWithHolesAndStrayCurves) {
    Set set;
    std::vector<LineClass*> outer = Square(set, 0, 0, 4);
    // The hole spans 1 to 3 inside the outer square's 0 to 4 and touches it nowhere, so the two
    // must come out as separate loops.
    std::vector<LineClass*> inner = Square(set, 1, 1, 2);
    auto* stray = set.Add(Line(Pt3D(10, 0, 0), Pt3D(11, 0, 0)));
    // An open chain of three beside the loops: its middle line is no loop.
    auto* o1 = set.Add(Line(Pt3D(20, 0, 0), Pt3D(21, 0, 0)));
    auto* o2 = set.Add(Line(Pt3D(21, 0, 0), Pt3D(22, 1, 0)));
    auto* o3 = set.Add(Line(Pt3D(22, 1, 0), Pt3D(23, 1, 0)));
    // Sides of both squares, the stray line and the open chain are interleaved, so loops can be
    // found only by matching ends and not by input order.
    qenList input = Set::ListOf({stray, outer[0], inner[2], outer[1], o2, inner[0], outer[2],
                                 o1, inner[1], outer[3], o3, inner[3]});
    Loops loops;
    // Starts at -1 so that the check also proves the count was written.
    int32_t count = -1;
    ChainIntoLoops(&input, &loops.lists, &count, false);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(loops[0].GetCount(), 4);
    EXPECT_EQ(loops[1].GetCount(), 4);
    // o2 is the one open-chain line with neighbours at both ends, which makes it the easiest to
    // mistake for part of a loop.
    for (EntData* e : Items(loops[0]))
        EXPECT_NE(e, o2);
}

TEST_F(ChainTest, LoopsStopAfterTheirPassLimit) {
    // Each stray line takes a pass of its own: the square behind them is never reached.
    Set set;
    qenList input;
    // The strays are one unit long with nine units between them, so none connect. They must
    // outnumber the passes, or the square would be reached and counted.
    for (int i = 0; i < 110; ++i)
        input.Append(set.Add(Line(Pt3D(10 * i, 50, 0), Pt3D(10 * i + 1, 50, 0))));
    for (LineClass* side : Square(set, 0, 0, 1))
        input.Append(side);
    // Not passed to the call below, so it has to exist before the chaining starts in order to
    // record the steps.
    zdtest::RecordingProgress progress;
    Loops loops;
    int32_t count = -1;
    ChainIntoLoops(&input, &loops.lists, &count, false);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(progress.spinnerSteps, kChainMaxPasses);
    // Marking stops between items 100 and 101, which shows that the pass limit ended the search
    // and not the end of the list.
    EXPECT_EQ(static_cast<EntData*>(input.GetItem(100))->Header.loopMark, 1);
    EXPECT_EQ(static_cast<EntData*>(input.GetItem(101))->Header.loopMark, 0);
}

TEST_F(ChainTest, GapClosingModeMakesALoopOfANearlyClosedSet) {
    for (bool gapClosing : {false, true}) {
        SCOPED_TRACE(gapClosing);
        Set set;
        auto* a = set.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        // A gap of 0.005 is too wide for the 0.0001 chaining tolerance but within what gap closing
        // bridges, so only the mode decides the result.
        auto* b = set.Add(Line(Pt3D(1.005, 0, 0), Pt3D(1, 1, 0)));
        auto* d = set.Add(Line(Pt3D(1, 1, 0), Pt3D(0, 0, 0)));
        qenList input = Set::ListOf({a, b, d});
        Loops loops;
        int32_t count = -1;
        ChainIntoLoops(&input, &loops.lists, &count, gapClosing);
        EXPECT_EQ(count, gapClosing ? 1 : 0);
    }
}

TEST_F(ChainTest, GroupsAreTestedByTheirMemberCurves) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        Set set;
        std::vector<LineClass*> lines = Square(set, 0, 0, 1);
        // The top side normally ends at (0, 1). Pulling its end back to (0.5, 1) leaves half a
        // unit to the left side, far beyond the tolerances.
        if (open)
            lines[2]->SetPts(1, Pt3D(0.5, 1, 0));
        auto* group = set.Add(std::make_unique<GroupClass>());
        // Members in an order that is no chain.
        for (int i : {2, 0, 3, 1})
            LinkMgr::AddLink(lines[i], group, LINK_GROUP, 0, 1);
        // This square is closed in both rounds, so the result depends on the group's members
        // alone.
        std::vector<LineClass*> other = Square(set, 5, 0, 1);
        qenList input = Set::ListOf({other[0], group, other[1], other[2], other[3]});
        EXPECT_EQ(IsClosedChainCore(&input, nullptr, false), open ? 0 : 1);
        // Links are undone while the group and its lines are still alive; the Set frees them at
        // the end of the round.
        LinkMgr::UnlinkEntity(group, 0, 0);
    }
}

}  // namespace
