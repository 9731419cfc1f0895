// Palette tips: the hover state machine and its timer, the tip texts with their keys, the
// placing of the tooltip, and the hover over a Tools cell.
#include "app/shell_fixture.h"

#include <string>

#include "app/tool_palettes.h"
#include "base/qen_timer.h"
#include "common/test_support.h"
#include "display/render_options.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/plat/work_area.h"
#include "platform/w32/gdi.h"
#include "prefs/prefs_store.h"
#include "shell/hover_tips.h"
#include "shell/rect16.h"
#include "shell/tooltip_window.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

// Checks palette tips in three steps: the text built from a name and a key, the arithmetic that
// sets a rectangle beside an anchor, and the hover that joins them to a real tooltip window. Hover
// tests feed pointer positions to the tracker, move a test clock on, then read back both the
// tracker's state and the window. The tracker, its timer and the tooltip are shared by free
// functions, so the fixture sets them up and takes them down around each test.
TEST(PaletteTips, TipTextsWithTheirKeys) {
    struct Case {
        int key;
        const char* expected;
    };
    // Keys 33 to 127 appear as their character, and -16 to -2 as function keys numbered key + 17,
    // so -16 gives F1 and -2 gives F15. The other cases sit just outside those ranges, where the
    // name stays bare.
    for (const Case& c : {Case{'L', "Line[L]"}, Case{33, "Line[!]"}, Case{127, "Line[\x7f]"},
                          Case{-16, "Line[F1]"}, Case{-8, "Line[F9]"}, Case{-7, "Line[F10]"},
                          Case{-2, "Line[F15]"}, Case{-1, "Line"}, Case{0, "Line"},
                          Case{32, "Line"}, Case{-17, "Line"}, Case{128, "Line"}})
        EXPECT_EQ(PopUp_BuildTipText("Line", c.key), c.expected) << c.key;
}

TEST(PaletteTips, PlacingRectanglesBesideAnAnchor) {
    const Rect16 area{0, 0, 999, 799};
    // Edges are inclusive: 0 to 99 is 100 pixels, so a placed rectangle ends at its left plus 99.
    const Rect16 r{0, 0, 99, 19};  // 100 x 20
    struct Case {
        const char* what;
        Rect16 anchor;
        int16_t right, below;
        Rect16 expected;
    };
    // A side that doesn't fit gives way to the opposite one, each axis on its own. In the second
    // case 956 + 99 = 1055 passes 999, so the rectangle ends at 950 - 1 = 949 and starts at 850.
    // In the fifth, 50 - 100 falls below 0, so it starts at the anchor's right, 56.
    const Case cases[] = {
        {"right and below", {10, 10, 16, 26}, 1, 1, {16, 26, 115, 45}},
        {"flipped left at the right edge", {950, 10, 956, 26}, 1, 1, {850, 26, 949, 45}},
        {"flipped up at the bottom", {10, 790, 16, 806}, 1, 1, {16, 770, 115, 789}},
        {"left and above", {500, 500, 506, 516}, 0, 0, {400, 480, 499, 499}},
        {"left flipped right at 0", {50, 500, 56, 516}, 0, 0, {56, 480, 155, 499}},
        {"above flipped down at 0", {500, 5, 506, 21}, 0, 0, {400, 21, 499, 40}},
    };
    for (const Case& c : cases) {
        Rect16 out{};
        PopUp_PlaceRect(&out, r, c.anchor, area, c.right, c.below);
        EXPECT_TRUE(out.Equals(c.expected)) << c.what << ": " << out.left << "," << out.top << ","
                                            << out.right << "," << out.bottom;
    }
}

class PaletteHover : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        Win_ToolTipCommand(kToolTipCreate);
        PopUp_CreateHoverTimer();
    }
    // Undoes SetUp in reverse, the timer going before the tooltip window and the base fixture
    // last.
    void TearDown() override {
        PopUp_FreeHoverTimer();
        Win_ToolTipCommand(kToolTipDestroy);
        ShellTest::TearDown();
    }
    // Moves the clock on by ticks and lets due timers fire.
    void Wait(int ticks) {
        // A tick is 1/60 second. The division rounds down, so the extra millisecond keeps a wait
        // from ending short: 49 ticks give 816 + 1 = 817 ms.
        session.clock().Advance(static_cast<uint64_t>(ticks) * 1000 / 60 + 1);
        TimerMgr().FireDueTimers();
    }
    static bool TipVisible() {
        HWND tip = Win_ToolTipWindow();
        return tip && IsWindowVisible(tip);
    }
};

TEST_F(PaletteHover, ATipShowsAfterAMoveInsideTheItemAndTheDelay) {
    PopUp_TrackHoverTip(intptr_t{5}, 1, 100, 100, "Tip");
    Wait(100);
    EXPECT_FALSE(PopUp_HoverTipShown()) << "entering and holding still shows nothing";
    PopUp_TrackHoverTip(intptr_t{5}, 1, 101, 100, "Tip");
    ASSERT_TRUE(PopUp_HoverTimer()->IsActive()) << "the countdown runs";
    // 47 ticks come to 784 ms, short of the 800 ms that 48 ticks take; the next wait adds 34 and
    // passes it.
    Wait(47);
    EXPECT_FALSE(PopUp_HoverTipShown());
    Wait(2);
    EXPECT_TRUE(PopUp_HoverTipShown()) << "48 ticks after the move";
    EXPECT_TRUE(TipVisible());
    EXPECT_EQ(Win_ToolTipText(), "Tip");
    RECT r{};
    GetWindowRect(Win_ToolTipWindow(), &r);
    EXPECT_EQ(r.left, 101 + 6) << "right of the pointer's box at the last position";
    EXPECT_EQ(r.top, 100 + 16);

    PopUp_TrackHoverTip(intptr_t{5}, 1, 104, 102, "Tip");
    EXPECT_TRUE(PopUp_HoverTipShown()) << "moving within keeps it";
    EXPECT_TRUE(TipVisible());
    // Same window, another item: the old tip goes without a delay and the new item is tracked from
    // this call on.
    PopUp_TrackHoverTip(intptr_t{5}, 2, 130, 102, "Other");
    EXPECT_FALSE(PopUp_HoverTipShown()) << "the neighbour hides it at once";
    EXPECT_FALSE(TipVisible());
    EXPECT_EQ(PopUp_HoverItem(), 2);
}

