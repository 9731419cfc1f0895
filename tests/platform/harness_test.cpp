// Tests of the headless harness with code that runs its own nested loops, as the program's
// tools and drags do: the script is taken step by step while the code waits.
#include "platform_test_support.h"

namespace zdtest::platform {
namespace {

// A drag loop in the manner of the rubber-band rectangle: capture, XOR rectangle following the
// mouse in a nested message loop until the button is released, then erased.
void TrackRubberBand(HWND hwnd, int x0, int y0, RECT* last) {
    plat::LoopScope loop("rubber band");
    SetCapture(hwnd);
    HDC dc = GetDC(hwnd);
    SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    RECT r{x0, y0, x0, y0};
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_MOUSEMOVE && m.hwnd == hwnd) {
            Rectangle(dc, r.left, r.top, r.right, r.bottom);
            const int x = GET_X_LPARAM(m.lParam), y = GET_Y_LPARAM(m.lParam);
            r = RECT{std::min(x0, x), std::min(y0, y), std::max(x0, x), std::max(y0, y)};
            Rectangle(dc, r.left, r.top, r.right, r.bottom);
            continue;
        }
        if (m.message == WM_LBUTTONUP)
            break;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    *last = r;
    ReleaseDC(hwnd, dc);
    ReleaseCapture();
}

class HarnessTest : public PlatformTest {};

TEST_F(HarnessTest, ANestedDragLoopTakesTheScriptStepByStep) {
    RegisterTestClass("Canvas", 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HWND canvas = MakeTop("Canvas", 0, 0, 120, 100);
    RECT last{};
    int seenDuringDrag = 0;
    SetHook([&](HWND h, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (h == canvas && msg == WM_LBUTTONDOWN) {
            TrackRubberBand(h, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &last);
            return 0;
        }
        return std::nullopt;
    });
    // Paint once so the picture is settled before the drag.
    UpdateWindow(canvas);
    const plat::Image before = zdtest::ui::SnapshotClient(canvas);
    driver().Press(canvas, 10, 10).Move(canvas, 40, 30).Move(canvas, 70, 60);
    driver().OnIdle([&] {
        // Inside the drag loop: the band is on screen and the loop is open.
        const plat::Image now = zdtest::ui::SnapshotClient(canvas);
        seenDuringDrag = zdtest::ui::CountDifferences(before, now);
        const std::vector<std::string> loops = plat::OpenLoops();
        EXPECT_NE(std::find(loops.begin(), loops.end(), "rubber band"), loops.end());
        const zdtest::ui::Box band = zdtest::ui::BoundingBox(now, plat::Argb(0, 0, 0));
        EXPECT_EQ(band.left, 10);
        EXPECT_EQ(band.top, 10);
        EXPECT_EQ(band.right, 70);
        EXPECT_EQ(band.bottom, 60);
    });
    driver().Release(canvas, 70, 60).Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    EXPECT_GT(seenDuringDrag, 100);
    EXPECT_EQ(last.right, 70);
    EXPECT_EQ(last.bottom, 60);
    EXPECT_EQ(zdtest::ui::CompareImages(zdtest::ui::SnapshotClient(canvas), before), "");
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HarnessTest, TimeOnlyMovesWhenTheScriptSaysSo) {
    const DWORD t0 = GetTickCount();
    driver().Advance(250).OnIdle([&] { EXPECT_EQ(GetTickCount(), t0 + 250); }).Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    EXPECT_EQ(GetTickCount(), t0 + 250);
    EXPECT_EQ(plat::Ticks(), static_cast<uint32_t>((uint64_t{t0} + 250) * 60 / 1000));
    // Sleeping on the fake clock moves it.
    plat::SleepMs(100);
    EXPECT_EQ(GetTickCount(), t0 + 350);
}

TEST_F(HarnessTest, EachSessionStartsFromNothing) {
    RegisterTestClass("Once");
    HWND w = MakeTop("Once", 0, 0, 10, 10);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(driver().Pending(), 0u);
    EXPECT_EQ(GetActiveWindow(), w);
}

TEST_F(HarnessTest, EachSessionStartsFromNothingAgain) {
    // The class of the previous test is gone and no window is left.
    WNDCLASSA wc;
    EXPECT_FALSE(GetClassInfoA(nullptr, "Once", &wc));
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
}

}  // namespace
}  // namespace zdtest::platform
