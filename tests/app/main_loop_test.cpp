// Tests of the main loop's palette dispatch and the post-command step.
#include "app/main_loop.h"

#include <string>
#include <vector>

#include "app/alerts.h"
#include "app/tool_palettes.h"
#include "display/views/view_palette.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "input/message_line.h"
#include "menus/popup_class.h"
#include "platform/plat/system_dialogs.h"
#include "select/palette_tools.h"
#include "shell/window_table.h"
#include "shell_fixture.h"

using namespace w32;

namespace {

// Tests queue their script steps first and then call session.Run, which plays them while the
// function under test is running. A tool that waits for input therefore needs its Break queued
// beforehand.
class MainLoop : public zdtest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gSelect = new SelectSet();
        MessageLine_CreateWindow();  // native slot 0, as at start-up
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        Palettes_CreateToolPalettes();
        // Delivers the messages left over from creating the windows, so that a test does not meet
        // them in its own run.
        PumpAllPending();
    }
    void TearDown() override {
        // The selection is emptied while its entities still exist; deleting them first would leave
        // it holding dangling pointers. The entities belong to the fixture, not to the selection
        // set.
        if (gSelect)
            gSelect->DeselectAll(0);
        for (EntData* e : entities)
            delete e;
        delete gSelect;
        gSelect = nullptr;
        MessageLine_Delete();
        ShellTest::TearDown();
    }
    // A script step that ends the running tool as a click in another palette would (a break
    // with the Tools palette's command still pending goes on with its current tool).
    void Break() {
        // The flag alone would not wake a loop that is waiting for a message. WM_NULL carries no
        // action of its own but makes the wait return, so that the flag is seen.
        driver().OnIdle([] {
            gBreakFlag = 1;
            gAppContext->pendingPalette = kPaletteNone;
            PostMessageA(Win_FrameWindow(), WM_NULL, 0, 0);
        });
    }
    void Select(int count) {
        for (int i = 0; i < count; ++i) {
            entities.push_back(new EntData());
            gSelect->SelectEntity(entities.back());
        }
    }
    // Copies the text before handing the string back to the table, so the result does not depend
    // on the table's storage.
    static std::string Text(uint32_t id) {
        std::string t = gIString->GetString(id);
        gIString->ReleaseString(id);
        return t;
    }
    std::vector<EntData*> entities;
};

TEST_F(MainLoop, EscapeFirstEmptiesTheSelectionThenReturnsToTheSelectTool) {
    Select(3);
    PopUp_MainToolPalette()->SetCurrentItem(1);
    // Stands for a pressed Escape; the dispatch reads this cell and clears it.
    gAppContext->inputCells[kCellEscape] = 1;
    Break();
    ASSERT_TRUE(session.Run([] { DispatchPaletteCommand(kPaletteMain, 1); }));
    EXPECT_EQ(gSelect->GetCount(), 0);
    EXPECT_STREQ(PaletteTools_LastRun(), "CrvTool_RunLines");  // the tool starts again
    EXPECT_EQ(gAppContext->inputCells[kCellEscape], 0) << "used up by the deselection";

    // A tool chosen after that runs; it is not taken for a second Escape.
    PaletteTools_Reset();
    PopUp_MainToolPalette()->SetCurrentItem(2);
    gBreakFlag = 0;  // as at the top of each turn
    Break();
    ASSERT_TRUE(session.Run([] { DispatchPaletteCommand(kPaletteMain, 2); }));
    EXPECT_STREQ(PaletteTools_LastRun(), "CrvTool_RunArcs");

    // The second Escape, with nothing selected, returns to the Select tool.
    PaletteTools_Reset();
    gAppContext->inputCells[kCellEscape] = 1;
    // No Break is queued here: the dispatch just stores the main palette's item 0 as the next
    // command, so no tool is left running that would have to be ended.
    ASSERT_TRUE(session.Run([] { DispatchPaletteCommand(kPaletteMain, 1); }));
    EXPECT_STREQ(PaletteTools_LastRun(), "");  // nothing ran this turn
    EXPECT_EQ(gAppContext->pendingPalette, kPaletteMain);
    EXPECT_EQ(gAppContext->pendingItem, 0);
    EXPECT_EQ(PopUp_MainToolPalette()->GetCurrentItem(), 0);
    EXPECT_EQ(gAppContext->inputCells[kCellEscape], 0);
}

TEST_F(MainLoop, ReturnToTheLastToolBecomesThePendingPairAndRunsNothing) {
    gLastPalette = kPaletteMain;
    gLastPaletteItem = 2;
    // The item 7 passed in has no effect on the outcome; the pending pair comes from the last
    // palette and item set above.
    ASSERT_TRUE(session.Run([] { DispatchPaletteCommand(kPaletteReturn, 7); }));
    EXPECT_EQ(gAppContext->pendingPalette, kPaletteMain);
    EXPECT_EQ(gAppContext->pendingItem, 2);
    EXPECT_STREQ(PaletteTools_LastRun(), "");
}

