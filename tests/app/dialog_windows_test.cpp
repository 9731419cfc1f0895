// Toolkit dialogs among the program's windows: the press outside a style-16 dialog over a
// document window, and the Window menu's check of a palette dialog.
#include <gtest/gtest.h>

#include "app/menu_bars.h"
#include "display/doc_window.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "toolkit/shown_dialog.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

class DialogBaseTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        gTrace.clear();
    }
};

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

}  // namespace
}  // namespace zdtest
