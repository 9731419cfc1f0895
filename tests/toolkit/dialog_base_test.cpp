// The dialog base: the shown event reaches every control before the dialog, ending from it,
// Cancel and OK, the press outside a style-16 dialog, the event hooks around a modal run, the
// menu check of a modeless palette, names, lookups and swapped rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "menus/menu_bars.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

std::vector<std::string> gTrace;

struct TracingControl : qenTextControl {
    TracingControl(qenDialog* d, int32_t id, const char* name)
        : qenTextControl(d, id, 0, name, Rect16{10, static_cast<int16_t>(10 + 20 * (id - 101)), 100,
                                                static_cast<int16_t>(28 + 20 * (id - 101))}),
          name_(name) {}
    void HandleEvent(qenDialog*, qenEvent* e) override {
        if (e->reason == kEvDlgShown) {
            gTrace.push_back(name_);
            e->handled = 1;  // cleared again before the next control
        }
    }
    std::string name_;
};

struct ShownDialog : qenDialog {
    explicit ShownDialog(uint32_t style, bool endAtShow = false)
        : qenDialog(kIdDialog, "Shown", Rect16{0, 0, 200, 120}, style, 0, nullptr), end_(endAtShow) {}
    void HandleItem(int32_t, qenEvent* e) override {
        if (e->reason == kEvDlgShown) {
            gTrace.push_back("dialog");
            if (end_)
                End(7);
        }
        if (e->reason == kEvDlgPressOutside)
            gTrace.push_back("outside");
    }
    bool end_;
};

class DialogBaseTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        gTrace.clear();
    }
};

TEST_F(DialogBaseTest, EveryControlSeesTheShownEventBeforeTheDialog) {
    ShownDialog d(0);
    d.AddControl(new TracingControl(&d, 101, "a"));
    d.AddControl(new TracingControl(&d, 102, "b"));
    ASSERT_EQ(d.DoModal(), 1);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"a", "b", "dialog"}));
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.DoModal(), 0);  // opening an open dialog does nothing
}

TEST_F(DialogBaseTest, EndingInTheShownEventAnswersAtOnceWithoutShowing) {
    ShownDialog d(kDlgModal, true);
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = d.DoModal(); }));  // no script: it must not wait
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(w32::IsWindowVisible(d.GetSysObj()));
    EXPECT_FALSE(d.IsOpen());
}

TEST_F(DialogBaseTest, CancelEndsWithZeroAndOkDoesNothingUnlessHandled) {
    ShownDialog d(kDlgModal);
    d.AddControl(new qenPushBtnControl(&d, kIdOk, 0, "OK", Rect16{10, 80, 90, 105}));
    d.AddControl(new qenPushBtnControl(&d, kIdCancel, 0, "Cancel", Rect16{100, 80, 180, 105}));
    bool okEnded = true;
    driver()
        .Click(d.GetSysObj(), 50, 90)
        .OnIdle([&] { okEnded = d.IsEnded(); })
        .Click(d.GetSysObj(), 140, 90);
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = d.DoModal(); }));
    EXPECT_FALSE(okEnded);
    EXPECT_EQ(result, 0);
}

TEST_F(DialogBaseTest, APressOutsideAStyle16DialogEndsItAndRaisesTheBreakAfterTheRelease) {
    gStartupDone = 1;
    MessageLine_CreateWindow();
    const int16_t docId = OpenModelWindow(0);
    DrawWindow* record = nullptr;
    ASSERT_TRUE(FindWindowById(docId, &record));
    const w32::HWND doc = Win_GetAppWindow(record->id);
    w32::ShowWindow(doc, w32::SW_SHOW);
    PumpAllPending();
    ShownDialog d(kDlgModal | kDlgEndOnOutsidePress);
    gAppContext->SetCallback1([](int16_t) -> int16_t { return 0; });
    AppHook16 hook = gAppContext->GetCallback1();
    // The document window lies under the press; the parent stays enabled.
    ASSERT_NE(doc, nullptr);
    Rect16 own;
    d.GetRect(&own, 0);
    w32::RECT docRect;
    w32::GetWindowRect(doc, &docRect);
    bool hooksCleared = false;
    bool parentEnabled = false;
    driver().OnIdle([&] {
        hooksCleared = gAppContext->GetCallback1() == nullptr;
        parentEnabled = w32::IsWindowEnabled(Win_FrameWindow());
    });
    // A point of the document window well away from the dialog.
    const int px = (docRect.right - docRect.left) * 3 / 4, py = (docRect.bottom - docRect.top) * 3 / 4;
    w32::POINT client{docRect.left + px, docRect.top + py};
    w32::ScreenToClient(doc, &client);
    driver().Press(doc, client.x, client.y).Release(doc, client.x, client.y);
    gBreakFlag = 0;
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = d.DoModal(); }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(gTrace.back(), "outside");
    EXPECT_EQ(gBreakFlag, 1);
    EXPECT_TRUE(hooksCleared);
    EXPECT_TRUE(parentEnabled);
    EXPECT_EQ(gAppContext->GetCallback1(), hook);  // the hooks come back after the run
    gBreakFlag = 0;
}

