// The polygon tools driven by clicks and keys in a top view: polygons through clicked points,
// the lines option, Ctrl copies, polygons from picked curves, typed values of regular polygons
// and stars with their ranges, Shift on a star's inner vertex and the sizes of metric units.
#include "curve_tools/curve_tool_fixture.h"

#include <clocale>
#include <cmath>

#include "curve_tools/crv_tool_families.h"
#include "curve_tools/poly_tools.h"
#include "document/undo/undo_list.h"
#include "drafting/poly_class.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"

namespace zdtest {
namespace {

using namespace w32;

// Tests that drive a tool first queue clicks, keys and idle callbacks on the driver; the tool sees
// none of them until RunTool plays the script. Tests of typed values and of feedback skip the
// script and call the tool's functions directly. Both kinds then read the result back from the
// document's entity list, the selection or the undo list.
class PolyToolsRoad : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        PolygonTool_Reset();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        // The key cells and the callback live in the application context, which outlasts a single
        // test. They are cleared here so that a key left down by a test that stopped early does
        // not reach the next one.
        gAppContext->inputCells[kCellCtrl] = 0;
        gAppContext->inputCells[kCellShift] = 0;
        gAppContext->SetCallback2(nullptr);
        PolygonTool_Reset();
        CurveToolFixture::TearDown();
    }
    static Pt3D Model(int px, int py) {
        Pt3D p;
        gCurrentView->PixelToModel(static_cast<int16_t>(px), static_cast<int16_t>(py), &p.x, &p.y,
                                   &p.z);
        // The depth that comes with the pixel is dropped, because the expected points are compared
        // in the plane z = 0.
        p.z = 0;
        return p;
    }
    void ClickPixel(int x, int y) {
        // The pointer arrives from two pixels to the left, so a move to the clicked pixel itself
        // comes before the button.
        driver().Advance(600).Move(window_, x - 2, y).Move(window_, x, y).Click(window_, x, y);
    }
    void Enter() { driver().Advance(300).Key(VK_RETURN); }
    // Runs the tool until the script's Escape.
    void RunTool(void (*tool)()) {
        // The Escape goes behind whatever the test has queued, so it must be added here and not
        // earlier: it is the last thing the tool reads.
        driver().Advance(600).Key(VK_ESCAPE);
        ASSERT_TRUE(session.Run([&] { tool(); }));
        // The break flag and the script are cleared so that nothing of this run carries over into
        // a later one.
        gBreakFlag = 0;
        driver().Clear();
    }
    // The order is that of the entity list, which the tests rely on when they take the first,
    // second or last polygon. Deleted polygons stay in that list and are left out unless asked
    // for.
    static std::vector<PolyClass*> Polygons(bool deletedToo = false) {
        std::vector<PolyClass*> out;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            if (auto* p = dynamic_cast<PolyClass*>(e->GetEnt());
                p && (deletedToo || !p->IsDeleted(255)))
                out.push_back(p);
        return out;
    }
    static std::vector<EntData*> Lines() {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            if (e->GetEnt() && e->GetEnt()->IsType(QEN_LINE) && !e->GetEnt()->IsDeleted(255))
                out.push_back(e->GetEnt());
        return out;
    }
    static void Near(const Pt3D& a, const Pt3D& b, double tol = 1e-6) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
    // Builds the entry bar's text block: field i starts at i * kEntryBarTextSize. The block is
    // filled with zeros and a copy stops one character short of the slot, so each text stays
    // terminated and fields not given read as empty.
    static Texts Bar(std::vector<const char*> fields) {
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        for (size_t i = 0; i < fields.size(); ++i)
            std::strncpy(&t[i * kEntryBarTextSize], fields[i], kEntryBarTextSize - 1);
        return t;
    }
    HWND window_ = nullptr;
};

