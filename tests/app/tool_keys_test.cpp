// Tool cursors, pending-input flags, cancel polls, the rubber-band rectangle and the keys that
// act while a tool reads its input.
#include "app/shell_fixture.h"

#include <cmath>

#include "app/menu_bars.h"
#include "app/menu_dispatch.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "input/tool_keys.h"
#include "menus/menu_bar.h"
#include "menus/shortcut_table.h"
#include "platform/plat/host.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Gives each test a shell with one open model window and its message line. SetUp builds in order:
// the language and string table, the frame, the windows, then cleared input state, so a test
// starts with no break flag and an empty queue.
class ToolKeysTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        gBreakFlag = 0;
        // Building the windows can leave messages waiting. They are drained here because the tests
        // below count or peek at what the queue holds.
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        MessageLine_Delete();
        // 38 is the cursor that refused numbers fall back to, so a cursor set by one test does not
        // reach the next.
        EVT_SetToolCursor(38);
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // Reads events until the script is used up (or the break flag rises).
    void ReadAll() {
        // The null arguments discard what was read, so a test using this checks only side effects
        // such as the view or the break flag. A raised flag ends the loop with script steps still
        // unread.
        ASSERT_TRUE(session.Run([this] {
            while (driver().Pending() > 0 && !gBreakFlag)
                EVT_ReadInput(nullptr, nullptr, nullptr, nullptr, 0, nullptr);
            PumpAllPending();
        }));
    }
    HWND window_ = nullptr;
};

TEST_F(ToolKeysTest, ToolCursorsAreCheckedAndCanBeSwitchedOff) {
    struct Case {
        // An answer of 0 means the number was refused. 130 follows the accepted 20 and still shows
        // 38, so a refusal resets the cursor instead of leaving the former one.
        int16_t number, answer, shown;
    } const cases[] = {{21, 0, 38}, {129, 1, 129}, {20, 1, 20}, {130, 0, 38}, {22, 1, 22}};
    for (const Case& c : cases) {
        EXPECT_EQ(EVT_SetToolCursor(c.number), c.answer) << c.number;
        EXPECT_EQ(gAppContext->cursorId, c.shown) << c.number;
    }
    if (gPrefsStore && gPrefsStore->GeneralGroup()) {
        gPrefsStore->GeneralGroup()->SetToolCursors(false);
        // With tool cursors off, a request for 60 shows cursor 1. The preference is turned on
        // again afterwards so that it does not stay off.
        EVT_SetToolCursor(60);
        EXPECT_EQ(gAppContext->cursorId, 1);
        gPrefsStore->GeneralGroup()->SetToolCursors(true);
    }
}

TEST_F(ToolKeysTest, TestingAFlagClearsItButNotAKeyState) {
    int32_t* cells = gAppContext->inputCells;
    // Cell 3 is the Shift state, which a test of it must leave alone. Cell 7 is a one-shot flag:
    // the first test answers 1 and clears it, the second answers 0.
    cells[3] = 1;
    cells[7] = 1;
    cells[6] = 13;
    EXPECT_TRUE(EVT_FinishPending());
    EXPECT_EQ(EVT_TestInputFlag(3), 1);
    EXPECT_EQ(cells[3], 1) << "the Shift state stays";
    EXPECT_EQ(EVT_TestInputFlag(7), 1);
    EXPECT_EQ(cells[7], 0);
    EXPECT_EQ(EVT_TestInputFlag(7), 0);
    EXPECT_EQ(EVT_TestInputFlag(-1), 0);
    EXPECT_EQ(cells[6], 0);
    EXPECT_EQ(cells[3], 1);
    EXPECT_FALSE(EVT_FinishPending());
    // Testing never clears the Shift cell, so it is put back by hand.
    cells[3] = 0;
}

TEST_F(ToolKeysTest, CheckCancelTakesAQueuedEscapeWithoutDispatching) {
    PumpAllPending();
    PostMessageA(window_, WM_KEYDOWN, VK_ESCAPE, 0);
    // The empty message behind the Escape is a marker: if it is still queued after the poll,
    // nothing was dispatched.
    PostMessageA(window_, WM_NULL, 0, 0);
    EXPECT_EQ(EVT_CheckCancel(10), 1);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE)) << "nothing dispatched";
    // The marker is still waiting here, yet the answer is 0, since with 10 only a cancel counts.
    // With 1 the poll dispatches the marker and answers 1, and the emptied queue then gives 0.
    EXPECT_EQ(EVT_CheckCancel(10), 0);
    EXPECT_EQ(EVT_CheckCancel(1), 1) << "a dispatched message";
    EXPECT_EQ(EVT_CheckCancel(1), 0);
}

TEST_F(ToolKeysTest, AClickWithoutDragGivesAPickBoxSquare) {
    driver().Click(window_, 200, 150);
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, clicked = 0;
    int16_t taken = 0;
    ASSERT_TRUE(session.Run([&] { taken = EVT_DragRectangle(&x1, &y1, &x2, &y2, 0, &clicked); }));
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(clicked, 1);
    // With a size of 8 the click at (200, 150) gives (196, 146) to (204, 154). The far corner is
    // the near one plus the full size, so an odd size keeps its whole side despite the halving.
    const int16_t s = PREFS_GetSelectGroup() ? PREFS_GetSelectGroup()->GetPickBoxSize() : 8;
    EXPECT_EQ(x1, 200 - s / 2);
    EXPECT_EQ(y1, 150 - s / 2);
    EXPECT_EQ(x2, x1 + s);
    EXPECT_EQ(y2, y1 + s);
}

