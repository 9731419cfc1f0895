// The corner tools driven by clicks in a model window: Fillet 2's sharp corner in one undo
// step, Ctrl for an arc alone, a typed radius redoing the fillet just made, the chamfers'
// redo, the defaults of metric documents, Fillet 3 with Ctrl, and Corner Trim of two crossing
// lines.
#include "curve_tools/corner_tools.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/curve_tool_fixture.h"
#include "curves/circles/circle_class.h"
#include "input/tool_events.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "model/kernel_report.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "select/corner_pick.h"
#include "shell/app_context.h"

namespace zdtest {
namespace {

using namespace w32;

// Scripted tests of the corner tools. A test lays out lines, queues clicks, keys and idle
// callbacks on the driver, then calls RunTool, which plays the script inside the tool's own loop.
// The results are read back from the document's live entities, the undo stack and
// CornerTool_Settings(). Expected points come from Model() for given pixels, so a test can reason
// in pixels while the tools work in model lengths.
class CornerToolsTest : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown.
        ASSERT_EQ(GEI_StartKernel(), 1);
        // Settings and picks live outside the fixture, so they are reset both here and in
        // TearDown; otherwise a radius or a half-finished pick would carry over into the next
        // test.
        CornerTool_Reset();
        Corner_ResetPicks();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        // A corner at pixel (200, 300): one line to the right, one upward that stops short of
        // the corner.
        o_ = Model(200, 300);
        x_ = Model(500, 300);
        // Pixel y grows downwards, so 100 lies 200 pixels above the corner at 300.
        y_ = Model(200, 100);
        // o_ and x_ are 300 pixels apart, so 40 * unit_ is the model length of 40 pixels. The
        // tests use it for vertical distances too, which needs a view with the same scale on both
        // axes.
        unit_ = (x_ - o_).Length() / 300.0;  // model length of one pixel
    }
    void TearDown() override {
        // A test can end early with Ctrl still down in its script; clearing the cell keeps the
        // next test from starting with it held.
        gAppContext->inputCells[kCellCtrl] = 0;
        gAppContext->SetCallback2(nullptr);
        CornerTool_Reset();
        Corner_ResetPicks();
        CurveToolFixture::TearDown();
    }
    // Needs gCurrentView, so it is usable only once the base SetUp has run. z is forced to 0 to
    // keep all points in one plane, and the same pixel gives the same point each time, which is
    // what lets HasLine compare with tiny tolerances.
    Pt3D Model(int px, int py) const {
        Pt3D p;
        gCurrentView->PixelToModel(static_cast<int16_t>(px), static_cast<int16_t>(py), &p.x, &p.y,
                                   &p.z);
        p.z = 0;
        return p;
    }
    static LineClass* Line(const Pt3D& a, const Pt3D& b) {
        LineClass* line = AddLine(a, b);
        line->Changed();
        line->UpdateExtents(28);
        return line;
    }
    // Only queues input: nothing is clicked until RunTool plays the script. The advance separates
    // consecutive clicks in time, and the stop two pixels to the left makes the pointer really
    // move onto the target before the button goes down.
    void ClickPixel(int x, int y) {
        driver().Advance(600).Move(window_, x - 2, y).Move(window_, x, y).Click(window_, x, y);
    }
    // Runs the tool until the script's Escape.
    void RunTool(void (*tool)()) {
        // Escape goes in last, behind everything the test has queued, so all clicks are handled
        // before the tool ends.
        driver().Advance(600).Key(VK_ESCAPE);
        ASSERT_TRUE(session.Run([&] { tool(); }));
        // The flag and the script are cleared so that a test may call RunTool again, as the
        // chamfer loop does.
        gBreakFlag = 0;
        driver().Clear();
    }
    static int32_t UndoDepth() { return DocUndo()->CountUndo(); }
    // The entity list can still hold deleted entities, for instance ones an undo step may bring
    // back, so they are filtered out here and in LiveLines.
    static std::vector<CircleClass*> LiveArcs() {
        std::vector<CircleClass*> out;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            if (auto* c = dynamic_cast<CircleClass*>(e->GetEnt()); c && !c->IsDeleted(255))
                out.push_back(c);
        return out;
    }
    static std::vector<LineClass*> LiveLines() {
        std::vector<LineClass*> out;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            if (auto* l = dynamic_cast<LineClass*>(e->GetEnt()); l && !l->IsDeleted(255))
                out.push_back(l);
        return out;
    }
    // Whether a live line runs between the two points (either way round).
    static bool HasLine(const Pt3D& a, const Pt3D& b, double tol) {
        for (LineClass* l : LiveLines()) {
            // Both ends have to match, so a line that merely overlaps the wanted stretch but is
            // longer or shorter does not count. This is what makes the trimming checks meaningful.
            const Pt3D p = P(l, 0), q = P(l, 1);
            if (((p - a).Length() < tol && (q - b).Length() < tol) ||
                ((p - b).Length() < tol && (q - a).Length() < tol))
                return true;
        }
        return false;
    }
    // Builds the entry bar's text block: fixed slots of kEntryBarTextSize characters, the first
    // field at offset 0 and the second one slot later. The zero fill and the limit of size - 1
    // keep each field terminated, and a missing second field stays empty.
    static Texts Typed(const char* first, const char* second = nullptr) {
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        std::strncpy(t.data(), first, kEntryBarTextSize - 1);
        if (second)
            std::strncpy(t.data() + kEntryBarTextSize, second, kEntryBarTextSize - 1);
        return t;
    }