TEST_F(PolyToolsRoad, ClickedPointsMakeAClosedPointPolygon) {
    // Three clicks and Enter: the first point closes the polygon.
    ClickPixel(200, 300);
    ClickPixel(400, 300);
    ClickPixel(400, 150);
    Enter();
    // A fourth click on the first point ends it by itself.
    ClickPixel(500, 300);
    ClickPixel(600, 300);
    ClickPixel(600, 150);
    ClickPixel(500, 300);
    // Two clicks and Enter make nothing.
    ClickPixel(200, 400);
    ClickPixel(300, 400);
    Enter();
    RunTool(PolygonTool_Arbitrary);
    const std::vector<PolyClass*> made = Polygons();
    // Three gestures were played, but the last has two points and leaves no polygon.
    ASSERT_EQ(made.size(), 2u);
    for (PolyClass* p : made) {
        EXPECT_EQ(p->Kind(), kPolyPoints);
        // Three corners are stored as four points, since the closing point repeats the first. The
        // second polygon got four clicks and has four points too: the click on the start closes it
        // and adds no corner.
        ASSERT_EQ(p->GetNumPts(), 4);
        Near(p->Pts[3], p->Pts[0]);
        EXPECT_GT(p->NumDPts, 0) << "drawn from its outline";
    }
    Near(made[0]->Pts[1], Model(400, 300));
    Near(made[1]->Pts[0], Model(500, 300));
    EXPECT_EQ(TopUndoName(), CrvTool_Text(644));
    EXPECT_EQ(PolygonTool_State().lastPolygon, nullptr) << "forgotten when the tool ends";
}

// The selection changes while the tool runs, so it is sampled by idle callbacks placed between the
// scripted clicks; after RunTool both moments would be gone.
TEST_F(PolyToolsRoad, TheLinesOptionLeavesSelectedLinesAndTheNextClickDeselectsThem) {
    PolygonTool_State().linesOption = 1;
    ClickPixel(200, 300);
    ClickPixel(400, 300);
    ClickPixel(400, 150);
    size_t selectedAfter = 0;
    Enter();
    driver().Advance(300).OnIdle([&] { selectedAfter = gSelect->GetCount(); });
    ClickPixel(600, 300);
    // Starts at a value that cannot pass, because the expected count is 0 and a callback that
    // never ran must not look like success.
    size_t selectedLater = 99;
    driver().Advance(300).OnIdle([&] { selectedLater = gSelect->GetCount(); });
    RunTool(PolygonTool_Arbitrary);
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_EQ(selectedAfter, 3u);
    EXPECT_EQ(selectedLater, 0u);
    EXPECT_TRUE(Polygons().empty());
    const std::vector<PolyClass*> all = Polygons(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0]->IsDeleted(255)) << "the polygon stays behind, deleted";
    // One step takes the lines and the polygon away again.
    Undo_DoUndo(1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(PolyToolsRoad, TypedChangesReplaceTheLinesMadeForARectangle) {
    PolygonTool_State().linesOption = 1;
    PolygonTool_State().rectangleMethod = 1;
    // The fourth field is the width and has index 3, the number handed to the call below.
    Texts t = Bar({"0", "0", "0", "2", "1"});
    PolygonTool_RectangleTypedValues(t.data(), nullptr, 3, 0);
    ASSERT_EQ(Lines().size(), 4u);
    for (const char* width : {"5", "7"}) {
        t = Bar({"0", "0", "0", width, "2"});
        PolygonTool_RectangleTypedValues(t.data(), nullptr, 3, 0);
        const std::vector<EntData*> lines = Lines();
        // Still four lines and not eight: the sides from the previous values are gone from the
        // live entities.
        ASSERT_EQ(lines.size(), 4u) << width;
        double longest = 0;
        for (EntData* l : lines)
            longest = std::max(longest, (l->Pts[1] - l->Pts[0]).Length());
        // The last field stays at 2, below both widths, so the longest of the four sides is the
        // width: 5, then 7.
        EXPECT_NEAR(longest, std::atof(width), 1e-9);
    }
}

TEST_F(PolyToolsRoad, CtrlAfterAPolygonDropsCopiesAtEachClick) {
    ClickPixel(200, 300);
    ClickPixel(300, 300);
    ClickPixel(300, 200);
    Enter();
    std::string prompt;
    // The prompt is read while Ctrl is still down, since the later steps of the script may replace
    // it.
    driver().Advance(300).KeyDown(VK_CONTROL).Advance(300).OnIdle(
        [&] { prompt = MsgLine_GetShown(); });
    ClickPixel(500, 350);
    ClickPixel(600, 400);
    driver().Advance(300).KeyUp(VK_CONTROL);
    RunTool(PolygonTool_Arbitrary);
    EXPECT_EQ(prompt, CrvTool_Text(650));
    const std::vector<PolyClass*> made = Polygons();
    // The drawn polygon comes first, followed by one copy for each of the two clicks.
    ASSERT_EQ(made.size(), 3u);
    // The length of one pixel in model units. It is the tolerance for where a copy lands, because
    // the clicks are given in whole pixels.
    const double pixel = (Model(1, 0) - Model(0, 0)).Length();
    Near(made[1]->Pts[0], Model(500, 350), pixel);
    Near(made[2]->Pts[0], Model(600, 400), pixel);
    // A copy keeps the shape: its second point lies as far from its first.
    Near(made[2]->Pts[1] - made[2]->Pts[0], made[0]->Pts[1] - made[0]->Pts[0]);
}

TEST_F(PolyToolsRoad, SelectedCurvesBecomeOnePolygonFromCurves) {
    const Pt3D a(0, 0, 0), b(4, 0, 0), c(4, 3, 0), d(0, 3, 0);
    // The second line runs from c to b, against the direction of the others, so the outline has to
    // be joined by matching ends and not by taking each line's start.
    for (auto [p, q] : {std::pair{a, b}, {c, b}, {c, d}, {d, a}}) {
        LineClass* l = AddLine(p, q);
        l->Changed();
        gSelect->SelectEntity(l, 0, 1, 1);
    }
    PolyClass* p = PolygonTool_FromSelectedCurves();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind(), kPolyFromCurves);
    // Four lines give a, b, c, d and then a again, so index 2 below is the corner c.
    ASSERT_EQ(p->GetNumPts(), 5);
    Near(p->Pts[2], c);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(657));
    EXPECT_EQ(gSelect->GetCount(), 1u) << "the polygon alone is selected";
    gSelect->DeselectAll(1);
    EXPECT_EQ(PolygonTool_FromSelectedCurves(), nullptr) << "nothing selected";
}

