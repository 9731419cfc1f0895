// The frame, its MDI client and the document windows: the frame's layout, keys and wheel
// forwarded to the active document, closing, clicks and double clicks, scroll steps and drops.
#include "shell/window_table.h"
#include "shell_fixture.h"

#include "app/menu_dispatch.h"
#include "display/view_window.h"
#include "input/message_line.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/shell.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class FrameWindows : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();  // native slot 0, as at start-up: window ids start at 1
        const int16_t id = OpenModelWindow(0);
        ASSERT_TRUE(FindWindowById(id, &doc_));
        ASSERT_GE(doc_->id, 0);
        docWnd_ = Win_GetAppWindow(doc_->id);
        ShowWindow(docWnd_, SW_SHOW);
        PumpAllPending();
        gBreakFlag = 0;
        gAppContext->closeRequest = 0;
    }
    // A button press as the event pump hands it over: the last message's time and point first.
    void Press(UINT msg, int x, int y, DWORD time) {
        POINT p{x, y};
        ClientToScreen(docWnd_, &p);
        gWinInput.lastMessage.time = time;
        gWinInput.lastMessage.pt = p;
        SendMessageA(docWnd_, msg, 0, MAKELPARAM(x, y));
        SendMessageA(docWnd_, msg == WM_LBUTTONDOWN ? WM_LBUTTONUP
                               : msg == WM_RBUTTONDOWN ? WM_RBUTTONUP
                                                      : WM_MBUTTONUP,
                     0, MAKELPARAM(x, y));
    }
    WindowRecord* doc_ = nullptr;
    HWND docWnd_ = nullptr;
};

TEST_F(FrameWindows, EveryResizeLaysOutTheMessageLineTheEntryBarAndTheMdiClient) {
    WindowRecord* line = WindowTable_AddRecord(12);
    WindowRecord* bar = WindowTable_AddRecord(11);
    ASSERT_TRUE(Win_CreateAppWindow(line) && Win_CreateAppWindow(bar));
    HWND lineWnd = Win_GetAppWindow(line->id), barWnd = Win_GetAppWindow(bar->id);
    Win_SetFrameBars(lineWnd, barWnd);
    for (auto [width, height] : {std::pair{900, 700}, std::pair{640, 300}, std::pair{1200, 800}}) {
        MoveWindow(Win_FrameWindow(), 0, 0, width, height, TRUE);
        RECT c;
        GetClientRect(Win_FrameWindow(), &c);
        const int w = c.right, h = c.bottom;
        auto inFrame = [](HWND hwnd) {
            RECT r;
            GetWindowRect(hwnd, &r);
            MapWindowPoints(nullptr, Win_FrameWindow(), reinterpret_cast<POINT*>(&r), 2);
            return std::tuple{r.left, r.top, r.right - r.left, r.bottom - r.top};
        };
        EXPECT_EQ(inFrame(lineWnd), std::tuple(0, 0, w, 41)) << width;
        EXPECT_EQ(inFrame(barWnd), std::tuple(0, h - 42, w, 42)) << width;
        const auto [cx, cy, cw, ch] = inFrame(Win_MdiClient());
        EXPECT_EQ(cy, 41) << width;
        EXPECT_EQ(ch, h - 83) << width;
    }
    // A minimised frame leaves its bars where they are.
    RECT before;
    GetWindowRect(barWnd, &before);
    ShowWindow(Win_FrameWindow(), SW_MINIMIZE);
    RECT after;
    GetWindowRect(barWnd, &after);
    EXPECT_EQ(before.top, after.top);
}

