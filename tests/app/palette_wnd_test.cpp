// The palettes' window procedure and the tooltip: no activation by clicks, double clicks of any
// two buttons, the caption's context menu, characters from the message line and the tooltip's
// text.
#include "shell_fixture.h"

#include "input/message_line.h"
#include "menus/palette_wnd.h"
#include "shell/program_flags.h"
#include "shell/tooltip_window.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

// Drives a palette window's procedure and the tooltip beside an open document. SetUp gives the
// document window the focus and then creates the palette. After that, the tests either queue input
// through the driver or send messages straight to a window procedure. Sent messages bypass the
// queue, so time and screen point are put into gWinInput.lastMessage by hand first. Results are
// read back from the shared gWinInput and from the palette's lists of reported double clicks and
// requested menus.
class PaletteWnd : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();  // native slot 0, as at start-up: window ids start at 1
        const int16_t id = OpenModelWindow(0);
        WindowRecord* doc = nullptr;
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs with null handles.
        ASSERT_TRUE(FindWindowById(id, &doc));
        docWnd_ = Win_GetAppWindow(doc->id);
        ShowWindow(docWnd_, SW_SHOW);
        SetFocus(docWnd_);
        palette_ = WindowTable_AddRecord(3);
        palette_->left = 300;
        palette_->top = 200;
        palette_->right = 400;
        palette_->bottom = 260;
        ASSERT_TRUE(Win_CreateAppWindow(palette_));
        palWnd_ = Win_GetAppWindow(palette_->id);
        Win_SelectAppWindow(palette_->id, 2);
        PumpAllPending();
    }
    // x and y are client coordinates: the message carries them as they are, while lastMessage.pt
    // gets the same point in screen coordinates. Time is in milliseconds and decides, with the
    // distance, whether two presses pair up.
    void Press(UINT msg, int x, int y, DWORD time) {
        POINT p{x, y};
        ClientToScreen(palWnd_, &p);
        gWinInput.lastMessage.time = time;
        gWinInput.lastMessage.pt = p;
        SendMessageA(palWnd_, msg, 0, MAKELPARAM(x, y));
    }
    HWND docWnd_ = nullptr, palWnd_ = nullptr;
    WindowRecord* palette_ = nullptr;
};