TEST_F(PolyToolsRoad, TypedCountsOutOfRangeChangeNothing) {
    struct Case {
        bool star;
        const char* count;
        bool made;
    };
    // The cases sit at the edges of the ranges: a regular polygon is refused at 2 and 101 and made
    // at 100, a star is made at 3 and 50 and refused at 51. A huge count and a text that parses to
    // no number are refused as well.
    const Case cases[] = {
        {false, "2", false}, {false, "100", true}, {false, "101", false},
        {false, "1e9", false}, {false, "nan", false}, {false, "6.9", true},
        {true, "50", true},  {true, "51", false},  {true, "3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.star ? "star " : "regular ") + c.count);
        const size_t before = Polygons().size();
        // With a current polygon of the same kind the typed values would change it instead of
        // making one. Both references are cleared so that each accepted case adds exactly one
        // polygon.
        PolygonTool_State().lastPolygon = nullptr;
        EntryBar_SetEntity(nullptr);
        // A star has one more size before its count, which moves the count from index 4 to index
        // 5.
        Texts t = c.star ? Bar({"1", "2", "0", "10", "4", c.count})
                         : Bar({"1", "2", "0", "10", c.count});
        if (c.star)
            PolygonTool_StarTypedValues(t.data(), nullptr, 5, 0);
        else
            PolygonTool_RegularTypedValues(t.data(), nullptr, 4, 0);
        ASSERT_EQ(Polygons().size(), before + (c.made ? 1 : 0));
        if (!c.made)
            continue;
        PolyClass* p = Polygons().back();
        EXPECT_EQ(p->Kind(), c.star ? kPolyStar : kPolyRegularCircumscribed);
        // Fractions are cut off and not rounded: 6.9 gives 6.
        EXPECT_EQ(p->KindParam, std::trunc(std::atof(c.count)));
        Near(p->Pts[0], Pt3D(1, 2, 0));
        // The typed 10 is measured across the whole figure, so a vertex lies 5 from the centre in
        // Pts[0].
        EXPECT_NEAR((p->Pts[1] - p->Pts[0]).Length(), 5, 1e-12);
    }
}

TEST_F(PolyToolsRoad, TypedValuesChangeOnlyAPolygonOfTheirOwnKind) {
    // A rectangle made just before stays as it is: a regular polygon is made.
    Texts rect = Bar({"0", "0", "0", "2", "1"});
    PolygonTool_RectangleTypedValues(rect.data(), nullptr, 3, 0);
    Texts t = Bar({"0", "0", "0", "4", "8"});
    PolygonTool_RegularTypedValues(t.data(), nullptr, 4, 0);
    ASSERT_EQ(Polygons().size(), 2u);
    EXPECT_EQ(Polygons()[0]->Kind(), kPolyCornerRect);
    // This pointer is used again after the edit and after the undo, since both work on the same
    // object in place.
    PolyClass* regular = Polygons()[1];
    // Typed again while the regular polygon is the entry bar's: it changes, in one step.
    const int32_t undo = DocUndo()->CountUndo();
    t = Bar({"3", "0", "0", "6", "5"});
    PolygonTool_RegularTypedValues(t.data(), nullptr, 4, 0);
    ASSERT_EQ(Polygons().size(), 2u);
    EXPECT_EQ(regular->KindParam, 5);
    Near(regular->Pts[0], Pt3D(3, 0, 0));
    // The typed 6 is halved to a radius of 3.
    EXPECT_NEAR((regular->Pts[1] - regular->Pts[0]).Length(), 3, 1e-12);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(646));
    Undo_DoUndo(1);
    EXPECT_EQ(regular->KindParam, 8);
    Near(regular->Pts[0], Pt3D(0, 0, 0));
}