TEST_F(PaletteHover, EmptyTextsTheSettingAndLongTexts) {
    PopUp_TrackHoverTip(intptr_t{5}, 1, 100, 100, "Tip");
    PopUp_TrackHoverTip(intptr_t{5}, 1, 101, 100, "Tip");
    Wait(49);
    ASSERT_TRUE(PopUp_HoverTipShown());
    PopUp_TrackHoverTip(intptr_t{5}, 1, 102, 100, "");
    EXPECT_FALSE(PopUp_HoverTipShown()) << "an empty text stops the hover";
    EXPECT_FALSE(TipVisible());
    EXPECT_EQ(PopUp_HoverWindow(), -1);

    const std::string longText(300, 'x');
    PopUp_TrackHoverTip(intptr_t{6}, 1, 100, 100, longText.c_str());
    PopUp_TrackHoverTip(intptr_t{6}, 1, 101, 100, longText.c_str());
    // The text is cut to 255 characters when tracked, before any tip is shown.
    EXPECT_EQ(PopUp_HoverTipText().size(), 255u);
    Wait(49);
    EXPECT_EQ(Win_ToolTipText(), std::string(255, 'x'));

    if (!gPrefsStore)
        PREFS_CreateStore();
    ASSERT_NE(gPrefsStore, nullptr);
    gPrefsStore->GeneralGroup()->SetToolTips(false);
    PopUp_TrackHoverTip(intptr_t{7}, 1, 100, 100, "Tip");
    PopUp_TrackHoverTip(intptr_t{7}, 1, 101, 100, "Tip");
    Wait(49);
    EXPECT_FALSE(PopUp_HoverTipShown()) << "\"ToolTips\" off";
    // The store is global, so the setting is put back; the check after it must fail to track for
    // want of a timer alone.
    gPrefsStore->GeneralGroup()->SetToolTips(true);

    PopUp_FreeHoverTimer();
    PopUp_TrackHoverTip(intptr_t{7}, 1, 100, 100, "Tip");
    EXPECT_EQ(PopUp_HoverWindow(), -1) << "nothing without the timer";
}

TEST_F(PaletteHover, TheTipAtAPointNearTheWorkAreasRightEdge) {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&left, &top, &right, &bottom, &flag, 1, 0);
    Rect16 out{};
    // Ten pixels from the edge leave no room on the right, so the tip flips and ends just left of
    // the pointer, while vertically it still hangs 16 below.
    const int16_t x = static_cast<int16_t>(right - 10), y = 100;
    PopUp_PlaceTipAtPoint(&out, Rect16{0, 0, 100, 20}, x, y);
    EXPECT_EQ(out.right, x - 1);
    EXPECT_EQ(out.top, y + 16);
}

TEST_F(PaletteHover, AToolsCellShowsTheTipOfTheToolCurrentInItsPopOut) {
    SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
    delete gRenderOptions;
    gRenderOptions = new RenderOptions();
    WindowRecord* first = WindowTable_AddRecord(WINDOW_KIND_TIP);
    ASSERT_TRUE(first && Win_CreateAppWindow(first));
    // Tracking does nothing without a timer, so one must exist again by the time the cells are
    // hovered.
    PopUp_FreeHoverTimer();
    Palettes_CreateToolPalettes();
    PopUpClass* tools = PopUp_MainToolPalette();
    ASSERT_NE(tools, nullptr);
    tools->Tips[3] = "Circles";
    tools->Tips[4] = "Ellipses";
    PopUpClass* circles = nullptr;
    ASSERT_TRUE(PopUp_FindByMenuId(3, &circles));
    circles->Tips[2] = "Circle through three points";
    // Makes the three-point circle the pop-out's current tool; its tip should then win over the
    // cell's own "Circles".
    circles->SetCurrentItem(2);
    POINT o{0, 0};
    ClientToScreen(Win_GetAppWindow(tools->WindowId), &o);
    // Turns a cell into a screen point: rows are 24 high after a 1-pixel top, so cell 3 is aimed
    // at 1 + 72 + 12 = 85 below the client origin. dx makes the second call a move inside the same
    // cell.
    auto hover = [&](int cell, int dx) {
        tools->TrackHover(o.x + 15 + dx, o.y + 1 + cell * 24 + 12);
    };
    hover(3, 0);
    hover(3, 1);
    EXPECT_EQ(PopUp_HoverTipText(), "Circle through three points");
    hover(4, 0);
    hover(4, 1);
    EXPECT_EQ(PopUp_HoverTipText(), "Ellipses") << "its own tip while the pop-out's tool has none";
    delete gRenderOptions;
    gRenderOptions = nullptr;
    SetBitmapFolder(std::string());
}

}  // namespace
}  // namespace zdtest