TEST_F(PaletteWnd, AClickNeverTakesTheActivationFromTheDocument) {
    ASSERT_TRUE(IsWindowVisible(palWnd_));
    const HWND active = GetActiveWindow();
    // Quit is queued behind the click, so the message loop handles the click before it returns.
    driver().Click(palWnd_, 20, 20).Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(GetFocus(), docWnd_);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The first pair is 4 px and 100 ms apart and counts despite the different buttons. The press at
// 5000 comes 3900 ms later and starts afresh; the one at 5100 is quick enough but 5 px away, so
// the count stays at 1.
TEST_F(PaletteWnd, TwoClicksOfDifferentButtonsCloseTogetherAreADoubleClick) {
    Press(WM_LBUTTONDOWN, 10, 10, 1000);
    Press(WM_RBUTTONDOWN, 14, 14, 1100);
    ASSERT_EQ(Palette_DoubleClicksReported().size(), 1u);
    EXPECT_EQ(Palette_DoubleClicksReported()[0].windowId, palette_->id);
    // A reported double click leaves no button held, unlike a single press.
    EXPECT_EQ(gWinInput.buttonState, kButtonNone);
    Press(WM_LBUTTONDOWN, 30, 10, 5000);
    Press(WM_LBUTTONDOWN, 35, 10, 5100);
    EXPECT_EQ(Palette_DoubleClicksReported().size(), 1u) << "5 px apart";
    EXPECT_EQ(gWinInput.buttonState, kButtonLeft);
}

// A press in another window between two presses of a palette at one point: no double click,
// however quickly they follow each other (a cell pressed again right after clicks in the view).
TEST_F(PaletteWnd, APressInAnotherWindowBetweenTwoPressesIsNoDoubleClick) {
    Press(WM_LBUTTONDOWN, 10, 10, 1000);
    SendMessageA(palWnd_, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    POINT inView{40, 40};
    ClientToScreen(docWnd_, &inView);
    // The view's press falls between palette presses only 400 ms apart at one point, so time and
    // distance alone would pair them.
    gWinInput.lastMessage.time = 1200;
    gWinInput.lastMessage.pt = inView;
    SendMessageA(docWnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
    SendMessageA(docWnd_, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
    // Clears any capture left by the view's clicks before the palette is pressed again.
    ReleaseCapture();
    Press(WM_LBUTTONDOWN, 10, 10, 1400);
    EXPECT_TRUE(Palette_DoubleClicksReported().empty());
    EXPECT_EQ(gWinInput.buttonState, kButtonLeft) << "a press the palette holds";
}

TEST_F(PaletteWnd, TheContextMenuComesFromTheCaptionNotTheClientArea) {
    // The same screen point serves both presses, so only the kind of message, client or caption,
    // can make the difference.
    gWinInput.lastMessage.pt = POINT{305, 195};
    SendMessageA(palWnd_, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(Palette_ContextMenusAsked().empty());
    // The caption's menu docks the palette to its right edge.
    driver().Menu(60 * 256 + 5);
    // The menu choice is queued beforehand because SendMessageA returns only when the window
    // procedure is done with the press.
    ASSERT_TRUE(session.Run(
        [&] { SendMessageA(palWnd_, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(305, 195)); }));
    ASSERT_EQ(Palette_ContextMenusAsked().size(), 1u);
    EXPECT_EQ(Palette_ContextMenusAsked()[0].x, 305);
    EXPECT_EQ(Palette_ContextMenusAsked()[0].windowId, palette_->id);
    EXPECT_EQ(palette_->dockRight, 1);
}

TEST_F(PaletteWnd, CharactersOfTheMessageLineAndArrowsOfAPaletteReachTheDocument) {
    WindowRecord* line = WindowTable_AddRecord(12);
    ASSERT_TRUE(Win_CreateAppWindow(line));
    SendMessageA(Win_GetAppWindow(line->id), WM_CHAR, 'x', 0);
    // The character is looked for only after the pending messages have been handled.
    PumpAllPending();
    EXPECT_EQ(gWinInput.keyCode, 'x');
    SendMessageA(palWnd_, WM_KEYDOWN, VK_DOWN, 0);
    PumpAllPending();
    EXPECT_EQ(gWinInput.keyCode, kKeyDown);
}

TEST_F(PaletteWnd, TheTooltipShowsOneCutLineAndStaysHiddenWithoutText) {
    ASSERT_EQ(Win_ToolTipCommand(kToolTipCreate), 1);
    // The handle is kept so that it can still be tested after the destroy command.
    HWND tip = Win_ToolTipWindow();
    ASSERT_NE(tip, nullptr);
    Win_ToolTipCommand(kToolTipShow, 100, 100, "");
    EXPECT_FALSE(IsWindowVisible(tip));
    Win_ToolTipCommand(kToolTipShow, 100, 100, nullptr);
    EXPECT_FALSE(IsWindowVisible(tip));
    const HWND active = GetActiveWindow();
    // 300 characters go in and 255 are kept.
    Win_ToolTipCommand(kToolTipShow, 100, 100, std::string(300, 'w').c_str());
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(Win_ToolTipText().size(), 255u);
    EXPECT_EQ(GetActiveWindow(), active) << "shown without activation";
    Win_ToolTipCommand(kToolTipShow, 100, 100, "Line");
    RECT r;
    GetWindowRect(tip, &r);
    // The tip stands right of and below the point it was given.
    EXPECT_GT(r.left, 100);
    EXPECT_GT(r.top, 100);
    EXPECT_EQ(Win_ToolTipCommand(kToolTipHide), 1);
    EXPECT_FALSE(IsWindowVisible(tip));
    // A number that is none of the commands used here comes back unchanged, whereas create, hide
    // and destroy answer 1.
    EXPECT_EQ(Win_ToolTipCommand(9), 9);
    EXPECT_EQ(Win_ToolTipCommand(kToolTipDestroy), 1);
    EXPECT_FALSE(IsWindow(tip));
}

}  // namespace
}  // namespace zdtest
