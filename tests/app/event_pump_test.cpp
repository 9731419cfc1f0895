// Tests of the get-next-event function, the lighter pumps, the modifier gestures and the key
// tests.
#include "shell/event_pump.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "input/entry_bar.h"
#include "platform/w32/controls.h"
#include "platform/w32/shell.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "shell_fixture.h"

using namespace w32;

namespace {

std::vector<int16_t> gCtrlHook;
int16_t gCtrlHookAnswer = 0;
int16_t RecordCtrlHook(int16_t code) {
    gCtrlHook.push_back(code);
    return gCtrlHookAnswer;
}

// The process's resident memory in KB (VmRSS).
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

int gTimerCalls = 0;
void CountTimer(HWND, UINT, UINT_PTR, DWORD) { ++gTimerCalls; }

class EventPump : public zdtest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        gCtrlHook.clear();
        gCtrlHookAnswer = 0;
        gTimerCalls = 0;
        // The modifier gestures are tracked only while a drawing window is active.
        gAppContext->activeWindow = 0;
        gAppContext->SetCallback2(RecordCtrlHook);
    }

    int16_t Next(int16_t mode = 0) {
        return Win_GetNextEvent(&x, &y, &key, &buttons, &windowId, mode);
    }
    // Takes a posted message of the kind from the queue; false when none waits.
    static bool TakePosted(UINT message, MSG* out) {
        return PeekMessageA(out, nullptr, message, message, PM_REMOVE) != FALSE;
    }

    int16_t x = 77, y = 77, buttons = 77, windowId = 77;
    uint8_t key = 77;
};

TEST_F(EventPump, APeekOnAnEmptyQueueMarksItConsumedAndWritesOnlyTheButtons) {
    PumpAllPending();
    gWinInput.buttonState = kButtonRight;
    EXPECT_EQ(Next(kEventPeek), 0);
    EXPECT_EQ(gAppContext->queueIdle, 1);
    EXPECT_EQ(buttons, kButtonRight);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 77);
    EXPECT_EQ(key, kKeyNone);
}

TEST_F(EventPump, ABurstOfTimerMessagesIsHandledInOneCallThatEndsWithTheNextMessage) {
    PumpAllPending();
    for (UINT_PTR id = 1; id <= 3; ++id)
        SetTimer(Win_FrameWindow(), id, 10, CountTimer);
    session.clock().Advance(20);
    driver().OnIdle([] { PostMessageA(Win_FrameWindow(), WM_APP + 1, 0, 0); });
    ASSERT_TRUE(session.Run([&] { Next(); }));
    EXPECT_EQ(gTimerCalls, 3);
    EXPECT_EQ(gWinInput.lastMessage.message, WM_APP + 1);
    EXPECT_EQ(gAppContext->queueIdle, 0);
}