TEST_F(ToolKeysTest, ADragGivesTheOrderedRectangle) {
    // The drag runs up and to the left, so both axes must be swapped to give the smaller corner
    // first.
    driver().Drag(window_, 300, 200, 120, 90);
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, clicked = 0;
    ASSERT_TRUE(session.Run([&] { EVT_DragRectangle(&x1, &y1, &x2, &y2, 0, &clicked); }));
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(x1, 120);
    EXPECT_EQ(y1, 90);
    EXPECT_EQ(x2, 300);
    EXPECT_EQ(y2, 200);
}

TEST_F(ToolKeysTest, ArrowsScrollTwoPercentAndWithShiftTurnTheView) {
    ASSERT_NE(gMainView, nullptr);
    const Pt3D min = gMainView->viewMin, max = gMainView->viewMax;
    const double width = max.x - min.x;
    driver().Move(window_, 100, 100).Key(VK_LEFT);
    ReadAll();
    EXPECT_NEAR(gMainView->viewMin.x, min.x - 0.02 * width, 1e-9 * std::fabs(width) + 1e-12);
    EXPECT_EQ(gBreakFlag, 0);

    const Pt3D eye = gMainView->eyePt, up = gMainView->upPt;
    // Taken after the Left scroll, so the Shift step is measured from the view it really starts
    // from.
    const Pt3D scrolledMin = gMainView->viewMin;
    driver().Key(VK_UP, ui::kShift);
    ReadAll();
    const Pt3D eye2 = gMainView->eyePt, up2 = gMainView->upPt;
    EXPECT_TRUE(eye2.x != eye.x || eye2.y != eye.y || eye2.z != eye.z || up2.x != up.x ||
                up2.y != up.y || up2.z != up.z)
        << "the view turned";
    EXPECT_NEAR(gMainView->viewMin.y, scrolledMin.y, 1e-9) << "it did not scroll";
}

TEST_F(ToolKeysTest, EscapeRaisesTheBreakFlagInTheIdleLoop) {
    driver().Move(window_, 100, 100).Key(VK_ESCAPE);
    // The run ends only when the idle loop returns, so this also shows that Escape gets out of it.
    ASSERT_TRUE(session.Run([] { EVT_IdleUntilCommand(); }));
    EXPECT_EQ(gBreakFlag, 1);
}

TEST_F(ToolKeysTest, DeleteEndsTheToolOnlyWithASelection) {
    uint8_t key = kKeyDelete;
    EVT_HandleKey(&key, 0);
    EXPECT_EQ(gBreakFlag, 0) << "nothing selected: the tool goes on";
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);  // the document owns it
    line->SetHighlighted(1);
    // The key is passed by address and the first call may have changed it, so it is set again.
    key = kKeyDelete;
    EVT_HandleKey(&key, 0);
    EXPECT_EQ(gBreakFlag, 1);
    // The deleted line is marked and not freed, which is why its header can still be read.
    EXPECT_EQ(line->Header.deleted, 2) << "Delete removes the selection";
    EXPECT_EQ(Select_Count(1), 0);
}

// The menu handler is a plain function and cannot capture, so the record is kept outside the test.
std::vector<int16_t> gViewItems;
void RecordViewItem(int16_t, int16_t item) { gViewItems.push_back(item); }

// A held key types its press and auto-repeats; while a slow command runs they wait in the
// queue. A key a shortcut holds runs its command once and the waiting repeats are dropped; the
// repeats of a key no shortcut holds stay for the tool.
TEST_F(ToolKeysTest, AHeldShortcutRunsItsCommandOnce) {
    ASSERT_TRUE(Shortcut_CreateTable());
    Shortcut_RegisterPaletteCommands(1);
    Menu_CreateMenuBars();
    gMainMenuBar->Attach(1);
    // Menu 132's commands are recorded instead of carried out until the kept handler is put back
    // at the end.
    const MenuHandler kept = MenuDispatch_SetHandler(132, RecordViewItem);
    gViewItems.clear();
    // Queues one press, the repeats and one release with no reading between them, as if a slow
    // command had held up the queue. Three repeats make four key-down events.
    const auto hold = [](int vk, const char* text, int repeats) {
        for (int n = 0; n <= repeats; ++n) {
            plat::HostEvent e;
            e.kind = plat::HostEvent::KeyDown;
            e.vk = vk;
            e.text = text;
            e.autoRepeat = n > 0;
            w32::InjectHostEvent(e);
        }
        plat::HostEvent up;
        up.kind = plat::HostEvent::KeyUp;
        up.vk = vk;
        w32::InjectHostEvent(up);
    };
    // Reads what the held key left in the queue, as the tool does.
    std::vector<uint8_t> seen;
    const auto readHeld = [&](int vk, const char* text, int repeats) {
        EXPECT_TRUE(session.Run([&] {
            hold(vk, text, repeats);
            MSG msg;
            // Peeking leaves the message for EVT_ReadInput to take. The key is reset on each pass,
            // so an event that yields no key, such as the release, adds nothing to the list.
            while (!gBreakFlag && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                uint8_t key = kKeyNone;
                EVT_ReadInput(nullptr, nullptr, &key, nullptr, 0, nullptr);
                if (key != kKeyNone)
                    seen.push_back(key);
            }
        }));
    };
    readHeld('E', "e", 3);
    EXPECT_EQ(gViewItems, std::vector<int16_t>{25}) << "Zoom All once";
    EXPECT_TRUE(seen.empty()) << "the shortcut used the key";
    readHeld('Q', "q", 2);
    // The press and both repeats arrive, three in all, and the command count stays at the one from
    // E.
    EXPECT_EQ(seen, (std::vector<uint8_t>{'q', 'q', 'q'}));
    EXPECT_EQ(gViewItems.size(), 1u);
    MenuDispatch_SetHandler(132, kept);
    gMainMenuBar->Attach(0);
    Shortcut_FreeTable();
}

}  // namespace
}  // namespace zdtest