    HWND window_ = nullptr;
    Pt3D o_, x_, y_;
    double unit_ = 1.0;
};

TEST_F(CornerToolsTest, Fillet2OfRadiusZeroTrimsToTheCornerInOneUndoStep) {
    LineClass* a = Line(o_, x_);
    // Starts 20 pixels above the corner, so the tool has to lengthen this line, while the other
    // already ends there.
    LineClass* b = Line(Model(200, 280), y_);
    CornerTool_Settings().filletRadius = 0.0;
    // Counted after the lines are laid out, so only what the tool adds is measured.
    const int32_t before = UndoDepth();
    ClickPixel(400, 300);
    ClickPixel(200, 150);
    RunTool(CornerTool_Fillet2);
    EXPECT_EQ(UndoDepth(), before + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(616));
    EXPECT_TRUE(HasLine(o_, x_, 1e-9));
    EXPECT_TRUE(HasLine(o_, y_, 1e-9)) << "the upward line reaches the corner";
    EXPECT_TRUE(LiveArcs().empty());
    Undo_DoUndo(0);
    // The undo has to revive the two original objects, not just produce lines of equal shape. The
    // count of two below then rules out trimmed pieces living on beside them.
    EXPECT_FALSE(a->IsDeleted(255) || b->IsDeleted(255));
    EXPECT_TRUE(HasLine(Model(200, 280), y_, 1e-9));
    EXPECT_EQ(LiveLines().size(), 2u) << "the pieces are gone";
}

TEST_F(CornerToolsTest, CtrlHeldBeforeTheSecondClickMakesTheArcAloneAndItsReleaseTrimsAgain) {
    Line(o_, x_);
    Line(Model(200, 280), y_);
    CornerTool_Settings().filletRadius = 40 * unit_;
    std::string prompt;
    ClickPixel(400, 300);
    // Ctrl goes down between the two clicks, and the prompt is captured in an idle callback at
    // that point, before the second click can change it.
    driver().Advance(300).KeyDown(VK_CONTROL).Advance(300).OnIdle(
        [&] { prompt = MsgLine_GetShown(); });
    ClickPixel(200, 150);
    driver().Advance(300).KeyUp(VK_CONTROL);
    // Then a second fillet without Ctrl at the other end of the lines would trim; here the
    // same corner again trims both lines to a new arc.
    ClickPixel(450, 300);
    // These clicks still land on the lines because the arc made with Ctrl left them untrimmed.
    ClickPixel(200, 120);
    RunTool(CornerTool_Fillet2);
    EXPECT_EQ(prompt, CrvTool_Text(2081));
    const std::vector<CircleClass*> arcs = LiveArcs();
    // Two arcs, since the second fillet does not replace the first: it was made by new clicks, not
    // by a typed redo.
    ASSERT_EQ(arcs.size(), 2u);
    for (CircleClass* arc : arcs)
        EXPECT_NEAR(arc->GetRadius(), 40 * unit_, 1e-6);
    // The first made the arc alone; the second trimmed: the lines now end at its tangent
    // points, 40 pixels from the corner.
    EXPECT_TRUE(HasLine(Model(240, 300), x_, 1e-6));
    EXPECT_TRUE(HasLine(Model(200, 260), y_, 1e-6));
    EXPECT_EQ(Corner_Shared().trimMode, kCornerTrim);
}