TEST_F(EventPump, CtrlF4PostsItsMenuCommandAndVoidsTheCtrlGesture) {
    PumpAllPending();
    driver().KeyDown(VK_CONTROL).KeyDown(VK_F4);
    ASSERT_TRUE(session.Run([&] {
        Next();  // Ctrl goes down: the Ctrl gesture begins
        EXPECT_GT(gAppContext->inputCells[kCellCtrl], 0);
        x = y = buttons = 77;
        Next();  // F4
    }));
    EXPECT_EQ(key, kKeyNone);
    EXPECT_EQ(windowId, -1);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(buttons, 77);
    EXPECT_EQ(gCtrlHook, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(gAppContext->inputCells[kCellCtrl], 0);
    MSG m;
    ASSERT_TRUE(TakePosted(WM_COMMAND, &m));
    EXPECT_EQ(m.hwnd, Win_FrameWindow());
    EXPECT_EQ(m.wParam, WPARAM{33028 + 65536});
}

TEST_F(EventPump, CtrlPressedAndReleasedAlonePostsAWakeUpAndTellsTheCtrlHook) {
    PumpAllPending();
    driver().KeyDown(VK_CONTROL).KeyUp(VK_CONTROL);
    ASSERT_TRUE(session.Run([&] {
        Next();
        Next();
    }));
    EXPECT_EQ(gCtrlHook, (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(gAppContext->inputCells[kCellCtrl], -1);
    MSG m;
    ASSERT_TRUE(TakePosted(kMsgWakeUp, &m));
    EXPECT_EQ(m.hwnd, Win_FrameWindow());
}

TEST_F(EventPump, AnAcceleratorTakenWithCtrlHeldVoidsTheCtrlGesture) {
    PumpAllPending();
    const ACCEL entry{static_cast<BYTE>(FVIRTKEY | FCONTROL), 'S', 500};
    gAccelerators = CreateAcceleratorTableA(&entry, 1);
    driver().KeyDown(VK_CONTROL).KeyDown('S').KeyUp('S').KeyUp(VK_CONTROL);
    ASSERT_TRUE(session.Run([&] {
        for (int i = 0; i < 4; ++i)
            Next();
    }));
    EXPECT_EQ(gAppContext->queueIdle, 0);
    EXPECT_EQ(gCtrlHook, (std::vector<int16_t>{0, 1}));  // began, voided; no end on release
    MSG m;
    EXPECT_FALSE(TakePosted(kMsgWakeUp, &m));
    EXPECT_EQ(gAppContext->inputCells[kCellCtrl], 0);
}

TEST_F(EventPump, TabInAnEditFieldPostsItsCommandAndTabElsewhereIsKeyNine) {
    // The active drawing window, and an edit field of the frame with the focus.
    HWND drawing = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                   Win_MdiClient(), nullptr, nullptr, nullptr);
    Win_SetAppWindow(0, drawing);
    HWND edit = CreateWindowExA(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                Win_FrameWindow(), nullptr, nullptr, nullptr);
    PumpAllPending();
    SetFocus(edit);
    PumpAllPending();
    driver().Key(VK_TAB);
    ASSERT_TRUE(session.Run([&] { Next(); }));
    MSG m;
    ASSERT_TRUE(TakePosted(WM_COMMAND, &m));
    EXPECT_EQ(m.hwnd, drawing);
    EXPECT_EQ(m.wParam, kCmdEditTab);
    EXPECT_FALSE(TakePosted(WM_CHAR, &m));  // not translated
    ASSERT_TRUE(session.Run([&] { Next(); }));  // the release

    SetFocus(Win_FrameWindow());
    PumpAllPending();
    const int32_t cycles = EntryBar_FocusCycles();
    EntryBar_SetExists(true);
    driver().Key(VK_TAB);
    ASSERT_TRUE(session.Run([&] { Next(); }));
    EXPECT_EQ(key, kKeyTab);
    EXPECT_EQ(EntryBar_FocusCycles(), cycles + 1);
    EXPECT_FALSE(TakePosted(WM_CHAR, &m));
}

TEST_F(EventPump, TestKeyPressedTakesOnePendingKeyPress) {
    PumpAllPending();
    EXPECT_EQ(Win_TestKeyPressed(), kKeyNone);
    PostMessageA(Win_FrameWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(Win_TestKeyPressed(), VK_ESCAPE);
    EXPECT_EQ(Win_TestKeyPressed(), kKeyNone);
    PostMessageA(Win_FrameWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(Win_PeekEscape(), 1);
    EXPECT_EQ(gAppContext->inputCells[kCellEscape], 1);
}

TEST_F(EventPump, AFileDroppedOnTheMdiClientReachesTheFramesDropHandlingOnce) {
    const std::string file = SaveDocument("dropped.zd");
    PumpAllPending();
    driver().Drop(Win_MdiClient(), 20, 20, {file});
    ASSERT_TRUE(session.Run([&] { Next(); }));
    EXPECT_EQ(gWinInput.lastMessage.message, WM_DROPFILES);
    ASSERT_EQ(Win_ShellOpenedFiles().size(), 1u);
    EXPECT_EQ(Win_ShellOpenedFiles()[0], file);
}

TEST_F(EventPump, AQuitThatReachesThePumpAsksToCloseEverything) {
    PumpAllPending();
    driver().Quit();
    ASSERT_TRUE(session.Run([&] { Next(); }));
    EXPECT_EQ(gAppContext->closeRequest, kCloseAllAndQuit);
    EXPECT_EQ(gBreakFlag, 1);
}

// A large piece of work leaves much of the heap free; it goes back to the system only once the
// program rests after the work, not while messages keep coming.
TEST_F(EventPump, HeapLeftFreeByWorkGoesBackOnceTheProgramRests) {
    PumpAllPending();
    Win_ResetHeapReturn();
    const auto post = [] { PostMessageA(Win_FrameWindow(), WM_APP + 1, 0, 0); };
    driver().OnIdle(post);
    ASSERT_TRUE(session.Run([&] { Next(); }));

    // 96 MB of 64 KB blocks, every other one freed: 48 MB free between blocks in use, which
    // no arena's top takes in.
    constexpr size_t kBlock = 64 * 1024;
    std::vector<void*> blocks(1536);
    for (void*& b : blocks) {
        b = std::malloc(kBlock);
        ASSERT_NE(b, nullptr);
        std::memset(b, 1, kBlock);
    }
    for (size_t i = 0; i < blocks.size(); i += 2) {
        std::free(blocks[i]);
        blocks[i] = nullptr;
    }
    const long freedKb = ResidentKb();
    session.clock().Advance(300);  // the work, out of any wait

    // A message comes before the program has rested long enough: all stays resident.
    driver().Advance(static_cast<uint64_t>(kHeapReturnRestMs) - 100).OnIdle(post);
    ASSERT_TRUE(session.Run([&] { Next(); }));
    EXPECT_GT(ResidentKb(), freedKb - 16 * 1024);

    // Then it rests: the free blocks go back.
    driver().Advance(static_cast<uint64_t>(kHeapReturnRestMs) + 100).OnIdle(post);
    ASSERT_TRUE(session.Run([&] { Next(); }));
    EXPECT_LT(ResidentKb(), freedKb - 32 * 1024);
    // Nothing new was done: the next rest gives nothing back.
    EXPECT_FALSE(Win_GiveBackHeapIfRested(session.clock().NowMs() + 10000));
    for (void* b : blocks)
        std::free(b);
    Win_ResetHeapReturn();
}

}  // namespace
