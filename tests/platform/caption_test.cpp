// Contract tests of the standard caption's mouse handling: the close box (drawn pressed while
// held, closing only on a release over it; a dialog's close becomes Cancel), dragging by the
// caption (the window follows the pointer's movement) and a double click that changes nothing.
#include "platform_test_support.h"

#include "platform/w32/controls.h"

namespace zdtest::platform {
namespace {

std::vector<int>& Commands() {
    static std::vector<int> commands;
    return commands;
}

LONG_PTR CaptionDlgProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        Commands().push_back(LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

class CaptionTest : public PlatformTest {
protected:
    void SetUp() override {
        Commands().clear();
        RegisterTestClass("Captioned");
        dlg_ = CreateDialogWindow(nullptr, "Captioned dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  40, 30, 300, 200, CaptionDlgProc);
        ASSERT_NE(dlg_, nullptr);
        CreateWindowExA(0, WC_BUTTON, "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 150,
                        80, 20, dlg_, reinterpret_cast<HMENU>(static_cast<uintptr_t>(IDCANCEL)),
                        nullptr, nullptr);
        ShowWindow(dlg_, SW_SHOW);
        InitDialog(dlg_, 0);
        MessageLog().clear();
    }
    // A point of the window's frame (window coordinates) in the client coordinates the driver
    // takes.
    static POINT FromWindow(HWND hwnd, int wx, int wy) {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        POINT p{wr.left + wx, wr.top + wy};
        ScreenToClient(hwnd, &p);
        return p;
    }
    // The centre of the close box and a point of the caption left of it (the caption band is
    // 19 pixels inside a 3-pixel dialog frame; the close box is its last square).
    static POINT CloseBox(HWND hwnd) {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        return FromWindow(hwnd, wr.right - wr.left - 3 - 10, 3 + 9);
    }
    static POINT Caption(HWND hwnd) { return FromWindow(hwnd, 60, 3 + 9); }
    bool Pump() {
        return session().Run([this] {
            MSG m;
            while (GetMessageA(&m, nullptr, 0, 0) > 0)
                if (!IsWindow(dlg_) || !IsDialogMessageA(dlg_, &m)) {
                    TranslateMessage(&m);
                    DispatchMessageA(&m);
                }
        });
    }
    // The colour of the close box's top left corner (the light edge of a raised button, the
    // shadow of a pressed one).
    COLORREF CloseBoxCorner() {
        RECT wr;
        GetWindowRect(dlg_, &wr);
        HDC dc = GetWindowDC(dlg_);
        const COLORREF c = GetPixel(dc, wr.right - wr.left - 3 - 19 + 2, 3 + 2);
        ReleaseDC(dlg_, dc);
        return c;
    }
    HWND dlg_ = nullptr;
};

TEST_F(CaptionTest, TheCloseBoxCancelsOnlyWhenReleasedOverIt) {
    struct Case {
        const char* name;
        std::vector<POINT> moves;  // relative to the close box's centre, while held
        POINT release;             // likewise
        bool cancels;
    };
    const Case cases[] = {
        {"press and release on the box", {}, {0, 0}, true},
        {"slid off the box before the release", {{-40, 0}}, {-40, 0}, false},
        {"released below the caption", {{0, 60}}, {0, 60}, false},
        {"slid off and back", {{-40, 0}, {2, 1}}, {2, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Commands().clear();
        const POINT box = CloseBox(dlg_);
        COLORREF held = 0, after = 0;
        const COLORREF before = CloseBoxCorner();
        // Apart in time, so that no press makes a double click with the one before.
        driver().Advance(2000).Press(dlg_, box.x, box.y).OnIdle([&] { held = CloseBoxCorner(); });
        for (const POINT& m : c.moves)
            driver().Move(dlg_, box.x + m.x, box.y + m.y);
        driver().Release(dlg_, box.x + c.release.x, box.y + c.release.y);
        driver().OnIdle([&] { after = CloseBoxCorner(); }).Quit();
        ASSERT_TRUE(Pump());
        EXPECT_EQ(before, GetSysColor(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(held, GetSysColor(COLOR_BTNSHADOW)) << "the box is drawn pressed while held";
        EXPECT_EQ(after, before) << "and raised again after the release";
        EXPECT_EQ(Commands(), c.cancels ? std::vector<int>{IDCANCEL} : std::vector<int>{});
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_TRUE(IsWindow(dlg_)) << "the dialog procedure decides what Cancel does";
    }
}

TEST_F(CaptionTest, TheCloseBoxOfAPlainWindowDestroysIt) {
    HWND win = MakeTop("Captioned", 200, 150, 240, 160,
                       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    ASSERT_NE(win, nullptr);
    MessageLog().clear();
    const POINT box = CloseBox(win);
    driver().Click(win, box.x, box.y).Quit();
    ASSERT_TRUE(Pump());
    EXPECT_FALSE(IsWindow(win));
    const auto sys = Filtered({WM_SYSCOMMAND}, win);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].wParam & 0xFFF0, SC_CLOSE);
    EXPECT_EQ(Filtered({WM_CLOSE}, win).size(), 1u);
}

TEST_F(CaptionTest, DraggingTheCaptionMovesTheWindowByThePointersMovement) {
    HWND parent = MakeTop("Captioned", 400, 300, 400, 300, WS_POPUP | WS_VISIBLE);
    HWND child = MakeChild("Captioned", parent, 30, 20, 200, 120,
                           0, WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    ASSERT_NE(child, nullptr);
    struct Case {
        const char* name;
        HWND hwnd;
        int dx, dy;
    };
    const Case cases[] = {
        {"dialog, right and down", dlg_, 70, 45},
        {"dialog, left and up", dlg_, -25, -12},
        {"child window, in its parent's coordinates", child, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT before;
        GetWindowRect(c.hwnd, &before);
        const POINT at = Caption(c.hwnd);
        driver().Drag(c.hwnd, at.x, at.y, at.x + c.dx, at.y + c.dy, 5).Quit();
        ASSERT_TRUE(Pump());
        RECT after;
        GetWindowRect(c.hwnd, &after);
        EXPECT_EQ(after.left - before.left, c.dx);
        EXPECT_EQ(after.top - before.top, c.dy);
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    EXPECT_TRUE(Commands().empty());
}

TEST_F(CaptionTest, TheWindowHearsOfTheMoveAndMaySnapItsPlace) {
    HWND win = MakeTop("Captioned", 100, 100, 240, 160, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    ASSERT_NE(win, nullptr);
    // The window keeps its left and top edges on a grid of 20 pixels.
    SetHook([win](HWND h, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (h != win || msg != WM_MOVING)
            return std::nullopt;
        auto* r = reinterpret_cast<RECT*>(lParam);
        const int width = r->right - r->left, height = r->bottom - r->top;
        r->left = (r->left + 10) / 20 * 20;
        r->top = (r->top + 10) / 20 * 20;
        r->right = r->left + width;
        r->bottom = r->top + height;
        return TRUE;
    });
    MessageLog().clear();
    const POINT at = Caption(win);
    driver().Drag(win, at.x, at.y, at.x + 33, at.y + 47, 3).Quit();
    ASSERT_TRUE(Pump());
    SetHook(nullptr);
    RECT after;
    GetWindowRect(win, &after);
    EXPECT_EQ(after.left, 140);
    EXPECT_EQ(after.top, 140);
    EXPECT_EQ(after.right - after.left, 240);
    const auto log = MessageNumbers(Filtered({WM_ENTERSIZEMOVE, WM_MOVING, WM_EXITSIZEMOVE}, win));
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), WM_ENTERSIZEMOVE);
    EXPECT_EQ(log[1], WM_MOVING);
    EXPECT_EQ(log.back(), WM_EXITSIZEMOVE);
}

TEST_F(CaptionTest, AClickOrDoubleClickOnTheCaptionLeavesTheWindowAlone) {
    RECT before;
    GetWindowRect(dlg_, &before);
    const POINT at = Caption(dlg_);
    driver().Click(dlg_, at.x, at.y).Advance(2000).DoubleClick(dlg_, at.x, at.y).Quit();
    ASSERT_TRUE(Pump());
    RECT after;
    GetWindowRect(dlg_, &after);
    EXPECT_EQ(std::vector<LONG>({after.left, after.top, after.right, after.bottom}),
              std::vector<LONG>({before.left, before.top, before.right, before.bottom}));
    EXPECT_FALSE(IsZoomed(dlg_));
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(IsWindow(dlg_));
}

TEST_F(CaptionTest, AMaximizedWindowIsNotDraggedByItsCaption) {
    HWND win = MakeTop("Captioned", 100, 100, 240, 160,
                       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_VISIBLE);
    ShowWindow(win, SW_MAXIMIZE);
    RECT before;
    GetWindowRect(win, &before);
    const POINT at = Caption(win);
    driver().Drag(win, at.x, at.y, at.x + 50, at.y + 50, 3).Quit();
    ASSERT_TRUE(Pump());
    RECT after;
    GetWindowRect(win, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_TRUE(IsZoomed(win));
}

}  // namespace
}  // namespace zdtest::platform
