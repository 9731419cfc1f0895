// The progress window: its height and controls by options, the bars' pixel lengths (clamped,
// NaN empty) and what an update repaints, the text cache and its reset when shown, the Cancel
// latch and the close box that only hides.
#include "toolkit/progress_dlg.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/ui/session.h"
#include "platform/w32/user.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kSecondBlue = 0xFF1E90FFu;

class ProgressTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
    }
    static int ClientHeight(qenDialog& d) {
        w32::RECT r{};
        w32::GetClientRect(d.GetSysObj(), &r);
        return r.bottom - r.top;
    }
    static std::string Text(qenDialog& d, int32_t id) {
        char text[300] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
    // The filled length of the bar in the row y of the window's picture.
    static int Filled(qenDialog& d, int y, uint32_t colour) {
        PumpAllPending();
        const plat::Image picture = ui::SnapshotClient(d.GetSysObj());
        if (const char* out = std::getenv("ZD_SAVE_PROGRESS_PICTURE"))
            picture.SavePng(out);
        int n = 0;
        for (int x = 0; x < picture.Width(); ++x)
            n += picture.Pixel(x, y) == colour;
        return n;
    }
};

TEST_F(ProgressTest, TheOptionsChooseTheLinesBarsCancelAndHeight) {
    struct Case {
        uint32_t options;
        int height;
        bool line2, bar2, cancel;
        Rect16 cancelRect;
    };
    const Case cases[] = {
        {0, 63, false, false, false, {}},
        {1, 118, true, true, false, {}},
        {2, 97, false, false, true, Rect16{201, 64, 276, 87}},
        {6, 152, true, false, true, Rect16{201, 119, 276, 142}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        qenProgressDlgC dlg(c.options);
        ASSERT_NE(dlg.GetSysObj(), nullptr);
        EXPECT_EQ(ClientHeight(dlg), c.height);
        EXPECT_NE(dlg.FindControl(101), nullptr);
        EXPECT_NE(dlg.FindControl(102), nullptr);
        EXPECT_EQ(dlg.FindControl(103) != nullptr, c.line2);
        EXPECT_EQ(dlg.FindControl(104) != nullptr, c.bar2);
        EXPECT_EQ(dlg.FindControl(kIdCancel) != nullptr, c.cancel);
        if (c.cancel) {
            Rect16 r{};
            ASSERT_TRUE(dlg.GetItemRect(kIdCancel, &r));
            EXPECT_EQ(r.left, c.cancelRect.left);
            EXPECT_EQ(r.top, c.cancelRect.top);
            EXPECT_EQ(r.right, c.cancelRect.right);
            EXPECT_EQ(r.bottom, c.cancelRect.bottom);
        }
        char title[100] = {};
        w32::GetWindowTextA(dlg.GetSysObj(), title, sizeof title);
        EXPECT_STREQ(title, "Progress");
    }
}

TEST_F(ProgressTest, BarsFillTheirPixelsAndRepaintOnlyWhatChanged) {
    qenProgressDlgC dlg(1);
    ASSERT_EQ(dlg.DoModal(), 1);
    PumpAllPending();
    struct Step {
        double fraction;
        double stored;
        int pixels;
        bool repaint;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Step steps[] = {
        {1.5, 1.0, 248, true},   // clamped: the whole bar
        {-0.2, 0.0, 0, true},    // clamped: empty
        {0.5, 0.5, 124, true},
        {0.501, 0.5, 124, false},  // the same 124 pixels: nothing stored or repainted
        {0.8, 0.8, 198, true},
        {0.3, 0.3, 74, true},    // shrinking: the whole bar erased, then filled to 74
        {nan, 0.0, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.fraction);
        const int before = dlg.InvalidationCount();
        dlg.SetProgress1(s.fraction);
        EXPECT_EQ(dlg.Progress1(), s.stored);
        EXPECT_EQ(dlg.InvalidationCount() - before, s.repaint ? 1 : 0);
        EXPECT_EQ(Filled(dlg, 35, kBlue), s.pixels);
    }
    // Growing repaints the new strip with one pixel of overlap; shrinking the whole bar.
    dlg.SetProgress1(0.5);
    dlg.SetProgress1(0.75);
    EXPECT_EQ(dlg.LastInvalidated().left, 16 + 124 - 1);
    EXPECT_EQ(dlg.LastInvalidated().right, 16 + 186);
    dlg.SetProgress1(0.25);
    EXPECT_EQ(dlg.LastInvalidated().left, 16);
    EXPECT_EQ(dlg.LastInvalidated().right, 16 + 248);
    // The second bar in its own colour.
    dlg.SetProgress2(0.5);
    EXPECT_EQ(Filled(dlg, 95, kSecondBlue), 124);
    dlg.Hide();
}

TEST_F(ProgressTest, ASecondBarWithoutItsOptionIsStoredButNotDrawn) {
    qenProgressDlgC dlg(6);
    ASSERT_EQ(dlg.DoModal(), 1);
    const int before = dlg.InvalidationCount();
    dlg.SetProgress2(0.5);
    EXPECT_EQ(dlg.Progress2(), 0.5);
    EXPECT_EQ(dlg.InvalidationCount(), before);
    EXPECT_EQ(Filled(dlg, 95, kSecondBlue), 0);
    // Its second line only keeps a text when the options left it out.
    qenProgressDlgC one(0);
    one.SetText2("kept", 0);
    EXPECT_EQ(one.Text2(), "kept");
    dlg.Hide();
}

TEST_F(ProgressTest, AnUnchangedTextIsSentOnceUntilTheWindowIsShownAgain) {
    qenProgressDlgC dlg(0);
    ASSERT_EQ(dlg.DoModal(), 1);
    int changes = 0;
    auto set = [&](const char* text, int16_t force) {
        dlg.SetItemText(101, "marker");
        dlg.SetText1(text, force);
        changes += Text(dlg, 101) != "marker";
    };
    set("Reading", 0);
    set("Reading", 0);
    EXPECT_EQ(changes, 1);
    set("Reading", 1);
    EXPECT_EQ(changes, 2) << "force sends it again";
    dlg.Hide();
    ASSERT_EQ(dlg.DoModal(), 1);
    set("Reading", 0);
    EXPECT_EQ(changes, 3) << "shown anew, the cache was emptied";
    // A null text is an empty line; a long one is cut to 255 characters.
    dlg.SetText1(nullptr);
    EXPECT_EQ(Text(dlg, 101), "");
    dlg.SetText1(std::string(400, 'x').c_str());
    EXPECT_EQ(dlg.Text1().size(), 255u);
    dlg.Hide();
}

TEST_F(ProgressTest, CancelLatchesAndTheCloseBoxOnlyHides) {
    qenProgressDlgC dlg(2);
    ASSERT_EQ(dlg.DoModal(), 1);
    PumpAllPending();
    w32::SendMessageA(dlg.GetSysObj(), w32::WM_CLOSE, 0, 0);
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_EQ(dlg.IsCancelled(), 0);
    ASSERT_EQ(dlg.DoModal(), 1);
    PumpAllPending();
    driver().Click(dlg.GetSysObj(), 238, 75).Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    PumpAllPending();
    EXPECT_EQ(dlg.IsCancelled(), 1);
    dlg.SetProgress1(0.5);
    dlg.SetText1("more");
    EXPECT_EQ(dlg.IsCancelled(), 1);
    dlg.Hide();
    EXPECT_EQ(dlg.IsCancelled(), 1);
}

}  // namespace
}  // namespace zdtest