TEST_F(CornerToolsTest, ATypedRadiusWithEnterRedoesTheLastFilletAndWithoutEnterIsOnlyStored) {
    Line(o_, x_);
    Line(Model(200, 280), y_);
    CornerTool_Settings().filletRadius = 40 * unit_;
    // std::to_string writes six decimals. The checks at 1e-9 on the stored radius therefore need a
    // view scale whose products fit into six decimals.
    const std::string bigger = std::to_string(80 * unit_);
    const std::string later = std::to_string(20 * unit_);
    int32_t depthAfterFirst = 0;
    ClickPixel(400, 300);
    ClickPixel(200, 150);
    // Runs inside the tool, after the second click has made the fillet. The hook's last argument
    // is 0 for Enter and 1 for a value left without Enter: 80 pixels redoes the fillet, -1 is
    // refused, and 20 pixels is only stored.
    driver().Advance(300).OnIdle([&] {
        depthAfterFirst = UndoDepth();
        Texts t = Typed(bigger.c_str());
        CornerTool_Fillet2ValueHook(t.data(), nullptr, 0, 0);
        Texts negative = Typed("-1");
        CornerTool_Fillet2ValueHook(negative.data(), nullptr, 0, 0);  // beeps, nothing changes
        Texts stored = Typed(later.c_str());
        CornerTool_Fillet2ValueHook(stored.data(), nullptr, 0, 1);
    });
    RunTool(CornerTool_Fillet2);
    const std::vector<CircleClass*> arcs = LiveArcs();
    ASSERT_EQ(arcs.size(), 1u) << "the redo replaced the first arc";
    EXPECT_NEAR(arcs[0]->GetRadius(), 80 * unit_, 1e-6);
    // At a right angle the tangent points lie one radius from the corner: 200 + 80 = 280 on the
    // lower line and 300 - 80 = 220 on the upward one.
    EXPECT_TRUE(HasLine(Model(280, 300), x_, 1e-6));
    EXPECT_TRUE(HasLine(Model(200, 220), y_, 1e-6));
    EXPECT_EQ(UndoDepth(), depthAfterFirst) << "one step replaced by one";
    EXPECT_EQ(TopUndoName(), CrvTool_Text(611));
    EXPECT_NEAR(CornerTool_Settings().filletRadius, 20 * unit_, 1e-9)
        << "typed without Enter: stored for the next fillet";
    // One undo leads back to the untouched lines, not to the first fillet of 40 pixels, because
    // the redo took that step's place.
    Undo_DoUndo(0);
    EXPECT_TRUE(LiveArcs().empty());
    EXPECT_TRUE(HasLine(Model(200, 280), y_, 1e-9));
}

TEST_F(CornerToolsTest, ATypedRadiusUndoesNothingButItsOwnFillet) {
    // Another step after the fillet: Enter with a new radius only stores it.
    Line(o_, x_);
    Line(Model(200, 280), y_);
    CornerTool_Settings().filletRadius = 40 * unit_;
    const std::string bigger = std::to_string(80 * unit_);
    LineClass* other = nullptr;
    ClickPixel(400, 300);
    ClickPixel(200, 150);
    driver().Advance(300).OnIdle([&] {
        // Puts a foreign step on top of the fillet's. If the hook simply undid the topmost step,
        // it would remove this line instead of the fillet.
        CrvTool_OpenUndo(616);
        other = Line(Model(600, 100), Model(650, 100));
        other->UndoAction(3, 0);
        CrvTool_CloseUndo();
        Texts t = Typed(bigger.c_str());
        CornerTool_Fillet2ValueHook(t.data(), nullptr, 0, 0);
    });
    RunTool(CornerTool_Fillet2);
    // Assigned only in the idle callback, so this also proves that the callback ran.
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->IsDeleted(255)) << "the other step stays";
    const std::vector<CircleClass*> arcs = LiveArcs();
    ASSERT_EQ(arcs.size(), 1u);
    // The arc keeps its 40 pixels although the setting below has moved on to 80.
    EXPECT_NEAR(arcs[0]->GetRadius(), 40 * unit_, 1e-6);
    EXPECT_NEAR(CornerTool_Settings().filletRadius, 80 * unit_, 1e-9);
}

