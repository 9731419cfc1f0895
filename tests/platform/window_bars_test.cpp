// Contract tests of the standard scroll bars of windows: range and position, enabling, the
// codes the mouse sends (always ending with SB_ENDSCROLL) and their picture.
#include "platform_test_support.h"

#include "common/ui/session.h"
#include "platform/w32/controls.h"

namespace zdtest::platform {
namespace {

// The window is a popup with both bars and no border, so its client area is the window less the
// bars, and a bar starts right where the client area ends.
class WindowBarsTest : public PlatformTest {
protected:
    void SetUp() override {
        RegisterTestClass("Barred", 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        win_ = MakeTop("Barred", 10, 10, 200, 150, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
        ASSERT_NE(win_, nullptr);
        RECT c;
        GetClientRect(win_, &c);
        cw_ = c.right;
        ch_ = c.bottom;
        // Creation has logged messages of its own; they are dropped so that a test sees only what
        // it causes.
        MessageLog().clear();
    }
    // The scroll codes the window received, (message, code, position).
    std::vector<std::tuple<UINT, int, int>> Codes() {
        // The low word of wParam is the scroll code and the high word the position, in the order
        // received.
        std::vector<std::tuple<UINT, int, int>> out;
        for (const Logged& m : Filtered({WM_VSCROLL, WM_HSCROLL}, win_))
            out.emplace_back(m.msg, LOWORD(m.wParam), HIWORD(m.wParam));
        return out;
    }
    HWND win_ = nullptr;
    // Client size, 183 x 133 here. Points with x from cw_ on lie on the vertical bar, those with y
    // from ch_ on lie on the horizontal one.
    int cw_ = 0, ch_ = 0;
};

TEST_F(WindowBarsTest, RangeAndPositionAreKeptPerBarAndClamped) {
    EXPECT_EQ(cw_, 200 - 17);
    EXPECT_EQ(ch_, 150 - 17);
    // Values outside the default range, so that an output left unwritten shows up.
    int lo = -1, hi = -1;
    ASSERT_TRUE(GetScrollRange(win_, SB_VERT, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    SetScrollRange(win_, SB_VERT, 0, 100, FALSE);
    // The answer is the previous position, 0, not the new one.
    EXPECT_EQ(SetScrollPos(win_, SB_VERT, 50, TRUE), 0);
    EXPECT_EQ(GetScrollPos(win_, SB_VERT), 50);
    EXPECT_EQ(GetScrollPos(win_, SB_HORZ), 0);
    // 150 lies beyond the range 0..100 and is cut to 100.
    SetScrollPos(win_, SB_VERT, 150, TRUE);
    EXPECT_EQ(GetScrollPos(win_, SB_VERT), 100);
    // Narrowing the range pulls the position along, from 100 to 40.
    SetScrollRange(win_, SB_VERT, 0, 40, TRUE);
    EXPECT_EQ(GetScrollPos(win_, SB_VERT), 40);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(win_, SB_VERT, &si));
    EXPECT_EQ(si.nMax, 40);
    EXPECT_EQ(si.nPos, 40);
    EXPECT_TRUE(Filtered({WM_VSCROLL, WM_HSCROLL}).empty()) << "setting notifies nobody";
    EXPECT_FALSE(GetScrollRange(nullptr, SB_VERT, &lo, &hi));
}

TEST_F(WindowBarsTest, MouseOnTheBarsSendsCodesEndingWithEndScroll) {
    SetScrollPos(win_, SB_VERT, 50, TRUE);
    SetScrollPos(win_, SB_HORZ, 50, TRUE);
    // 183 + 8 = 191, about the middle of the bar's columns 183..199.
    const int vx = cw_ + 8;  // inside the vertical bar
    // Down arrow, track above the thumb (the thumb of 0..100 at 50 starts at 58), left arrow.
    driver().Click(win_, vx, ch_ - 5).Click(win_, vx, 30).Click(win_, 5, ch_ + 8);
    // Queued last, so that the message loop ends once the clicks are handled.
    driver().Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    using C = std::tuple<UINT, int, int>;
    // Each click gives one code and then SB_ENDSCROLL. The position word is 0, as only the thumb
    // codes carry a position.
    EXPECT_EQ(Codes(), (std::vector<C>{C{WM_VSCROLL, SB_LINEDOWN, 0}, C{WM_VSCROLL, SB_ENDSCROLL, 0},
                                       C{WM_VSCROLL, SB_PAGEUP, 0}, C{WM_VSCROLL, SB_ENDSCROLL, 0},
                                       C{WM_HSCROLL, SB_LINELEFT, 0}, C{WM_HSCROLL, SB_ENDSCROLL, 0}}));
    // The window itself moves the thumb: the bar sends codes only.
    EXPECT_EQ(GetScrollPos(win_, SB_VERT), 50);
}

TEST_F(WindowBarsTest, DraggingTheThumbTracksThenGivesTheFinalPosition) {
    SetScrollPos(win_, SB_VERT, 50, TRUE);
    // y = 66 lies on the thumb, which starts at 58. Pulling down to 100 must raise the position
    // above 50.
    driver().Drag(win_, cw_ + 8, 66, cw_ + 8, 100, 3);
    driver().Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    const auto codes = Codes();
    // The checks below index up to three entries from the end, so fewer must stop the test here.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::get<1>(codes[0]), SB_THUMBTRACK);
    EXPECT_EQ(std::get<1>(codes[codes.size() - 2]), SB_THUMBPOSITION);
    EXPECT_GT(std::get<2>(codes[codes.size() - 2]), 50);
    EXPECT_EQ(std::get<2>(codes[codes.size() - 2]), std::get<2>(codes[codes.size() - 3]))
        << "the final position is the last tracked one";
    EXPECT_EQ(std::get<1>(codes.back()), SB_ENDSCROLL);
    // The drag has to give the mouse capture back, or later clicks would still go to the bar's
    // window.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowBarsTest, DisabledBarsIgnoreTheMouseAndLoseTheirThumb) {
    SetScrollPos(win_, SB_VERT, 50, TRUE);
    const plat::Image enabled = zdtest::ui::Snapshot(win_);
    ASSERT_TRUE(EnableScrollBar(win_, SB_BOTH, ESB_DISABLE_BOTH));
    // 7 is not one of the enable flags. The call is refused and the bars stay disabled, as the
    // next picture and click show.
    EXPECT_FALSE(EnableScrollBar(win_, SB_BOTH, 7));
    const plat::Image disabled = zdtest::ui::Snapshot(win_);
    EXPECT_GT(zdtest::ui::CountDifferences(enabled, disabled), 0);
    // The same down-arrow point that gives SB_LINEDOWN on an enabled bar.
    driver().Click(win_, cw_ + 8, ch_ - 5);
    driver().Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    EXPECT_TRUE(Codes().empty());
    ASSERT_TRUE(EnableScrollBar(win_, SB_BOTH, ESB_ENABLE_BOTH));
    // An identical picture means that the position and the thumb outlive the disabling.
    EXPECT_EQ(zdtest::ui::CountDifferences(enabled, zdtest::ui::Snapshot(win_)), 0);
}

TEST_F(WindowBarsTest, ThePictureFollowsThePosition) {
    const plat::Image top = zdtest::ui::Snapshot(win_);
    SetScrollPos(win_, SB_VERT, 100, TRUE);
    const plat::Image bottom = zdtest::ui::Snapshot(win_);
    EXPECT_GT(zdtest::ui::CountDifferences(top, bottom), 0);
    // The arrows point away from the track: the up arrow's tip is its top row.
    const uint32_t ink = 0xFF000000u;
    // (191, 8) is the middle of the up arrow's button. Row 6 holds only the tip, so 3 pixels to
    // the left there is no ink; row 9 is the wide base, with ink on both sides.
    const int cx = cw_ + 8, cy = 8;
    EXPECT_EQ(bottom.Row(cy - 2)[cx], ink);
    EXPECT_NE(bottom.Row(cy - 2)[cx - 3], ink);
    EXPECT_EQ(bottom.Row(cy + 1)[cx - 3], ink);
    EXPECT_EQ(bottom.Row(cy + 1)[cx + 3], ink);
    // Only the vertical bar changed.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < cw_; ++x)
            ASSERT_EQ(top.Row(y)[x], bottom.Row(y)[x]) << x << "," << y;
}

}  // namespace
}  // namespace zdtest::platform
