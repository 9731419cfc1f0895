// The trims without the picks: Simple Trim, Relimit and Segment of curves and surfaces against
// selected cutters with their questions, links and undo steps; Break Location, Divide and Join
// Curve with their fields and hooks.
#include "curve_tools/curve_tool_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/document_units.h"
#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "constraints/constraint_record.h"
#include "curve_tools/crv_tool_break_join.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_trims.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "document/links/link_mgr.h"
#include "math/point_geometry.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "solids/solid_class.h"
#include "surfaces/surface_test_support.h"

namespace zdtest {
namespace {

// Most tests follow one path: AddLine makes the curve, Cutter adds selected cutting lines, Trim
// sets the mode and applies a click, and Spans reads back the live pieces to compare with the
// expected ones. The undo stack, the selection, the scripted answers and the Control cell are
// shared state, so tests that loop over cases must clean the selection and the entities between
// rounds, or old cutters and pieces would count in the next one.
class TrimToolsTest : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
        CrvTool_ResetTrimTools();
        CrvTool_ResetBreakJoinTools();
        MSGBOX_Reset();
    }
    void TearDown() override {
        // A test may end with the Control cell still set by Press, so it is cleared before the
        // tools are reset.
        gAppContext->inputCells[kCellCtrl] = 0;
        CrvTool_ResetTrimTools();
        CrvTool_ResetBreakJoinTools();
        CurveToolFixture::TearDown();
    }
    // Deleted entities stay in the document's list, where undo can bring them back, so they must
    // be filtered out here. An undone deletion makes the same entity appear again.
    static std::vector<EntData*> Live(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            if (e->GetEnt() && !e->GetEnt()->IsDeleted(255) && e->GetEnt()->IsType(type))
                out.push_back(e->GetEnt());
        return out;
    }
    // The live lines other than the cutters, as (start x, end x) sorted by start, on y = 0.
    static std::vector<std::pair<double, double>> Spans(const std::vector<EntData*>& cutters) {
        std::vector<std::pair<double, double>> out;
        for (EntData* e : Live(QEN_LINE)) {
            if (std::find(cutters.begin(), cutters.end(), e) != cutters.end())
                continue;
            // The last point is found through the point count, since a line may have more than
            // two. Smaller x goes first because the direction of a piece is not what these tests
            // check.
            const double a = P(e, 0).x, b = P(e, e->GetNumPts() - 1).x;
            out.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static void ExpectSpans(const std::vector<std::pair<double, double>>& got,
                            const std::vector<std::pair<double, double>>& want) {
        // A different count ends the helper here, before the loop could index past the shorter
        // list. It returns only from the helper; the calling test goes on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << i;
        }
    }
    // The vertical line runs from y = -5 to 5 and so crosses a curve on the x axis at the given x.
    // Selections add up: each call leaves the earlier cutters selected until DeselectAll.
    static LineClass* Cutter(double x) {
        LineClass* c = AddLine(Pt3D(x, -5, 0), Pt3D(x, 5, 0));
        gSelect->SelectEntity(c, 0, 1, 0);
        return c;
    }
    static void Press(bool down) {
        // Each press stores a new positive number, 101, 102 and so on, and a release stores -1.
        // The hooks only notice the change when the test calls them afterwards.
        static int32_t time = 100;
        gAppContext->inputCells[kCellCtrl] = down ? ++time : -1;
    }
    static bool UndoLeftOpen() {
        // Looks at the newest command only; an empty stack counts as closed.
        const UndoCommand* top = DocUndo()->TopUndoCmd();
        return top && top->open;
    }
    static int32_t UndoDepth() {
        // Counts by walking from the newest command along next, so tests compare the depth before
        // and after an action rather than absolute numbers.
        int32_t n = 0;
        for (const UndoCommand* c = DocUndo()->TopUndoCmd(); c; c = c->next)
            ++n;
        return n;
    }
    static Texts Field(const char* v) {
        // Only the first field is filled, which is where the Divide count and the Join tolerance
        // are typed.
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        std::strncpy(t.data(), v, kEntryBarTextSize - 1);
        return t;
    }
    // Inches of the view per pixel, so that the surfaces' pieces lie apart on the screen.
    static double InchesPerPixel() {
        // Projects a length of 100 along x and divides by its width on the screen: 500 pixels
        // would give 0.2. The lower bound of 1 keeps the division defined when both ends fall on
        // the same pixel.
        int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        gCurrentView->WorldToScreen(0, 0, 0, &x0, &y0);
        gCurrentView->WorldToScreen(100, 0, 0, &x1, &y1);
        return 100.0 / std::max(1, std::abs(x1 - x0));
    }
    // A square sheet of side 4 u with its corner at the origin, as a surface of the document.
    static ASurfClass* Sheet(double u) {
        auto* sheet = new ASurfClass();
        // The entity gets its kernel sheet and its subtype first, and only then joins the document
        // and is regenerated from them.
        GEI_SetEntity(sheet, surftest::SquareSheet(0, 0, 4 * u), 0);
        sheet->SetSubType(ASURF_KIND_SPLINE_DATA);
        DocEntities()->Add(sheet);
        sheet->Regenerate();
        return sheet;
    }
    static int32_t Trim(int16_t mode, EntData* curve, const Pt3D& click) {
        // The mode is set on every call, which would overwrite a mode swapped by a Control hook.
        // Tests of the hooks therefore call Trim_ApplyPick themselves.
        Trim_SetMode(mode);
        const int32_t r = Trim_ApplyPick(curve, click);
        EXPECT_FALSE(UndoLeftOpen()) << "every click closes its undo group";
        return r;
    }
};

TEST_F(TrimToolsTest, SimpleTrimDropsThePieceBetweenOrBeyondTheCrossings) {
    struct Case {
        const char* what;
        double clickX;
        std::vector<std::pair<double, double>> left;
    };
    const Case cases[] = {
        {"between the crossings", 5.0, {{0, 3}, {7, 10}}},
        {"beyond the last crossing", 9.0, {{0, 7}}},
        {"before the first crossing", 1.0, {{3, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        // A layer is given to the curve so that the loop over the pieces can tell whether they
        // inherited it.
        line->SetLayer(3, line);
        std::vector<EntData*> cutters = {Cutter(3), Cutter(7)};
        // Read after the line and the cutters exist, so the difference of one below belongs to the
        // trim alone.
        const int32_t depth = UndoDepth();
        EXPECT_EQ(Trim(kTrimSimple, line, Pt3D(c.clickX, 0, 0)), 1);
        ExpectSpans(Spans(cutters), c.left);
        EXPECT_EQ(UndoDepth(), depth + 1) << "one undo step";
        EXPECT_EQ(TopUndoName(), CrvTool_Text(404));
        for (EntData* e : Live(QEN_LINE))
            if (e != cutters[0] && e != cutters[1]) {
                EXPECT_EQ(e->GetLayer(), 3) << "pieces keep the curve's attributes";
            }
        EXPECT_TRUE(MSGBOX_Questions().empty());
        // One undo must bring back the whole line from 0 to 10, however many pieces the trim left.
        Undo_DoUndo(0);
        ExpectSpans(Spans(cutters), {{0, 10}});
        // The cutters and the restored line are deselected and deleted, so that the next case sees
        // only its own.
        gSelect->DeselectAll(1);
        for (EntData* e : Live(QEN_LINE))
            e->SetDeleted(1);
    }
}

TEST_F(TrimToolsTest, SimpleTrimOfACircleClickedThroughItsStartDropsThatArc) {
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 5.0);
    DocEntities()->Add(circle);
    circle->Changed();
    LineClass* cutter = Cutter(3);
    // The line x = 3 meets the circle of radius 5 at (3, 4) and (3, -4), which is 53.13 degrees on
    // either side of the start. The click on the start point must drop the arc running through it,
    // 106.26 degrees, and leave 253.74 with its middle at (-5, 0).
    EXPECT_EQ(Trim(kTrimSimple, circle, Pt3D(5, 0, 0)), 1);
    const std::vector<EntData*> arcs = Live(QEN_CIRCLE);
    ASSERT_EQ(arcs.size(), 1u);
    auto* arc = dynamic_cast<CircleClass*>(arcs[0]);
    EXPECT_NEAR(arc->GetAngle(), 360.0 - 2 * 53.130102354, 1e-4);
    Pt3D mid;
    arc->Evaluate(1, 0.5, &mid, nullptr);
    EXPECT_NEAR(mid.x, -5.0, 1e-6) << "the arc away from the start stays";
    EXPECT_TRUE(CrvTool_IsLive(cutter));
}

TEST_F(TrimToolsTest, AnUncutCurveIsDeletedOnlyWhenTheUserAgrees) {
    for (int32_t answer : {kAnswerCancel, kAnswerOk}) {
        SCOPED_TRACE(answer);
        MSGBOX_Reset();
        LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        // A parallel cutter: not met even by the line lengthened.
        LineClass* far = AddLine(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
        gSelect->SelectEntity(far, 0, 1, 0);
        const int32_t depth = UndoDepth();
        // The answer is queued before the trim, since the question is asked and answered inside
        // that call.
        MSGBOX_ScriptAnswer(answer);
        EXPECT_EQ(Trim(kTrimSimple, line, Pt3D(5, 0, 0)), answer == kAnswerOk ? 1 : 0);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text, CrvTool_Text(3257));
        EXPECT_EQ(CrvTool_IsLive(line), answer != kAnswerOk);
        // A refused deletion must leave no undo step behind; an agreed one makes exactly one.
        EXPECT_EQ(UndoDepth(), depth + (answer == kAnswerOk ? 1 : 0));
        if (answer == kAnswerOk) {
            EXPECT_EQ(TopUndoName(), CrvTool_Text(404));
            // Brings the line back so that the second half of the round has a live curve for
            // Relimit and Segment.
            Undo_DoUndo(0);
            EXPECT_TRUE(CrvTool_IsLive(line));
        }
        // Relimit and Segment leave an uncut curve alone without asking.
        MSGBOX_Reset();
        EXPECT_EQ(Trim(kTrimRelimit, line, Pt3D(5, 0, 0)), 0);
        EXPECT_EQ(Trim(kTrimSegment, line, Pt3D(5, 0, 0)), 0);
        EXPECT_TRUE(MSGBOX_Questions().empty());
        EXPECT_EQ(Live(QEN_LINE).size(), 2u);
        // Relimit can lengthen a line towards a cutter, so the end point is checked as well: here
        // it must still be at x = 10.
        ExpectPt(P(line, 1), 10, 0, 0);
        gSelect->DeselectAll(1);
        line->SetDeleted(1);
        far->SetDeleted(1);
    }
}

TEST_F(TrimToolsTest, NoCutterSelectedTellsSoAndOffersTheDeletion) {
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    AddLine(Pt3D(3, -5, 0), Pt3D(3, 5, 0));  // crosses but is not selected
    // Two boxes come in turn and the answers are used in the same order: the first closes the
    // notice that no cutter is selected, the second refuses the deletion.
    MSGBOX_ScriptAnswer(1);
    MSGBOX_ScriptAnswer(kAnswerCancel);
    EXPECT_EQ(Trim(kTrimSimple, line, Pt3D(5, 0, 0)), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 2u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, CrvTool_Text(413));
    EXPECT_EQ(MSGBOX_Questions()[0].title, CrvTool_Text(414));
    EXPECT_EQ(MSGBOX_Questions()[1].text, CrvTool_Text(3257));
    EXPECT_TRUE(CrvTool_IsLive(line));
}

TEST_F(TrimToolsTest, ControlSwapsSimpleTrimAndRelimitForTheClicksWhileHeld) {
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    std::vector<EntData*> cutters = {Cutter(3), Cutter(7)};
    Trim_SetMode(kTrimSimple);
    Press(true);
    // The hook swaps the mode according to the cell at the time of the call; pressing alone
    // changes nothing until it runs.
    SimpleTrim_CtrlHook(0);
    EXPECT_EQ(Trim_Mode(), kTrimRelimit);
    // Tells the two modes apart: Simple Trim would have left 0 to 3 and 7 to 10, while Relimit
    // leaves 3 to 7.
    EXPECT_EQ(Trim_ApplyPick(line, Pt3D(5, 0, 0)), 1);
    ExpectSpans(Spans(cutters), {{3, 7}});  // the clicked piece kept
    Press(false);
    SimpleTrim_CtrlHook(0);
    EXPECT_EQ(Trim_Mode(), kTrimSimple);
    // Relimit's hook is the mirror.
    Trim_SetMode(kTrimRelimit);
    Press(true);
    Relimit_CtrlHook(0);
    EXPECT_EQ(Trim_Mode(), kTrimSimple);
    Press(false);
    Relimit_CtrlHook(0);
    EXPECT_EQ(Trim_Mode(), kTrimRelimit);
}

TEST_F(TrimToolsTest, RelimitLengthensALineToTheCutterAndPutsItsOtherEndBack) {
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    LineClass* cutter = Cutter(8);
    // The line ends at x = 5 and the cutter stands at 8, so the cut point exists only on the
    // lengthened line. The end at 0 has no cutter and must come out where it was.
    EXPECT_EQ(Trim(kTrimRelimit, line, Pt3D(2, 0, 0)), 1);
    ExpectSpans(Spans({cutter}), {{0, 8}});
    EXPECT_EQ(TopUndoName(), CrvTool_Text(404));
    Undo_DoUndo(0);
    ExpectSpans(Spans({cutter}), {{0, 5}});
    // Checks the original line's own points, which Spans would not do, since it only reports the
    // extent of whatever line is live.
    ExpectPt(P(line, 0), 0, 0, 0);
    ExpectPt(P(line, 1), 5, 0, 0);

    // Between two cutters it misses, the line reaches both.
    LineClass* other = Cutter(-4);
    // With cutters at -4 and 8 both ends must move, and still in a single undo step.
    const int32_t depth = UndoDepth();
    EXPECT_EQ(Trim(kTrimRelimit, line, Pt3D(2, 0, 0)), 1);
    ExpectSpans(Spans({cutter, other}), {{-4, 8}});
    EXPECT_EQ(UndoDepth(), depth + 1);
}

TEST_F(TrimToolsTest, RelimitMovesTheNearerEndOfAnArcOntoACutterItsCircleMeets) {
    auto* arc = new CircleClass(Pt3D(0, 0, 0), 5.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    DocEntities()->Add(arc);
    arc->Changed();
    Cutter(-3);
    // The quarter arc ends at (0, 5) and does not reach x = -3, but its circle meets that line at
    // (-3, 4) and (-3, -4). The end moves to the nearer one, (-3, 4), growing the arc from 90 to
    // 126.87 degrees, while the start stays at (5, 0).
    EXPECT_EQ(Trim(kTrimRelimit, arc, Pt3D(0, 5, 0)), 1);
    // Relimit changes this arc itself instead of replacing it, which the reads through the same
    // pointer rely on.
    ASSERT_TRUE(CrvTool_IsLive(arc));
    Pt3D s = arc->GetStartPoint(), e = arc->GetEndPoint();
    ExpectPt(s, 5, 0, 0);
    EXPECT_NEAR(e.x, -3, 1e-6);
    EXPECT_NEAR(e.y, 4, 1e-6);
    Undo_DoUndo(0);
    e = arc->GetEndPoint();
    EXPECT_NEAR(e.x, 0, 1e-6);
    EXPECT_NEAR(e.y, 5, 1e-6);
}

TEST_F(TrimToolsTest, SegmentKeepsEveryPieceAndWithControlGivesThemTheCurrentPen) {
    for (bool control : {false, true}) {
        SCOPED_TRACE(control);
        LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        // The line is pure blue and the pen has a red part of 200, so the red value alone tells
        // whose colour a piece has: 0 for the curve's own, 200 for the pen's.
        line->Header.lineStyle.SetColor(RGB8(0, 0, 255));
        std::vector<EntData*> cutters = {Cutter(2), Cutter(5), Cutter(8)};
        gAppContext->SetPenColor(RGB8(200, 10, 10));
        Trim_SetMode(kTrimSegment);
        Press(control);
        // Runs after the mode is set and the cell written, and decides whether the pieces take the
        // pen. The pick is applied directly, so the check for an open undo group is repeated here.
        Segment_CtrlHook(0);
        EXPECT_EQ(Trim_AppliesPen(), control);
        EXPECT_EQ(Trim_ApplyPick(line, Pt3D(1, 0, 0)), 1);
        EXPECT_FALSE(UndoLeftOpen());
        // Segment drops nothing: three cutters give four pieces, whose ends meet at 2, 5 and 8 and
        // together cover the whole line.
        ExpectSpans(Spans(cutters), {{0, 2}, {2, 5}, {5, 8}, {8, 10}});
        for (EntData* e : Live(QEN_LINE))
            if (std::find(cutters.begin(), cutters.end(), e) == cutters.end()) {
                EXPECT_EQ(e->Header.lineStyle.color.red, control ? 200 : 0);
            }
        // The cell is cleared and the hook run once more, so that the tool does not carry the
        // Control state of this round further.
        gAppContext->inputCells[kCellCtrl] = 0;
        Segment_CtrlHook(0);
        gSelect->DeselectAll(1);
        for (EntData* e : Live(QEN_LINE))
            e->SetDeleted(1);
    }
}

TEST_F(TrimToolsTest, LinkedCurvesAskFirstAndTheKeptPieceTakesTheLinks) {
    struct Case {
        const char* what;
        int16_t mode;
        int32_t answer;
        uint32_t question;
        bool trimmed;
    };
    const Case cases[] = {
        {"Simple Trim refused", kTrimSimple, kAnswerCancel, 403, false},
        {"Simple Trim agreed", kTrimSimple, kAnswerOk, 403, true},
        {"Relimit agreed", kTrimRelimit, kAnswerOk, 403, true},
        {"Segment agreed detaches", kTrimSegment, kAnswerOk, 401, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MSGBOX_Reset();
        LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        // The line is the parent and the solid the child, which uses it as its profile. This link
        // is what makes the trim ask before it changes the curve.
        LinkMgr::AddLink(line, solid, LINK_PROFILE, 0, 1);
        std::vector<EntData*> cutters = {Cutter(3), Cutter(7)};
        MSGBOX_ScriptAnswer(c.answer);
        EXPECT_EQ(Trim(c.mode, line, Pt3D(5, 0, 0)), c.trimmed ? 1 : 0);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text, CrvTool_Text(c.question));
        // An agreed trim replaces the line by new pieces, so the original must no longer be live;
        // a refused one leaves it and its link alone.
        EXPECT_EQ(CrvTool_IsLive(line), !c.trimmed);
        EntData* parent = nullptr;
        // Reads the link from the solid's side: the return value tells whether a profile parent is
        // recorded, and parent receives it.
        const bool linked = LINK_GetPLink(solid->Links, LINK_PROFILE, 1, &parent);
        if (!c.trimmed) {
            EXPECT_EQ(parent, line);
        } else if (c.mode == kTrimSegment) {
            // Detached may mean either that no link is left or that the one left points to a
            // deleted parent, so only a live parent fails the check.
            EXPECT_FALSE(linked && parent && !parent->IsDeleted(255)) << "detached";
        } else {
            ASSERT_TRUE(linked);
            EXPECT_NE(parent, line);
            EXPECT_TRUE(CrvTool_IsLive(parent)) << "the first kept piece holds the link";
        }
        gSelect->DeselectAll(1);
        for (EntData* e : Live(QEN_LINE))
            e->SetDeleted(1);
    }

    // A record of a constraint asks nothing; the trim takes it away in the same undo step.
    MSGBOX_Reset();
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // A constraint record hangs on the line by a link as well, but of another kind, and a trim
    // handles it without a question: it deletes the record together with the cut.
    auto* record = new DCMClass(DCM_KIND_HORIZONTAL);
    DocEntities()->Add(record);
    LinkMgr::AddLink(line, record, LINK_CONSTRAINTS, 0, 1);
    Cutter(3);
    EXPECT_EQ(Trim(kTrimSimple, line, Pt3D(5, 0, 0)), 1);
    EXPECT_TRUE(MSGBOX_Questions().empty());
    EXPECT_NE(record->IsDeleted(255), 0);
    // One undo must restore both the line and the record, since they were changed in the same
    // step.
    Undo_DoUndo(0);
    EXPECT_EQ(record->IsDeleted(255), 0);
    EXPECT_TRUE(CrvTool_IsLive(line));
}

TEST_F(TrimToolsTest, ChoiceOfCutPointsAroundTheClick) {
    // The cuts are given out of order on purpose of the check, so the choice has to come from the
    // parameters and not from their place in the list.
    const TrimCuts cuts = {{Pt3D(7, 0, 0), 0.7}, {Pt3D(3, 0, 0), 0.3}, {Pt3D(5, 0, 0), 0.5}};
    struct Case {
        double t;
        bool closed;
        int16_t mode;
        std::vector<double> want;
    };
    // A click at 0.4 lies between 0.3 and 0.5 and takes both. At 0.9 an open curve has only 0.7
    // before it, while a closed one goes on past its start and also finds 0.3. Segment takes every
    // cut, sorted by parameter. The order of the results is compared too.
    const Case cases[] = {
        {0.4, false, kTrimSimple, {0.3, 0.5}},
        {0.9, false, kTrimSimple, {0.7}},
        {0.9, true, kTrimSimple, {0.7, 0.3}},
        {0.1, false, kTrimRelimit, {0.3}},
        {0.1, true, kTrimRelimit, {0.3, 0.7}},
        {0.4, false, kTrimSegment, {0.3, 0.5, 0.7}},
    };
    for (const Case& c : cases) {
        const TrimCuts got = Trim_ChooseCutPoints(cuts, c.t, c.closed, c.mode);
        ASSERT_EQ(got.size(), c.want.size()) << c.t;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got[i].t, c.want[i]) << c.t;
    }
    // Many cutters give no more than the cap of cut points.
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(100, 0, 0));
    // Makes 69 cutters from x = 1.25 to 86.25, all of them crossing the line of length 100.
    for (int i = 1; i < 70; ++i)
        Cutter(i * 1.25);
    TrimCuts many;
    Trim_CollectCutPoints(line, kTrimSegment, Pt3D(0.5, 0, 0), &many);
    EXPECT_EQ(many.size(), kTrimMaxCuts);
}

TEST_F(TrimToolsTest, SurfaceTrimByTwoLinesDropsKeepsOrSplitsByMode) {
    // Pieces 50 pixels wide: the strips 0..1, 1..3 and 3..4 (in u) of the square.
    const double u = 50 * InchesPerPixel();
    struct Case {
        int16_t mode;
        size_t pieces;
        double area;  // in u squared
    };
    // The strips have areas of 4, 8 and 4, and the click at (2, 2) falls in the middle one. Simple
    // Trim leaves 4 + 4 and Relimit leaves the 8, so the equal areas are told apart by the number
    // of pieces. Segment keeps all 16.
    const Case cases[] = {{kTrimSimple, 2, 8.0}, {kTrimRelimit, 1, 8.0}, {kTrimSegment, 3, 16.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MSGBOX_Reset();
        ASurfClass* sheet = Sheet(u);
        // The cutting lines run from -u to 5u, past both edges of the sheet, so that each cut goes
        // all the way across.
        LineClass* a = AddLine(Pt3D(u, -u, 0), Pt3D(u, 5 * u, 0));
        LineClass* b = AddLine(Pt3D(3 * u, -u, 0), Pt3D(3 * u, 5 * u, 0));
        gSelect->SelectEntity(a, 0, 1, 0);
        gSelect->SelectEntity(b, 0, 1, 0);
        EXPECT_EQ(Trim(c.mode, sheet, Pt3D(2 * u, 2 * u, 0)), 1);
        EXPECT_TRUE(MSGBOX_Questions().empty());
        // The pieces are new surfaces and the original sheet is deleted, so undo has to remove the
        // pieces and bring the sheet back.
        EXPECT_FALSE(CrvTool_IsLive(sheet));
        const std::vector<EntData*> pieces = Live(QEN_ASURFACE);
        ASSERT_EQ(pieces.size(), c.pieces);
        double area = 0;
        for (EntData* p : pieces)
            area += surftest::AreaOf(p);
        // Dividing by u squared makes the expected numbers independent of the view's zoom, from
        // which u is derived.
        EXPECT_NEAR(area / (u * u), c.area, 1e-6);
        EXPECT_EQ(TopUndoName(), CrvTool_Text(407));
        Undo_DoUndo(0);
        EXPECT_TRUE(CrvTool_IsLive(sheet));
        EXPECT_EQ(Live(QEN_ASURFACE).size(), 1u);
        gSelect->DeselectAll(1);
        for (EntData* e : Live(QEN_LINE))
            e->SetDeleted(1);
        sheet->SetDeleted(1);
    }
}

TEST_F(TrimToolsTest, SurfaceTrimThatMissesOrDoesNotSplitChangesNothing) {
    const double u = 50 * InchesPerPixel();
    struct Case {
        const char* what;
        Pt3D click;
        double cutX;
        uint32_t box;
    };
    // The first case cuts at 2u, which would split the sheet, so it fails only because of the
    // click at 8u. The second clicks on the sheet, but its line at 9u lies beyond the edge at 4u.
    // Each failure has its own box.
    const Case cases[] = {
        {"click off every piece", Pt3D(8 * u, 8 * u, 0), 2.0 * u, 406},
        {"the line misses the sheet", Pt3D(2 * u, 2 * u, 0), 9.0 * u, 405},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MSGBOX_Reset();
        ASurfClass* sheet = Sheet(u);
        LineClass* a = AddLine(Pt3D(c.cutX, -u, 0), Pt3D(c.cutX, 5 * u, 0));
        gSelect->SelectEntity(a, 0, 1, 0);
        const int32_t depth = UndoDepth();
        EXPECT_EQ(Trim(kTrimSimple, sheet, c.click), 0);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text, CrvTool_Text(c.box));
        EXPECT_TRUE(CrvTool_IsLive(sheet));
        // The one surface left is the sheet itself, so any piece made on the way must be gone
        // again. The undo depth must not grow either.
        EXPECT_EQ(Live(QEN_ASURFACE).size(), 1u) << "no piece left behind";
        EXPECT_EQ(UndoDepth(), depth);
        gSelect->DeselectAll(1);
        a->SetDeleted(1);
        sheet->SetDeleted(1);
    }
}

// ---- Break Location, Divide, Join Curve -------------------------------------------------------

TEST_F(TrimToolsTest, BreakLocationSplitsAtTheClickAndAFullCircleAlsoAtItsStart) {
    // The circle of radius 2 is clicked at (0, 3), off the curve, and breaks at the nearest point
    // (0, 2). One cut cannot part a closed curve, so its start is the second one, a quarter turn
    // away, which gives arcs of 90 and 270 degrees.
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 2.0);
    DocEntities()->Add(circle);
    circle->Changed();
    circle->SetLayer(4, circle);
    // BreakCurveAtPoint is called inside an undo group that the caller opens and closes, which
    // lets the single undo below take back the whole break.
    CrvTool_OpenUndo(417);
    EXPECT_EQ(BreakCurveAtPoint(circle, Pt3D(0, 3, 0)), 2);
    CrvTool_CloseUndo();
    const std::vector<EntData*> arcs = Live(QEN_CIRCLE);
    ASSERT_EQ(arcs.size(), 2u);
    const Pt3D start = circle->GetStartPoint();
    double sweep = 0;
    for (EntData* e : arcs) {
        auto* arc = dynamic_cast<CircleClass*>(e);
        sweep += arc->GetAngle();
        EXPECT_TRUE(std::fabs(arc->GetAngle() - 90) < 1e-6 || std::fabs(arc->GetAngle() - 270) < 1e-6);
        EXPECT_EQ(arc->GetLayer(), 4);
        const Pt3D ends[2] = {arc->GetStartPoint(), arc->GetEndPoint()};
        for (const Pt3D& p : ends)
            EXPECT_TRUE(Pt3DDistance(p, Pt3D(0, 2, 0)) < 1e-6 || Pt3DDistance(p, start) < 1e-6);
    }
    // The sum rules out two arcs of the same size, which the check on each arc alone would accept.
    EXPECT_NEAR(sweep, 360.0, 1e-6);
    Undo_DoUndo(0);
    EXPECT_EQ(Live(QEN_CIRCLE).size(), 1u);

    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    CrvTool_OpenUndo(417);
    // The click (4, 1) is off the line and counts as its nearest point, (4, 0).
    EXPECT_EQ(BreakCurveAtPoint(line, Pt3D(4, 1, 0)), 2);
    CrvTool_CloseUndo();
    ExpectSpans(Spans({}), {{0, 4}, {4, 10}});
}

TEST_F(TrimToolsTest, DivideMakesEqualPiecesWithMarkersInOneUndoStep) {
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    std::vector<Pt3D> markers;
    const int32_t depth = UndoDepth();
    CrvTool_OpenUndo(417);
    EXPECT_EQ(DivideCurve(line, 4, &markers), 4);
    CrvTool_CloseUndo();
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_FALSE(CrvTool_IsLive(line));
    ExpectSpans(Spans({}), {{0, 2.5}, {2.5, 5}, {5, 7.5}, {7.5, 10}});
    ASSERT_EQ(markers.size(), 4u);
    // A marker stands at the end of each piece, 2.5, 5, 7.5 and 10: the far end of the line is
    // included, its start is not.
    for (size_t i = 0; i < 4; ++i)
        ExpectPt(markers[i], 2.5 * static_cast<double>(i + 1), 0, 0);
    Undo_DoUndo(0);
    ExpectSpans(Spans({}), {{0, 10}});

    // A count of 1, and a curve too short, stay as they are.
    markers.clear();
    EXPECT_EQ(DivideCurve(line, 1, &markers), 0);
    // This line is only 0.00005 long. Both refusals return 0, give no markers and leave their
    // curve live, so no undo group is opened around them.
    LineClass* tiny = AddLine(Pt3D(0, 1, 0), Pt3D(0.00005, 1, 0));
    EXPECT_EQ(DivideCurve(tiny, 4, &markers), 0);
    EXPECT_TRUE(markers.empty());
    EXPECT_TRUE(CrvTool_IsLive(line));

    // A circle divides into arcs of equal sweep.
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
    DocEntities()->Add(circle);
    circle->Changed();
    CrvTool_OpenUndo(417);
    EXPECT_EQ(DivideCurve(circle, 3, &markers), 3);
    CrvTool_CloseUndo();
    for (EntData* e : Live(QEN_CIRCLE))
        EXPECT_NEAR(dynamic_cast<CircleClass*>(e)->GetAngle(), 120.0, 1e-4);
}

TEST_F(TrimToolsTest, TypedCountsAndTolerancesAreCheckedAndBounded) {
    struct Case {
        const char* text;
        int32_t count;
        bool beeps;
    };
    // The rows depend on their order: 2.9 is cut down to 2, and the refused texts after it must
    // keep that 2 and beep. Numbers that are too large are not refused but set to 32767, without a
    // beep.
    const Case counts[] = {{"6", 6, false},    {"2.9", 2, false},     {"0", 2, true},
                           {"-3", 2, true},    {"abc", 2, true},      {"nan", 2, true},
                           {"99999", 32767, false}, {"1e300", 32767, false}};
    for (const Case& c : counts) {
        SCOPED_TRACE(c.text);
        const int beeps = w32::MessageBeepCount();
        Texts t = Field(c.text);
        Divide_FieldCallback(t.data(), nullptr, 0, 0);
        EXPECT_EQ(Divide_Count(), c.count);
        EXPECT_EQ(w32::MessageBeepCount(), beeps + (c.beeps ? 1 : 0));
    }
    // The tolerance starts at 0.001 after the reset in SetUp. Zero, negative, infinite and
    // unreadable texts each beep once and leave it there.
    EXPECT_DOUBLE_EQ(Join_Tolerance(), 0.001);
    for (const char* bad : {"0", "-1", "inf", "x"}) {
        SCOPED_TRACE(bad);
        const int beeps = w32::MessageBeepCount();
        Texts t = Field(bad);
        Join_FieldCallback(t.data(), nullptr, 0, 0);
        EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
        EXPECT_DOUBLE_EQ(Join_Tolerance(), 0.001);
    }
    Texts t = Field("0.02");
    Join_FieldCallback(t.data(), nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(Join_Tolerance(), 0.02);
}

TEST_F(TrimToolsTest, JoinToleranceDefaultsByTheDocumentUnit) {
    struct Case {
        int16_t unit;
        double inches;
    };
    // The tolerance is held in inches. Both metric units take 0.01 millimetre, 0.01 / 25.4 =
    // 0.000394, so centimetres do not get a value ten times larger.
    const Case cases[] = {{kUnitInches, 0.001},
                          {kUnitMillimeters, 0.01 / 25.4},
                          {kUnitCentimeters, 0.01 / 25.4}};
    const bool made = gPrefsStore == nullptr;
    if (made)
        PREFS_CreateStore();
    for (const Case& c : cases) {
        // Resetting first means each unit's default is set on a fresh tool and not on the value of
        // the round before.
        CrvTool_ResetBreakJoinTools();
        gPrefsStore->UnitGroup()->SetUnitType(c.unit);
        Trims_SetDefaultTolerance();
        EXPECT_NEAR(Join_Tolerance(), c.inches, 1e-12) << c.unit;
    }
    gPrefsStore->UnitGroup()->SetUnitType(1);
    if (made)
        PREFS_DestroyStore();
}

TEST_F(TrimToolsTest, JoinConnectsPickedEndsOrWithControlMergesIntoOneLine) {
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    LineClass* b = AddLine(Pt3D(5.0004, 0.0003, 0), Pt3D(9, 2, 0));
    // The gap is 0.0005, within the default tolerance of 0.001. The two picks select the ends near
    // x = 5; the second line's end moves onto the first, and its far end stays at (9, 2).
    EXPECT_EQ(Join_ConnectTwo(a, b, Pt3D(4.9, 0, 0), Pt3D(5.1, 0, 0), false), 1);
    ExpectPt(P(b, 0), 5, 0, 0);
    ExpectPt(P(b, 1), 9, 2, 0);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(420));
    // Opens the gap again, so the merge below starts from the two separate lines and not from the
    // connected ones.
    Undo_DoUndo(0);
    ExpectPt(P(b, 0), 5.0004, 0.0003, 0);

    // Control held: the merge mode makes one line of the two.
    Press(true);
    Join_CtrlHook(0);
    EXPECT_EQ(Join_MergeMode(), 1);
    EXPECT_EQ(Join_MergeTwo(a, b, Join_Tolerance()), 1);
    const std::vector<EntData*> lines = Live(QEN_LINE);
    ASSERT_EQ(lines.size(), 1u);
    ExpectPt(P(lines[0], 0), 0, 0, 0);
    // The merged line may keep the joint as a point of its own, so its end is read as the last
    // point and not as point 1.
    ExpectPt(P(lines[0], lines[0]->GetNumPts() - 1), 9, 2, 0);
    Press(false);
    Join_CtrlHook(0);
    EXPECT_EQ(Join_MergeMode(), 0);
    Undo_DoUndo(0);
    EXPECT_EQ(Live(QEN_LINE).size(), 2u);
}

TEST_F(TrimToolsTest, JoinOfSeveralCurvesClosesOnlyTheSmallGaps) {
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    LineClass* b = AddLine(Pt3D(5.003, 0, 0), Pt3D(5, 5, 0));     // gap 0.003
    LineClass* c = AddLine(Pt3D(5, 5.006, 0), Pt3D(0, 5, 0));     // gap 0.006 stays
    LineClass* d = AddLine(Pt3D(0, 5, 0), Pt3D(0, 0.0, 0));        // touches: no move
    qenList list;
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b),
                       static_cast<EntData*>(c), static_cast<EntData*>(d)})
        list.Append(e);
    // The four lines form a loop. Only the start of b moves, by 0.003; the start of c is 0.006
    // away from the end of b and stays, which puts the tolerance between these two gaps.
    EXPECT_EQ(Join_ConnectAll(&list, kJoinConnectAllTol), 1);
    ExpectPt(P(b, 0), 5, 0, 0);
    ExpectPt(P(c, 0), 5, 5.006, 0);
    ExpectPt(P(d, 1), 0, 0, 0);
    // Two pairs of ends are within 0.005, each about 0.001 apart: (0, 0) with (0, 0.001), and (1,
    // 0) with (1.001, 0).
    EXPECT_EQ(ClosestEndPairWithin(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1.001, 0, 0),
                                   Pt3D(0, 0.001, 0), 0.005),
              2) << "the first pair in order wins";
}

