// The drop-down list's pop-up: the rows it shows for the room on the screen, its scrolling by
// wheel, scroll bar and keys, the keyboard's row drawn highlighted, and Escape closing only the
// list in a dialog.
#include "platform_test_support.h"

#include "platform/w32/controls.h"

#include <string>

namespace zdtest::platform {
namespace {

constexpr int kComboId = 5;

class ComboListTest : public PlatformTest {
protected:
    void SetUp() override {
        RegisterTestClass("Owner", 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_, 0);
    }
    // A drop-down list of `count` items "item 0" ... in a window at `y` on the screen.
    HWND MakeCombo(int count, int y) {
        owner_ = MakeTop("Owner", 100, y, 300, 60, WS_POPUP | WS_VISIBLE);
        HWND h = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                                 10, 10, 150, 200, owner_,
                                 reinterpret_cast<HMENU>(uintptr_t{kComboId}), nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            const std::string t = "item " + std::to_string(i);
            SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
        }
        return h;
    }
    // The open pop-up list, or null.
    static HWND Dropped() { return FindWindowA("ComboLBox", nullptr); }
    static int RowHeight(HWND combo) {
        HDC dc = GetDC(combo);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        ReleaseDC(combo, dc);
        return tm.tmHeight;
    }
    // Opens the list with a click on the box and runs `then` while it is open; the steps it
    // adds come next, and then the end of the loop.
    void OpenThen(HWND combo, std::function<void(HWND list)> then) {
        driver().Click(combo, 10, 5);
        driver().OnIdle([this, then] {
            if (HWND list = Dropped())
                then(list);
            else
                ADD_FAILURE() << "the list did not open";
            driver().Quit();
        });
    }
    void Run() { ASSERT_TRUE(session().RunMessageLoop()); }