// Calls the feedback directly: a last argument of 1 reports a click, 0 a cursor move. The centre
// and a tip at distance 10 are clicked, then the cursor moves to (1, 3).
TEST_F(PolyToolsRoad, ShiftKeepsAStarsInnerVertexUnderTheCursor) {
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        InputEvent input(3, 3);
        for (const Pt3D& p : {Pt3D(0, 0, 0), Pt3D(10, 0, 0)}) {
            input.AddPoint();
            input.RefPts(input.count - 1) = p;
            // The feedback takes a pointer it could write through, so it gets a copy and the
            // loop's point stays as it is.
            Pt3D copy = p;
            PolygonTool_StarFeedback(&input, &copy, 1);
        }
        // A nonzero cell means that the key is held.
        gAppContext->inputCells[kCellShift] = shift ? 1234 : 0;
        Pt3D cursor(1, 3, 0);
        PolygonTool_StarFeedback(&input, &cursor, 0);
        gAppContext->inputCells[kCellShift] = 0;
        // The feedback leaves its polygon in userData. The test takes it over, clears the field
        // and deletes the polygon at the end of the pass.
        auto* p = static_cast<PolyClass*>(input.userData);
        input.userData = nullptr;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->FreeInnerVertex, shift ? 1u : 0u);
        // Five tips and five inner vertices make ten, and the closing point makes eleven.
        ASSERT_EQ(p->NumDPts, 11);
        // Shift: an inner vertex is the cursor; else the inner ones lie half a step (36
        // degrees) from the tips at the cursor's distance.
        bool under = false;
        for (int i = 0; i < p->NumDPts; ++i)
            under = under || (Pt3D(&p->DPts[i]) - cursor).Length() < 1e-5;
        EXPECT_EQ(under, shift);
        // The cursor lies sqrt(1 + 9), about 3.16, from the centre. The inner vertices keep that
        // distance with and without Shift; what changes is their angle, about 71.6 degrees for the
        // cursor against 36 for the regular star.
        EXPECT_NEAR(Pt3D(&p->DPts[1]).Length(), std::sqrt(10.0), 1e-5);
        if (!shift) {
            EXPECT_NEAR(std::atan2(p->DPts[1].y, p->DPts[1].x), M_PI / 5, 1e-5);
        }
        delete p;
    }
}

