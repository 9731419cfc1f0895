// Contract tests of sizing a window by its frame: a press on a sizing frame's edge or corner
// drags those edges with the pointer while the opposite ones stay, the window hearing of each
// rectangle in WM_SIZING (and keeping what it makes of it) between WM_ENTERSIZEMOVE and
// WM_EXITSIZEMOVE, within its tracking sizes; Escape puts it back; a frame that does not size
// and a maximized window are left alone.
#include "platform_test_support.h"

namespace zdtest::platform {
namespace {

class FrameSizingTest : public PlatformTest {
protected:
    void SetUp() override { RegisterTestClass("Sized"); }
    // A point of the window's frame (window coordinates) on the screen; the steps are given in
    // screen points, since the window's client area moves with a dragged left or top edge.
    static POINT FromWindow(HWND hwnd, int wx, int wy) {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        return POINT{wr.left + wx, wr.top + wy};
    }
    bool Pump() {
        return session().Run([] {
            MSG m;
            while (GetMessageA(&m, nullptr, 0, 0) > 0) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
        });
    }
    static std::vector<LONG> Edges(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return {r.left, r.top, r.right, r.bottom};
    }
};

TEST_F(FrameSizingTest, DraggingAnEdgeOrCornerMovesThoseEdgesOnly) {
    // The window is 200 x 150 at (100, 80); its sizing frame is 4 pixels wide.
    struct Case {
        const char* name;
        int wx, wy;  // the press, in window coordinates
        int dx, dy;
        std::vector<LONG> expected;
        WPARAM edge;  // the edge WM_SIZING names
    };
    const Case cases[] = {
        {"bottom-right corner", 198, 148, 40, 30, {100, 80, 340, 260}, 8},
        {"right edge", 198, 70, 40, 30, {100, 80, 340, 230}, 2},
        {"bottom edge", 100, 148, 40, 30, {100, 80, 300, 260}, 6},
        {"left edge", 1, 70, -30, 25, {70, 80, 300, 230}, 1},
        {"top edge", 100, 1, -30, -20, {100, 60, 300, 230}, 3},
        {"top-left corner", 1, 1, 20, 10, {120, 90, 300, 230}, 4},
        {"top-right corner", 198, 1, 20, 10, {100, 90, 320, 230}, 5},
        {"bottom-left corner", 1, 148, -20, 10, {80, 80, 300, 240}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND win = MakeTop("Sized", 100, 80, 200, 150, WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE);
        ASSERT_NE(win, nullptr);
        MessageLog().clear();
        const POINT at = FromWindow(win, c.wx, c.wy);
        driver().Advance(2000).Drag(nullptr, at.x, at.y, at.x + c.dx, at.y + c.dy, 4).Quit();
        ASSERT_TRUE(Pump());
        EXPECT_EQ(Edges(win), c.expected);
        const auto sizing = Filtered({WM_SIZING}, win);
        ASSERT_FALSE(sizing.empty());
        EXPECT_EQ(sizing.front().wParam, c.edge);
        const auto log = MessageNumbers(Filtered({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}, win));
        EXPECT_EQ(log, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
        EXPECT_FALSE(Filtered({WM_SIZE}, win).empty()) << "the window hears of its new size";
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(win);
    }
}

TEST_F(FrameSizingTest, TheWindowSnapsTheRectangleAndTheTrackingSizesBoundIt) {
    HWND win = MakeTop("Sized", 100, 80, 200, 150, WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE);
    ASSERT_NE(win, nullptr);
    // Widths on a grid of 50 pixels; at least 120 x 100, at most 260 wide.
    SetHook([win](HWND h, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (h != win)
            return std::nullopt;
        if (msg == WM_GETMINMAXINFO) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = POINT{120, 100};
            info->ptMaxTrackSize = POINT{260, 1000};
            return 0;
        }
        if (msg == WM_SIZING) {
            auto* r = reinterpret_cast<RECT*>(lParam);
            r->right = r->left + (r->right - r->left + 25) / 50 * 50;
            return TRUE;
        }
        return std::nullopt;
    });
    struct Case {
        const char* name;
        int dx, dy;
        std::vector<LONG> expected;
    };
    const Case cases[] = {
        {"snapped to the grid", 33, 10, {100, 80, 350, 240}},
        {"no wider than the most", 400, 0, {100, 80, 350, 230}},
        {"no smaller than the least", -150, -120, {100, 80, 200, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowPos(win, nullptr, 100, 80, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
        const POINT at = FromWindow(win, 198, 148);
        driver().Advance(2000).Drag(nullptr, at.x, at.y, at.x + c.dx, at.y + c.dy, 3).Quit();
        ASSERT_TRUE(Pump());
        EXPECT_EQ(Edges(win), c.expected);
    }
    SetHook(nullptr);
}

TEST_F(FrameSizingTest, EscapePutsTheWindowBackAndTheKeyGoesNoFurther) {
    HWND win = MakeTop("Sized", 100, 80, 200, 150, WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE);
    ASSERT_NE(win, nullptr);
    SetFocus(win);
    ASSERT_EQ(GetFocus(), win) << "the keys go to the window unless the loop keeps them";
    const std::vector<LONG> before = Edges(win);
    std::vector<LONG> during;
    MessageLog().clear();
    const POINT at = FromWindow(win, 198, 148);
    driver()
        .Press(nullptr, at.x, at.y)
        .Move(nullptr, at.x + 20, at.y + 20)
        .Move(nullptr, at.x + 50, at.y + 40)
        .OnIdle([&] { during = Edges(win); })
        .Key(VK_ESCAPE)
        .Move(nullptr, at.x + 80, at.y + 80)
        .Release(nullptr, at.x + 80, at.y + 80)
        .Quit();
    ASSERT_TRUE(Pump());
    EXPECT_EQ(during, (std::vector<LONG>{100, 80, 350, 270})) << "the window follows the pointer";
    EXPECT_EQ(Edges(win), before);
    EXPECT_TRUE(Filtered({WM_KEYDOWN, WM_KEYUP}, win).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FrameSizingTest, FramesThatDoNotSizeAndMaximizedWindowsKeepTheirSize) {
    HWND fixed = MakeTop("Sized", 100, 80, 200, 150, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    HWND maximized = MakeTop("Sized", 100, 80, 200, 150,
                             WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_VISIBLE);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(maximized, nullptr);
    ShowWindow(maximized, SW_MAXIMIZE);
    for (HWND win : {fixed, maximized}) {
        const std::vector<LONG> before = Edges(win);
        RECT wr;
        GetWindowRect(win, &wr);
        const POINT at = FromWindow(win, wr.right - wr.left - 2, wr.bottom - wr.top - 2);
        driver().Advance(2000).Drag(nullptr, at.x, at.y, at.x - 30, at.y - 30, 3).Quit();
        ASSERT_TRUE(Pump());
        EXPECT_EQ(Edges(win), before);
    }
}

}  // namespace
}  // namespace zdtest::platform