    RECT work_{0, 0, 0, 0};
    HWND owner_ = nullptr;
};

// The list below the box (or above it, where more rows fit) shows every row that fits in the
// work area; a longer list gets a scroll bar and shows the current item.
TEST_F(ComboListTest, TheListShowsTheRowsThatFitOnTheScreen) {
    struct Case {
        const char* name;
        int items, windowY, current;
        bool above;
    };
    const int bottom = static_cast<int>(work_.bottom);
    const Case cases[] = {
        {"twelve items below the box, all of them shown", 12, 40, 0, false},
        {"a long list below the box, scrolled to its current item", 400, 40, 250, false},
        {"a long list near the bottom opens above", 400, bottom - 80, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND combo = MakeCombo(c.items, c.windowY);
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(c.current), 0);
        const int h = RowHeight(combo);
        RECT box;
        GetWindowRect(combo, &box);
        OpenThen(combo, [&, combo](HWND list) {
            RECT lr, client;
            GetWindowRect(list, &lr);
            GetClientRect(list, &client);
            const int room = c.above ? box.top - work_.top : work_.bottom - box.bottom;
            const int rows = std::min(c.items, (room - 2) / h);
            EXPECT_EQ(client.bottom, rows * h);
            if (c.above)
                EXPECT_EQ(lr.bottom, box.top);
            else
                EXPECT_EQ(lr.top, box.bottom);
            EXPECT_GE(lr.top, work_.top);
            EXPECT_LE(lr.bottom, work_.bottom);
            EXPECT_EQ((GetWindowLongPtrA(list, GWL_STYLE) & WS_VSCROLL) != 0, rows < c.items);
            // The current item's row is drawn highlighted.
            const zdtest::ui::Box lit =
                zdtest::ui::BoundingBox(zdtest::ui::SnapshotClient(list),
                                        plat::Argb(GetRValue(GetSysColor(COLOR_HIGHLIGHT)),
                                                   GetGValue(GetSysColor(COLOR_HIGHLIGHT)),
                                                   GetBValue(GetSysColor(COLOR_HIGHLIGHT))));
            ASSERT_FALSE(lit.empty);
            const int top = c.current >= rows ? std::min(c.current, c.items - rows) : 0;
            EXPECT_EQ(lit.top, (c.current - top) * h);
            driver().Key(VK_ESCAPE);
        });
        Run();
        EXPECT_EQ(Dropped(), nullptr);
        DestroyWindow(owner_);
    }
}

uint32_t Highlight() {
    const COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
    return plat::Argb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Each way of scrolling, then a click on the first row: the row chosen is the one scrolled to.
TEST_F(ComboListTest, WheelBarAndKeysScrollAndTheRowShownIsTheRowChosen) {
    constexpr int kItems = 200;
    struct Case {
        const char* name;
        std::function<void(zdtest::ui::Driver&, HWND list, int rows)> scroll;
        // The first row shown after the scroll, from the rows the list shows.
        std::function<int(int rows)> firstRow;
    };
    const Case cases[] = {
        {"one notch of the wheel down: three rows",
         [](auto& d, HWND list, int) { d.Wheel(list, 20, 20, -WHEEL_DELTA); },
         [](int) { return 3; }},
        {"two notches down and one up",
         [](auto& d, HWND list, int) {
             d.Wheel(list, 20, 20, -WHEEL_DELTA).Wheel(list, 20, 20, -WHEEL_DELTA).Wheel(list, 20, 20, WHEEL_DELTA);
         },
         [](int) { return 3; }},
        {"the wheel up at the top stays at the top",
         [](auto& d, HWND list, int) { d.Wheel(list, 20, 20, WHEEL_DELTA); }, [](int) { return 0; }},
        {"the scroll bar's lower arrow: one row",
         [](auto& d, HWND list, int) {
             RECT client;
             GetClientRect(list, &client);
             d.Click(list, client.right + 8, client.bottom - 4);
         },
         [](int) { return 1; }},
        {"the scroll bar below its thumb: a page",
         [](auto& d, HWND list, int) {
             RECT client;
             GetClientRect(list, &client);
             d.Click(list, client.right + 8, client.bottom - 30);
         },
         [](int rows) { return rows - 1; }},
        // With nothing chosen yet the first Down lights the first row.
        {"Down past the last row shown scrolls by one",
         [](auto& d, HWND, int rows) {
             for (int i = 0; i <= rows; ++i)
                 d.Key(VK_DOWN);
         },
         [](int) { return 1; }},
        {"End shows the last page", [](auto& d, HWND, int) { d.Key(VK_END); },
         [](int rows) { return kItems - rows; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // More rows than the screen holds below the box, and no room above it.
        HWND combo = MakeCombo(kItems, 0);
        const int h = RowHeight(combo);
        int rows = 0;
        OpenThen(combo, [&](HWND list) {
            RECT client;
            GetClientRect(list, &client);
            rows = client.bottom / h;
            ASSERT_LT(rows, kItems);
            c.scroll(driver(), list, rows);
            driver().Click(list, 20, h / 2);
        });
        Run();
        EXPECT_EQ(Dropped(), nullptr);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.firstRow(rows));
        DestroyWindow(owner_);
    }
}

// The keyboard's row is drawn highlighted as it moves, and Return chooses it.
TEST_F(ComboListTest, TheKeyboardsRowIsHighlightedAndReturnChoosesIt) {
    HWND combo = MakeCombo(30, 40);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    const int h = RowHeight(combo);
    OpenThen(combo, [&](HWND list) {
        driver().Key(VK_DOWN).Key(VK_DOWN).OnIdle([list, h] {
            const zdtest::ui::Box lit = zdtest::ui::BoundingBox(zdtest::ui::SnapshotClient(list), Highlight());
            ASSERT_FALSE(lit.empty);
            EXPECT_EQ(lit.top, 2 * h);
        });
        // A typed letter moves on to the next item that begins with it.
        driver().Type("i").OnIdle([list, h] {
            const zdtest::ui::Box lit = zdtest::ui::BoundingBox(zdtest::ui::SnapshotClient(list), Highlight());
            ASSERT_FALSE(lit.empty);
            EXPECT_EQ(lit.top, 3 * h);
        });
        driver().Key(VK_RETURN);
    });
    Run();
    EXPECT_EQ(Dropped(), nullptr);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 3);
}

// In a dialog, Escape with the list open closes the list and leaves the dialog (and the choice)
// as they were; the next Escape is the dialog's Cancel.
TEST_F(ComboListTest, EscapeInAnOpenListClosesOnlyTheList) {
    int cancels = 0;
    HWND combo = MakeCombo(5, 40);
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    SetHook([&](HWND w, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (w == owner_ && msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
            ++cancels;
        return std::nullopt;
    });
    OpenThen(combo, [&](HWND) {
        driver().Key(VK_DOWN).Key(VK_ESCAPE).OnIdle([&] {
            EXPECT_EQ(Dropped(), nullptr);
            EXPECT_EQ(cancels, 0);
            EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(GetFocus(), combo);
        });
        driver().Key(VK_ESCAPE).OnIdle([&] { EXPECT_EQ(cancels, 1); });
    });
    // The dialog's keyboard rules, as a modeless dialog's loop runs them.
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0)
        if (!IsDialogMessageA(owner_, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    SetHook(nullptr);
    EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace zdtest::platform