TEST_F(MainLoop, AViewCommandRunsOnceThenTheArcsToolResumes) {
    PopUp_MainToolPalette()->SetCurrentItem(2);
    // MainLoop_Turn takes its command from this pending pair, where DispatchPaletteCommand gets it
    // as arguments.
    gAppContext->pendingPalette = kPaletteMain;
    gAppContext->pendingItem = 2;
    Break();
    ASSERT_TRUE(session.Run([] { MainLoop_Turn(); }));
    EXPECT_STREQ(PaletteTools_LastRun(), "CrvTool_RunArcs");

    PaletteTools_Reset();
    gAppContext->pendingPalette = kPaletteView;
    gAppContext->pendingItem = 4;  // the view palette's Wireframe item: it acts once
    // The view command returns by itself, so no Break is needed. Afterwards the pending pair is
    // back at the main palette's current item, 2, which the next turn runs.
    ASSERT_TRUE(session.Run([] { MainLoop_Turn(); }));
    int32_t count = 0;
    const int16_t* items = ViewPalette_RunLog(&count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(items[0], 4);
    EXPECT_STREQ(PaletteTools_LastRun(), "");
    EXPECT_EQ(gAppContext->pendingPalette, kPaletteMain);
    EXPECT_EQ(gAppContext->pendingItem, 2);

    Break();
    ASSERT_TRUE(session.Run([] { MainLoop_Turn(); }));
    EXPECT_STREQ(PaletteTools_LastRun(), "CrvTool_RunArcs");
    ViewPalette_RunLog(&count);
    // Still 1: the turn that resumed the arcs tool did not run the view command again.
    EXPECT_EQ(count, 1);
}

TEST_F(MainLoop, PaletteIds250And251RunTheMainPalette) {
    for (int16_t id : {kPaletteMainAlt1, kPaletteMainAlt2}) {
        // Cleared in each pass, so the check below proves that this dispatch wrote the value and
        // that it is not left from the pass before. The alternative ids are recorded as
        // kPaletteMain.
        gLastPalette = 0;
        gBreakFlag = 0;
        PaletteTools_Reset();
        Break();
        ASSERT_TRUE(session.Run([id] { DispatchPaletteCommand(id, 0); }));
        EXPECT_EQ(gLastPalette, kPaletteMain) << id;
        EXPECT_STREQ(PaletteTools_LastRun(), "SelectTool_Run") << id;
    }
}

TEST_F(MainLoop, AnUnknownPaletteShowsPrompt874AndWaitsForACommand) {
    // Queued ahead of the Break, so the prompt is read while the dispatch is still waiting.
    driver().OnIdle([] { EXPECT_STREQ(MsgLine_GetPrompt(), Text(874).c_str()); });
    Break();
    ASSERT_TRUE(session.Run([] { DispatchPaletteCommand(999, 0); }));
    EXPECT_FALSE(Text(874).empty());
    EXPECT_STREQ(PaletteTools_LastRun(), "");
    // Both scripted steps were used up, which shows that the dispatch did wait and ended through
    // the Break.
    EXPECT_EQ(driver().Pending(), 0u);
}

TEST_F(MainLoop, ClosingTheFrameWithAModifiedDocumentAsksAndCancelKeepsTheProgram) {
    // Sends the alerts to the dialogs that the session scripts; the test sink is put back at the
    // end.
    Alerts_Install(&UiAlertSink());
    SetDocumentModified(true);
    // Closing only records the request and raises the break flag. The question is asked later, in
    // FinishCommand, so its answer can still be scripted after this call.
    SendMessageA(Win_FrameWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(gAppContext->closeRequest, kCloseAllAndQuit);
    EXPECT_EQ(gBreakFlag, 1);
    session.dialogs().ScriptMessageBox(plat::kIdCancel);
    FinishCommand();
    EXPECT_EQ(gQuitRequest, 0);
    EXPECT_EQ(gAppContext->closeRequest, kCloseHandled);
    EXPECT_TRUE(IsDocumentModified());
    EXPECT_TRUE(EntList_TakeWindowsChanged());

    SendMessageA(Win_FrameWindow(), WM_CLOSE, 0, 0);
    session.dialogs().ScriptMessageBox(plat::kIdNo);
    FinishCommand();
    EXPECT_EQ(gQuitRequest, 1);
    EXPECT_FALSE(IsDocumentModified());
    // One question for each of the two closes, the cancelled one and the one answered No.
    ASSERT_EQ(session.dialogs().Questions().size(), 2u);
    Alerts_Install(&TestAlerts());
}

TEST_F(MainLoop, TheMemoryCheckWaitsWhileACloseIsPending) {
    // The counter is compared with its starting value, as earlier calls may have raised it
    // already.
    const int before = ShowMemoryStatusCallCount();
    Alerts_Install(&TestAlerts());
    CheckMemoryStep();
    EXPECT_EQ(ShowMemoryStatusCallCount(), before + 1);
    gAppContext->closeRequest = kCloseActiveWindow;
    CheckMemoryStep();
    gAppContext->closeRequest = kCloseHandled;
    CheckMemoryStep();
    // The first and third checks count, the one made during the pending close does not. A request
    // marked kCloseHandled no longer holds the check back.
    EXPECT_EQ(ShowMemoryStatusCallCount(), before + 2);
}

}  // namespace