TEST_F(FrameWindows, KeysAndTheWheelOverTheFrameReachTheActiveDocument) {
    HWND frame = Win_FrameWindow();
    gWinInput.keyCode = kKeyNone;
    SendMessageA(frame, WM_KEYDOWN, 'A', 0);
    PumpAllPending();
    EXPECT_EQ(gWinInput.keyCode, kKeyNone) << "a letter comes as WM_CHAR";
    SendMessageA(frame, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(gWinInput.keyCode, kKeyNone) << "the frame keeps the stored code";
    PumpAllPending();
    EXPECT_EQ(gWinInput.keyCode, kKeyLeft);
    EXPECT_EQ(gAppContext->inputCells[kCellLastKey], -128);
    SendMessageA(frame, WM_CHAR, 'a', 0);
    PumpAllPending();
    EXPECT_EQ(gWinInput.keyCode, 'a');

    SendMessageA(frame, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    PumpAllPending();
    SendMessageA(frame, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    PumpAllPending();
    using Cmd = std::pair<int16_t, int16_t>;
    EXPECT_EQ(Menu_CommandsRun(), (std::vector<Cmd>{Cmd{132, 65}, Cmd{132, 66}}));
    EXPECT_EQ(GetFocus(), docWnd_);
}

TEST_F(FrameWindows, ClosingTheMinimisedFrameRestoresItAndDestroysNothing) {
    HWND frame = Win_FrameWindow();
    ShowWindow(frame, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(frame));
    SendMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_TRUE(IsWindow(docWnd_));
    EXPECT_EQ(gAppContext->closeRequest, kCloseAllAndQuit);
    EXPECT_EQ(gBreakFlag, 1);
}

TEST_F(FrameWindows, ASecondCloseOfAClosingDocumentWindowDoesNothing) {
    SendMessageA(docWnd_, WM_CLOSE, 0, 0);
    EXPECT_EQ(doc_->closing, 1);
    EXPECT_EQ(gAppContext->closeRequest, kCloseActiveWindow);
    EXPECT_EQ(gBreakFlag, 1);
    gAppContext->closeRequest = 0;
    gBreakFlag = 0;
    SendMessageA(docWnd_, WM_CLOSE, 0, 0);
    EXPECT_EQ(gAppContext->closeRequest, 0);
    EXPECT_EQ(gBreakFlag, 0);
    EXPECT_TRUE(IsWindow(docWnd_));
}

TEST_F(FrameWindows, DoubleClicksNeedTheSameButtonSoonAndClose) {
    const DWORD t = GetDoubleClickTime();
    struct Step {
        UINT msg;
        int x, y;
        DWORD time;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        size_t doubles;
    };
    const Case cases[] = {
        {"same button, 4 px, soon", {{WM_LBUTTONDOWN, 10, 10, 1000}, {WM_LBUTTONDOWN, 14, 14, 1100}}, 1},
        {"5 px apart", {{WM_LBUTTONDOWN, 10, 10, 1000}, {WM_LBUTTONDOWN, 15, 10, 1100}}, 0},
        {"too late", {{WM_LBUTTONDOWN, 10, 10, 1000}, {WM_LBUTTONDOWN, 10, 10, 1000 + t}}, 0},
        {"another button between",
         {{WM_LBUTTONDOWN, 10, 10, 1000}, {WM_RBUTTONDOWN, 10, 10, 1050}, {WM_LBUTTONDOWN, 10, 10, 1100}},
         0},
        {"right twice", {{WM_RBUTTONDOWN, 10, 10, 1000}, {WM_RBUTTONDOWN, 11, 11, 1100}}, 1},
        // Message 0 stands for a press in a palette at the same moment.
        {"a palette press between",
         {{WM_LBUTTONDOWN, 10, 10, 1000}, {0, 0, 0, 1000}, {WM_LBUTTONDOWN, 10, 10, 1100}},
         0},
        {"three quick clicks: the third starts afresh",
         {{WM_LBUTTONDOWN, 10, 10, 1000}, {WM_LBUTTONDOWN, 10, 10, 1100}, {WM_LBUTTONDOWN, 10, 10, 1200}},
         1},
    };
    for (const Case& c : cases) {
        ViewWindow_Reset();
        gWinInput.lastButtonTime = 0;
        for (const Step& s : c.steps) {
            if (s.msg == 0) {
                gWinInput.lastButtonTime = s.time;
                gWinInput.lastButtonWindow = nullptr;
            }
            else
                Press(s.msg, s.x, s.y, s.time);
        }
        EXPECT_EQ(Win_DoubleClicksReported().size(), c.doubles) << c.what;
    }
    // The state after a double click is "no button".
    ViewWindow_Reset();
    POINT p{10, 10};
    ClientToScreen(docWnd_, &p);
    gWinInput.lastMessage.pt = p;
    gWinInput.lastMessage.time = 5000;
    SendMessageA(docWnd_, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(gWinInput.buttonState, kButtonLeft);
    EXPECT_EQ(GetCapture(), docWnd_);
    SendMessageA(docWnd_, WM_LBUTTONUP, 0, 0);
    gWinInput.lastMessage.time = 5100;
    SendMessageA(docWnd_, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(gWinInput.buttonState, kButtonNone);
    ASSERT_EQ(Win_DoubleClicksReported().size(), 1u);
    EXPECT_EQ(Win_DoubleClicksReported()[0].x, 10);
    EXPECT_EQ(Win_DoubleClicksReported()[0].windowId, doc_->id);
}

TEST_F(FrameWindows, WithSwappedButtonsThePhysicalLeftButtonIsTheRightOne) {
    SwapMouseButton(TRUE);
    driver().Press(docWnd_, 20, 20, plat::MouseButton::Left).Move(docWnd_, 30, 30);
    int16_t state = -1;
    session.Run([&] {
        int16_t x, y, b, id;
        uint8_t k;
        for (int i = 0; i < 6 && driver().Pending(); ++i)
            Win_GetNextEvent(&x, &y, &k, &b, &id, 0);
        Win_GetNextEvent(&x, &y, &k, &b, &id, kEventPeek);
        state = gWinInput.buttonState;
    });
    SwapMouseButton(FALSE);
    EXPECT_EQ(state, kButtonRight);
}

TEST_F(FrameWindows, ScrollCodesBecomeZoomStepValues) {
    struct Case {
        int code;
        unsigned position;
        bool passes;
        double value;
    };
    const Case cases[] = {
        {SB_LINEUP, 0, true, 202},        {SB_LINEDOWN, 0, true, -202},
        {SB_PAGEUP, 0, true, 200},        {SB_PAGEDOWN, 0, true, -200},
        {SB_THUMBPOSITION, 50, true, 0.5}, {SB_THUMBTRACK, 50, true, 1050},
        {SB_TOP, 0, true, 0},             {SB_BOTTOM, 0, true, 1},
        {SB_ENDSCROLL, 0, false, 0},      {SB_THUMBTRACK, 65535, true, 66535},
    };
    for (const Case& c : cases) {
        double v = -7;
        EXPECT_EQ(Win_ScrollStepValue(c.code, c.position, &v), c.passes) << c.code;
        if (c.passes) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.code;
        }
    }
    SendMessageA(docWnd_, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 50), 0);
    SendMessageA(docWnd_, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    SendMessageA(docWnd_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
    SendMessageA(docWnd_, WM_USER + 75, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    const auto& steps = Win_ScrollStepsRun();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].direction, 1);
    EXPECT_DOUBLE_EQ(steps[0].value, 1050);
    EXPECT_EQ(steps[1].direction, 0);
    EXPECT_DOUBLE_EQ(steps[1].value, 0.5);
    EXPECT_EQ(steps[2].direction, 1);
    EXPECT_DOUBLE_EQ(steps[2].value, -202);
    EXPECT_FALSE(gWinInput.scrollStepBusy);
}

TEST_F(FrameWindows, AClickOnTheDocumentsScrollBarScrolls) {
    RECT c;
    GetClientRect(docWnd_, &c);
    ASSERT_NE(gCurrentView, nullptr) << "the document window's view";
    const double bottomBefore = gCurrentView->viewMin.y, heightBefore =
        gCurrentView->viewMax.y - gCurrentView->viewMin.y;
    driver().Click(docWnd_, c.right + 8, c.bottom - 5).Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    ASSERT_EQ(Win_ScrollStepsRun().size(), 1u);
    EXPECT_EQ(Win_ScrollStepsRun()[0].direction, 1);
    EXPECT_DOUBLE_EQ(Win_ScrollStepsRun()[0].value, -202);
    // The view took the step: a line down moves its window down by 2 % of its height.
    EXPECT_NEAR(gCurrentView->viewMin.y, bottomBefore - 0.02 * heightBefore, 1e-9);
    EXPECT_NEAR(gCurrentView->viewMax.y - gCurrentView->viewMin.y, heightBefore, 1e-9);
}

TEST_F(FrameWindows, DroppedFilesOpenOrMergeKeepingTheDocumentsName) {
    const std::string named = SaveDocument("named.zd");
    const std::string a = SaveDocument("a.zd"), b = SaveDocument("b.zd"), c = SaveDocument("c.zd");
    ASSERT_TRUE(Win_OpenFromShell(named, false));
    const int16_t namedWindow = gAppContext->activeWindow;
    // Three files with Shift held on the frame: all merged into a new window's document, which
    // keeps its own (new) name; the named document stays in its window.
    HDROP drop = CreateDropHandle({a, b, c}, POINT{5, 5}, false);
    Win_OpenDroppedFiles(drop, kDropMergeKeepName);
    ASSERT_EQ(Win_ShellOpenedFiles().size(), 4u);
    EXPECT_EQ(Win_ShellOpenedFiles()[3], c);
    EXPECT_NE(gAppContext->activeWindow, namedWindow);
    EXPECT_EQ(FILE_GetDocumentPath(), "");
    WindowCommand(namedWindow, 1);
    EXPECT_EQ(FILE_GetDocumentPath(), named);
    // One file without Shift opens it.
    Win_OpenDroppedFiles(CreateDropHandle({a}, POINT{5, 5}, false), kDropOpenEach);
    EXPECT_EQ(FILE_GetDocumentPath(), a);
    // A long path is used whole, never cut.
    const std::string deep = dir.path().string() + "/" + std::string(120, 'd') + "/" +
                             std::string(120, 'e') + "/" + std::string(40, 'f');
    std::filesystem::create_directories(deep);
    const std::string longFile = deep + "/long.zd";
    std::filesystem::copy_file(a, longFile);
    ASSERT_GT(longFile.size(), 260u);
    Win_OpenDroppedFiles(CreateDropHandle({longFile}, POINT{5, 5}, false), kDropOpenEach);
    EXPECT_EQ(Win_ShellOpenedFiles().back(), longFile);
}

}  // namespace
}  // namespace zdtest