TEST_F(DialogBaseTest, APaletteCloseBoxHidesItAndClearsItsMenuCheck) {
    Menu_CreateMenuBars();
    ShownDialog d(0);
    d.SetMenuEntry(138, 17);
    ASSERT_EQ(d.DoModal(), 1);
    ASSERT_NE(gMainMenuBar, nullptr);
    EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 17));
    w32::SendMessageA(d.GetSysObj(), w32::WM_CLOSE, 0, 0);
    EXPECT_FALSE(d.IsOpen());
    EXPECT_FALSE(w32::IsWindowVisible(d.GetSysObj()));
    EXPECT_FALSE(qenMenuBar::IsItemChecked(138, 17));
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 17));
}

TEST_F(DialogBaseTest, NamesKeysAndLookups) {
    qenDialog unnamed(kIdDialog, "", Rect16{0, 0, 100, 100}, 0, 0, nullptr);
    char buffer[64];
    EXPECT_STREQ(unnamed.GetIniSection(buffer, sizeof buffer), "Dlg100");
    qenDialog titled(kIdDialog, "Title", Rect16{0, 0, 100, 100}, 0, 0, nullptr);
    EXPECT_STREQ(titled.GetIniSection(nullptr, 0), "Title");
    qenDialog named(kIdDialog, "Title", Rect16{0, 0, 100, 100}, 0, 0, "IniName");
    EXPECT_STREQ(named.GetIniSection(nullptr, 0), "IniName");
    uint32_t counter = 0;
    EXPECT_STREQ(named.NextControlKey(&counter, buffer, sizeof buffer), "c1");
    EXPECT_EQ(counter, 1u);
    // Two controls with one id: the later is found.
    auto* first = new qenTextControl(&named, 101, 0, "1", Rect16{0, 0, 10, 10});
    auto* second = new qenTextControl(&named, 101, 0, "2", Rect16{0, 20, 10, 30});
    named.AddControl(first);
    named.AddControl(second);
    EXPECT_EQ(named.FindControl(101), second);
    EXPECT_EQ(named.FindControlByWindow(first->GetSysObj()), first);
    EXPECT_EQ(named.NextControl(nullptr), first);
    EXPECT_EQ(named.NextControl(first), second);
    EXPECT_EQ(named.NextControl(second), nullptr);
    EXPECT_FALSE(named.AddControl(nullptr));
    EXPECT_EQ(named.SetItemText(555, "x"), 0);  // no such control
}

TEST_F(DialogBaseTest, SwappedControlsCoverEachOthersPixels) {
    qenDialog d(kIdDialog, "Swap", Rect16{0, 0, 300, 200}, 0, 0, nullptr);
    d.AddControl(new qenBoxControl(&d, 101, 0x1, Rect16{10, 10, 60, 40}));
    d.AddControl(new qenBoxControl(&d, 102, 0x1, Rect16{100, 50, 130, 150}));
    Rect16 a0, b0, a1, b1;
    d.GetItemRect(101, &a0);
    d.GetItemRect(102, &b0);
    ASSERT_TRUE(d.SwapItemRects(101, 102));
    d.GetItemRect(101, &a1);
    d.GetItemRect(102, &b1);
    EXPECT_EQ(std::tie(a1.left, a1.top, a1.right, a1.bottom), std::tie(b0.left, b0.top, b0.right, b0.bottom));
    EXPECT_EQ(std::tie(b1.left, b1.top, b1.right, b1.bottom), std::tie(a0.left, a0.top, a0.right, a0.bottom));
    EXPECT_FALSE(d.SwapItemRects(101, 999));
}

}  // namespace
}  // namespace zdtest