TEST_F(CornerToolsTest, TypedValuesAreReadTheSameWayInAGermanLocale) {
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string it returned.
    const std::string before = had ? had : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale here";
    // German writes a decimal comma, so a parser that follows the locale would stop at the point
    // and read 2.5 as 2 and 0.75 as 0.
    Texts t = Typed("2.5");
    CornerTool_Fillet2ValueHook(t.data(), nullptr, 0, 1);
    Texts d = Typed("0.75", "30.5");
    CornerTool_ChamferAngValueHook(d.data(), nullptr, 0, 1);
    // Restored before the checks, since the locale belongs to the whole process.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_DOUBLE_EQ(CornerTool_Settings().filletRadius, 2.5);
    EXPECT_DOUBLE_EQ(CornerTool_Settings().chamferDistance, 0.75);
    EXPECT_DOUBLE_EQ(CornerTool_Settings().chamferAngle, 30.5);
    Texts zero = Typed("0");
    CornerTool_ChamferValueHook(zero.data(), nullptr, 0, 1);
    EXPECT_DOUBLE_EQ(CornerTool_Settings().chamferDistance, 0.75) << "a distance of 0 is refused";
}

TEST_F(CornerToolsTest, AChamferRedoUsesTheNewDistanceAndChamferAngItsStoredAngle) {
    // For the angled case the end point is 60 * 1.732 = 103.9 pixels up, which is no whole pixel.
    // Model() takes integers, so the point is found as the fraction 103.9 / 200 of the way from o_
    // to y_.
    struct Case {
        void (*tool)();
        EntryBarHandler hook;
        uint32_t redoText;
        double angle;
        Pt3D onUpward;  // the chamfer's end on the upward line after the redo
    } cases[] = {
        {CornerTool_Chamfer, CornerTool_ChamferValueHook, 617, 0.0, Model(200, 240)},
        // At 30 degrees the chamfer leaves the lower line at 60: its end on the upright one
        // lies 60 * sqrt(3) pixels up.
        {CornerTool_ChamferAng, CornerTool_ChamferAngValueHook, 622, 30.0,
         o_ + (y_ - o_) * (60.0 * std::sqrt(3.0) / 200.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redoText);
        LineClass* a = Line(o_, x_);
        LineClass* b = Line(o_, y_);
        // Starts at 30 pixels while 60 is typed, so the ends checked at pixel 260 can come only
        // from the redo.
        CornerTool_Settings().chamferDistance = 30 * unit_;
        CornerTool_Settings().chamferAngle = c.angle;
        const std::string typed = std::to_string(60 * unit_);
        const std::string angle = std::to_string(c.angle);
        ClickPixel(400, 300);
        ClickPixel(200, 150);
        driver().Advance(300).OnIdle([&] {
            Texts t = Typed(typed.c_str(), angle.c_str());
            c.hook(t.data(), nullptr, 0, 0);
        });
        RunTool(c.tool);
        EXPECT_EQ(TopUndoName(), CrvTool_Text(c.redoText));
        EXPECT_TRUE(HasLine(Model(260, 300), c.onUpward, 1e-6)) << "the chamfer of the redo";
        EXPECT_TRUE(HasLine(Model(260, 300), x_, 1e-6));
        EXPECT_TRUE(HasLine(c.onUpward, y_, 1e-6));
        // Clears the document for the next case, whose lines lie in the same place; leftovers
        // could be hit by its clicks or matched by HasLine.
        for (LineClass* l : LiveLines())
            l->SetDeleted(1);
        (void)a;
        (void)b;
    }
}

TEST_F(CornerToolsTest, TheFirstRadiusAndDistanceFollowAMetricDocument) {
    // The store is destroyed at the end only if this test created it.
    const bool made = gPrefsStore == nullptr;
    if (made)
        PREFS_CreateStore();
    ASSERT_TRUE(ToolsPalette_Build());
    struct Case {
        int16_t unit;
        // Expected length in inches; -1 marks the case that is not metric, where 0.5 and 0.25 are
        // expected instead. Both metric units expect 10 mm, 10 / 25.4 = 0.3937 inches.
        double inches;
    } cases[] = {{1, -1}, {kUnitMillimeters, 10.0 / 25.4}, {kUnitCentimeters, 10.0 / 25.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // The unit has to be set before the popup call, which is what brings in the defaults.
        gPrefsStore->UnitGroup()->SetUnitType(c.unit);
        CornerTool_Settings().chamferAngle = 30.0;
        CornerToolPopup();
        EXPECT_NEAR(CornerTool_Settings().filletRadius, c.inches < 0 ? 0.5 : c.inches, 1e-12);
        EXPECT_NEAR(CornerTool_Settings().chamferDistance, c.inches < 0 ? 0.25 : c.inches, 1e-12);
        EXPECT_DOUBLE_EQ(CornerTool_Settings().chamferAngle, 30.0) << "the angle stays";
        ASSERT_NE(CornerTool_Popup(), nullptr);
        // The test disposes of each popup itself, first the window and then the object, before the
        // next case opens another.
        CornerTool_Popup()->DestroyWindow();
        delete CornerTool_Popup();
    }
    ToolsPalette_Destroy();
    gPrefsStore->UnitGroup()->SetUnitType(1);
    if (made)
        PREFS_DestroyStore();
}

TEST_F(CornerToolsTest, Fillet3WithCtrlAddsTheTangentArcAndLeavesTheCurves) {
    // Two parallel lines 80 pixels apart closed by a third; the closing line is picked second.
    LineClass* lower = Line(Model(100, 300), Model(400, 300));
    // Runs past both parallels, from 320 to 200, so leaving it untrimmed is visible.
    LineClass* closing = Line(Model(400, 320), Model(400, 200));
    LineClass* upper = Line(Model(100, 220), Model(400, 220));
    // Ctrl stays down through all three picks and is released only after the last.
    driver().Advance(300).KeyDown(VK_CONTROL).Advance(300);
    ClickPixel(300, 300);
    ClickPixel(400, 260);
    ClickPixel(300, 220);
    driver().Advance(300).KeyUp(VK_CONTROL);
    RunTool(CornerTool_Fillet3);
    const std::vector<CircleClass*> arcs = LiveArcs();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->GetRadius(), 40 * unit_, 1e-6);
    Pt3D centre;
    arcs[0]->GetCenter(&centre);
    EXPECT_LT((centre - Model(360, 260)).Length(), 1e-6);
    for (LineClass* l : {lower, closing, upper})
        EXPECT_FALSE(l->IsDeleted(255));
    EXPECT_EQ(LiveLines().size(), 3u);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(629));
}

