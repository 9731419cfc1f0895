// The show and hide tool: hide with undo, show picked ones among the faded hidden, show all,
// invert, show only, the entities it never touches, and the temporary show that every way out of
// Show undoes.
#include "select/show_tool.h"

#include "curves/line_class.h"
#include "display/view_tools_fixture.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"

namespace zdtest {
namespace {

// Each test puts lines into the document of a top view window, runs one or two ShowTool commands
// and reads the flag in Header.shown back from the same line pointers. Commands that work on picks
// or on the selection run inside session.Run, and the picks and keys for them must be queued on
// driver() before that call. The selection is the global gSelect, which has to exist before a test
// selects anything. The undo count taken before a command and compared after it tells whether the
// command left a step.
class ShowTool : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        TopWindow(10, 7.5);
        if (!gSelect)
            gSelect = new SelectSet();
        // The fade mixes a line's colour with the background, so the expected faded values hold
        // only for this white one.
        if (gPrefsStore && gPrefsStore->ColorGroup())
            gPrefsStore->ColorGroup()->SetBackground(RGB8(255, 255, 255));
    }
    void TearDown() override {
        // The pointer is cleared along with the object, because SetUp creates a selection only
        // when gSelect is null and would otherwise keep the freed one.
        delete gSelect;
        gSelect = nullptr;
        ViewToolsTest::TearDown();
    }
    // A horizontal line at height y from x 1 to 9 in the pen colour.
    LineClass* Line(double y, RGB8 pen = RGB8(0, 0, 200)) {
        // After Add the line is reached through the document's list as well, so the tests keep the
        // pointer for reading and never delete it.
        auto* line = new LineClass(Pt3D(1, y, 0), Pt3D(9, y, 0));
        line->Header.lineStyle.SetColor(pen);
        DocEntities()->Add(line);
        line->UpdateExtents(28);
        return line;
    }
    // The pixel of a model point.
    void Pixel(double x, double y, int* px, int* py) {
        // The casts drop the fraction, so the pixel can lie almost one pixel off the exact place;
        // the pick has to tolerate that.
        double fx = 0, fy = 0;
        gMainView->WorldToPixelF(x, y, 0, &fx, &fy);
        *px = static_cast<int>(fx);
        *py = static_cast<int>(fy);
    }
    int32_t UndoCount() { return DocUndo()->CountUndo(); }
};

TEST_F(ShowTool, HideTwoSelectedInOneCommandAndUndoShowsBoth) {
    LineClass* a = Line(2);
    LineClass* b = Line(4);
    LineClass* c = Line(6);
    gSelect->SelectEntity(a);
    gSelect->SelectEntity(b);
    const int32_t before = UndoCount();
    ASSERT_TRUE(session.Run([] { ShowTool_Hide(); }));
    EXPECT_EQ(a->Header.shown, 0);
    EXPECT_EQ(b->Header.shown, 0);
    EXPECT_EQ(c->Header.shown, 1);
    EXPECT_EQ(a->Header.highlight, 0);
    EXPECT_EQ(gSelect->GetCount(), 0);
    // Two entities were hidden but the count rises by one, so a single undo has to show both
    // again.
    EXPECT_EQ(UndoCount(), before + 1);
    Undo_DoUndo(0);
    EXPECT_EQ(a->Header.shown, 1);
    EXPECT_EQ(b->Header.shown, 1);
}

TEST_F(ShowTool, ShowAllWithNothingHiddenLeavesNoCommand) {
    Line(2);
    const int32_t before = UndoCount();
    ShowTool_ShowAll();
    EXPECT_EQ(UndoCount(), before);
    // With hidden entities it shows them in one command.
    LineClass* h1 = Line(3);
    LineClass* h2 = Line(5);
    // The flags are written directly, which makes no undo step; the one step counted below is
    // therefore ShowAll's own.
    h1->Header.shown = h2->Header.shown = 0;
    ShowTool_ShowAll();
    EXPECT_EQ(h1->Header.shown, 1);
    EXPECT_EQ(h2->Header.shown, 1);
    EXPECT_EQ(UndoCount(), before + 1);
}

