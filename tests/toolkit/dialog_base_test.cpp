// The dialog base: the shown event reaches every control before the dialog, ending from it,
// Cancel and OK, names, lookups and swapped rectangles (the press outside a style-16 dialog and
// a palette's menu check are the program's: tests/app/dialog_windows_test.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "toolkit/shown_dialog.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// Works on dialogs built in code with their own child controls, and checks how events, answers and
// lookups pass between the two. Controls and dialog append to one shared trace, gTrace, so it is
// emptied before each test once the toolkit is up. Modal runs go through session.Run, with any
// input queued on the driver beforehand; the other tests call the dialog directly.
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
    // With flags 0 the dialog is modeless: DoModal answers 1 at once and leaves it open, so no
    // session has to run.
    ASSERT_EQ(d.DoModal(), 1);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"a", "b", "dialog"}));
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.DoModal(), 0);  // opening an open dialog does nothing
}

TEST_F(DialogBaseTest, EndingInTheShownEventAnswersAtOnceWithoutShowing) {
    ShownDialog d(kDlgModal, true);
    // No expected answer is -1, so the value shows whether DoModal's answer was stored.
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
    // Starts as true so that the check below also fails if the idle step never runs.
    bool okEnded = true;
    // The point (50, 90) lies in OK's rectangle and (140, 90) in Cancel's. The idle step between
    // them looks at the dialog after OK was handled and before Cancel can end it.
    driver()
        .Click(d.GetSysObj(), 50, 90)
        .OnIdle([&] { okEnded = d.IsEnded(); })
        .Click(d.GetSysObj(), 140, 90);
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = d.DoModal(); }));
    EXPECT_FALSE(okEnded);
    EXPECT_EQ(result, 0);
}

TEST_F(DialogBaseTest, NamesKeysAndLookups) {
    // The section name is the ini name if given, else the title, else "Dlg" with the dialog's
    // number.
    qenDialog unnamed(kIdDialog, "", Rect16{0, 0, 100, 100}, 0, 0, nullptr);
    char buffer[64];
    EXPECT_STREQ(unnamed.GetIniSection(buffer, sizeof buffer), "Dlg100");
    qenDialog titled(kIdDialog, "Title", Rect16{0, 0, 100, 100}, 0, 0, nullptr);
    EXPECT_STREQ(titled.GetIniSection(nullptr, 0), "Title");
    qenDialog named(kIdDialog, "Title", Rect16{0, 0, 100, 100}, 0, 0, "IniName");
    EXPECT_STREQ(named.GetIniSection(nullptr, 0), "IniName");
    // The counter is raised before the key is formed, so 0 gives "c1".
    uint32_t counter = 0;
    EXPECT_STREQ(named.NextControlKey(&counter, buffer, sizeof buffer), "c1");
    EXPECT_EQ(counter, 1u);
    // Two controls with one id: the later is found.
    auto* first = new qenTextControl(&named, 101, 0, "1", Rect16{0, 0, 10, 10});
    auto* second = new qenTextControl(&named, 101, 0, "2", Rect16{0, 20, 10, 30});
    named.AddControl(first);
    named.AddControl(second);
    // Lookup by id prefers the newest control, while NextControl walks in the order of adding,
    // with null both starting and ending the walk. The earlier of two equal ids is still reached
    // by its window.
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
    // The sizes differ, 50 by 30 against 30 by 100, so comparing all four edges shows that the
    // size is swapped along with the position.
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