TEST_F(CornerToolsTest, CornerTrimKeepsThePickedPartsOfTwoCrossingLines) {
    Line(Model(100, 300), Model(500, 300));
    Line(Model(300, 100), Model(300, 500));
    int16_t cursor = 0;
    std::string prompt;
    // Queued ahead of the clicks, so the cursor and prompt are those shown while the tool waits
    // for its first pick.
    driver().Advance(300).OnIdle([&] {
        cursor = EVT_ToolCursor();
        prompt = MsgLine_GetShown();
    });
    ClickPixel(150, 300);  // the left part of the horizontal line
    ClickPixel(300, 450);  // the lower part of the vertical one
    // RunTool takes a plain function without parameters; a lambda that captures nothing converts
    // to one and supplies the argument.
    RunTool([] { CornerTool_CornerTrim(nullptr); });
    EXPECT_EQ(cursor, 98);
    EXPECT_EQ(prompt, CrvTool_Text(631));
    EXPECT_EQ(TopUndoName(), CrvTool_Text(632));
    EXPECT_EQ(LiveLines().size(), 2u);
    // The lines cross at (300, 300), and each keeps the half that was clicked: x = 150 lies left
    // of the crossing, y = 450 below it.
    EXPECT_TRUE(HasLine(Model(100, 300), Model(300, 300), 1e-6));
    EXPECT_TRUE(HasLine(Model(300, 300), Model(300, 500), 1e-6));
}

}  // namespace
}  // namespace zdtest