TEST_F(PolyToolsRoad, TypedValuesReadTheSameUnderADecimalCommaLocale) {
    // The name is copied into a string because a later setlocale call may overwrite the text it
    // returned.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale here";
    Texts t = Bar({"1.5", "0", "0", "4.5", "7"});
    PolygonTool_RegularTypedValues(t.data(), nullptr, 4, 0);
    // The locale is restored before the first assertion, so a failure below cannot leave the
    // process with a decimal comma.
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_EQ(Polygons().size(), 1u);
    // A parser that followed the locale would stop at the point and read 1 in place of 1.5.
    Near(Polygons()[0]->Pts[0], Pt3D(1.5, 0, 0));
    EXPECT_NEAR((Polygons()[0]->Pts[1] - Polygons()[0]->Pts[0]).Length(), 2.25, 1e-12);
}

TEST_F(PolyToolsRoad, EachClickOfABandShowsTheNextPrompt) {
    struct Case {
        InputFeedback band;
        int16_t method;
        int points;
        uint32_t afterFirst, afterSecond;
    };
    // A 0 in the last column marks a band of two points, for which just the first click is
    // checked; bands of three points show a second prompt.
    const Case cases[] = {
        {PolygonTool_RectangleFeedback, 0, 2, 664, 0},
        {PolygonTool_RectangleFeedback, 1, 2, 663, 0},
        {PolygonTool_RectangleFeedback, 2, 3, 667, 669},
        {PolygonTool_RectangleFeedback, 3, 3, 668, 670},
        {PolygonTool_InscribedFeedback, 0, 2, 672, 0},
        {PolygonTool_CircumscribedFeedback, 0, 2, 673, 0},
        {PolygonTool_StarFeedback, 0, 3, 672, 5773},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.afterFirst);
        PolygonTool_State().rectangleMethod = c.method;
        InputEvent input(static_cast<int16_t>(c.points), static_cast<int16_t>(c.points));
        const Pt3D clicks[2] = {Pt3D(0, 0, 0), Pt3D(3, 1, 0)};
        for (int i = 0; i < (c.afterSecond ? 2 : 1); ++i) {
            input.AddPoint();
            input.RefPts(input.count - 1) = clicks[i];
            Pt3D copy = clicks[i];
            c.band(&input, &copy, 1);
            EXPECT_EQ(std::string(MsgLine_GetShown()),
                      CrvTool_Text(i == 0 ? c.afterFirst : c.afterSecond));
        }
        // The band's polygon belongs to the test here, and each case starts with a new InputEvent.
        delete static_cast<PolyClass*>(input.userData);
        input.userData = nullptr;
    }
}

TEST_F(PolyToolsRoad, MetricUnitsGiveRoundDefaultSizes) {
    // The store is created just when none exists, and then it is also destroyed at the end; a
    // store that was already there is left in place.
    const bool made = gPrefsStore == nullptr;
    if (made)
        PREFS_CreateStore();
    struct Case {
        int16_t unit;
        double size;
    };
    for (const Case& c : {Case{4, 10 / 25.4}, Case{5, 1 / 2.54}, Case{1, 1.0}}) {
        // The unit has to be set before the defaults are taken, and the reset between them drops
        // the sizes of the previous case. Both metric cases expect the same length, since 10 /
        // 25.4 and 1 / 2.54 are both about 0.3937.
        gPrefsStore->UnitGroup()->SetUnitType(c.unit);
        PolygonTool_Reset();
        PolygonTool_SetUnitDefaults();
        const PolyToolState& s = PolygonTool_State();
        EXPECT_NEAR(s.width, c.size, 1e-12) << c.unit;
        EXPECT_NEAR(s.height, c.size, 1e-12);
        // For unit 1 just the width and height are compared; the radius and star sizes are checked
        // for the metric units alone.
        if (c.unit != 1) {
            EXPECT_NEAR(s.radius, c.size, 1e-12);
            EXPECT_NEAR(s.starOuter, c.size, 1e-12);
            EXPECT_NEAR(s.starInner, c.size, 1e-12);
        }
    }
    gPrefsStore->UnitGroup()->SetUnitType(1);
    if (made)
        PREFS_DestroyStore();
}

}  // namespace
}  // namespace zdtest