TEST_F(TrimToolsTest, MovedEndOfAHermiteSplineKeepsItsTangent) {
    auto* spline = new BSplClass();
    spline->SetSubType(4);
    // Two curve points, then their slope points.
    const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(1, 1, 0), Pt3D(5, 1, 0)};
    spline->AssignPts(pts, 4);
    DocEntities()->Add(spline);
    spline->Changed();
    CrvTool_OpenUndo(420);
    // End 1 is the start and 2 the end. The start moves by (-1, 2), and its slope point must move
    // by the same amount, from (1, 1) to (0, 3), so that the difference (1, 1) between them is
    // kept.
    EXPECT_EQ(MoveCurveEnd(spline, Pt3D(-1, 2, 0), 1, false), 1);
    CrvTool_CloseUndo();
    ExpectPt(P(spline, 0), -1, 2, 0);
    ExpectPt(P(spline, 2), 0, 3, 0);
    CrvTool_OpenUndo(420);
    EXPECT_EQ(MoveCurveEnd(spline, Pt3D(6, 0, 0), 2, false), 1);
    CrvTool_CloseUndo();
    // The end moves by (2, 0), which takes its slope point from (5, 1) to (7, 1).
    ExpectPt(P(spline, 1), 6, 0, 0);
    ExpectPt(P(spline, 3), 7, 1, 0);
    // An end already in place does not move.
    EXPECT_EQ(MoveCurveEnd(spline, P(spline, 1), 2, false), 0);
}

}  // namespace
}  // namespace zdtest