TEST_F(ShowTool, InvertTwiceRestoresAndLeavesHiddenLayersAndExcludedEntitiesAlone) {
    LineClass* shown = Line(2);
    LineClass* hidden = Line(3);
    hidden->Header.shown = 0;
    LineClass* excluded = Line(4);
    // This flag alone excludes the line: it is shown and on a visible layer, yet both inversions
    // must leave its shown flag at 1.
    excluded->Header.consumed = 1;
    LineClass* onHiddenLayer = Line(5);
    const int16_t layer = DocLayers()->AddLayer("Off", 0);
    onHiddenLayer->Header.layer = layer;
    DocLayers()->SetVisible(static_cast<uint16_t>(layer), false);
    // Hidden by its own flag as well as by its layer, so an inversion that ignored the layer would
    // turn this 0 into 1.
    onHiddenLayer->Header.shown = 0;
    ShowTool_Invert();
    EXPECT_EQ(shown->Header.shown, 0);
    EXPECT_EQ(hidden->Header.shown, 1);
    EXPECT_EQ(excluded->Header.shown, 1);
    EXPECT_EQ(onHiddenLayer->Header.shown, 0);
    ShowTool_Invert();
    EXPECT_EQ(shown->Header.shown, 1);
    EXPECT_EQ(hidden->Header.shown, 0);
    EXPECT_EQ(excluded->Header.shown, 1);
    EXPECT_EQ(onHiddenLayer->Header.shown, 0);
    // Neither is ever listed as hidden either.
    excluded->Header.shown = 0;
    // Three lines now have shown at 0, but the excluded one and the one on the hidden layer do not
    // count, which leaves one.
    EXPECT_EQ(ShowTool_CountHidden(), 1);
}

TEST_F(ShowTool, ShowFadesTheHiddenAndPutsTheUnpickedBackInTheirOwnColour) {
    LineClass* visible = Line(1);
    LineClass* picked = Line(3, RGB8(0, 0, 200));
    LineClass* other = Line(6, RGB8(200, 0, 0));
    picked->Header.shown = other->Header.shown = 0;
    int px = 0, py = 0;
    Pixel(1, 3, &px, &py);  // its end point
    RGB8 fadedPicked, fadedOther;
    bool tempWhilePicking = false;
    // The idle step comes before the click, so it reads the colours while Show is still waiting
    // for a pick. Afterwards the fade is already undone and could not be seen.
    driver()
        .OnIdle([&] {
            tempWhilePicking = ShowTool_TempShown();
            fadedPicked = picked->Header.lineStyle.GetColor();
            fadedOther = other->Header.lineStyle.GetColor();
        })
        .Click(hwnd, px, py);
    const int32_t before = UndoCount();
    ASSERT_TRUE(session.Run([] { ShowTool_Show(); }));
    EXPECT_TRUE(tempWhilePicking);
    // 80 percent towards the white background.
    EXPECT_EQ(fadedPicked.red, 204);
    // Blue goes from 200 to 200 + 0.8 * (255 - 200) = 244, and red from 0 to 0.8 * 255 = 204.
    EXPECT_EQ(fadedPicked.blue, 244);
    // The same sums in other channels show that each line fades from its own colour.
    EXPECT_EQ(fadedOther.red, 244);
    EXPECT_EQ(fadedOther.green, 204);
    EXPECT_EQ(picked->Header.shown, 1);
    EXPECT_EQ(other->Header.shown, 0);
    EXPECT_EQ(visible->Header.shown, 1);
    EXPECT_EQ(picked->Header.lineStyle.GetColor().blue, 200);
    EXPECT_EQ(other->Header.lineStyle.GetColor().red, 200);
    EXPECT_FALSE(ShowTool_TempShown());
    // The temporary show and the fade add no steps of their own; only showing the picked line is
    // recorded.
    EXPECT_EQ(UndoCount(), before + 1);
    Undo_DoUndo(0);
    EXPECT_EQ(picked->Header.shown, 0);
}

TEST_F(ShowTool, ABreakDuringShowUndoesTheTemporaryShow) {
    LineClass* a = Line(3, RGB8(10, 20, 30));
    a->Header.shown = 0;
    const int32_t before = UndoCount();
    // Escape is the only event, so Show ends without a pick and has to restore both the flag and
    // the colour, leaving no step.
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { ShowTool_Show(); }));
    EXPECT_EQ(a->Header.shown, 0);
    EXPECT_EQ(a->Header.lineStyle.GetColor().red, 10);
    EXPECT_EQ(a->Header.lineStyle.GetColor().blue, 30);
    EXPECT_FALSE(ShowTool_TempShown());
    EXPECT_EQ(UndoCount(), before);
}

TEST_F(ShowTool, ShowOnlyHidesTheOthersOfTheCurrentContext) {
    LineClass* keep = Line(2);
    LineClass* other = Line(4);
    LineClass* inView = Line(6);
    // A nonzero view id is enough to take the line out of the model's context; no view with that
    // id is made here.
    inView->Header.drawingViewId = 77;
    gSelect->SelectEntity(keep);
    ASSERT_TRUE(session.Run([] { ShowTool_ShowOnly(); }));
    EXPECT_EQ(keep->Header.shown, 1);
    EXPECT_EQ(keep->Header.highlight, 1);  // the picked stay selected
    EXPECT_EQ(other->Header.shown, 0);
    EXPECT_EQ(inView->Header.shown, 1);  // not of the model
}

}  // namespace
}  // namespace zdtest
