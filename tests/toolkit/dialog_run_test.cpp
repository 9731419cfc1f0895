// A dialog built in code, run modally on a script: Tab walks its controls in creation order, an
// expression typed into the float field is evaluated when Enter ends the dialog, its place is
// remembered in zdDialogs.ini, and its faces are painted where its controls are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/ini_file.h"
#include "common/ui/session.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

int32_t FocusId() { return w32::GetDlgCtrlID(w32::GetFocus()); }

TEST_F(ToolkitTest, TheCheckDialogTabsInCreationOrderAndEndsWithTheTypedExpression) {
    auto dlg = std::make_unique<CheckDialog>();
    ASSERT_NE(dlg->GetSysObj(), nullptr);
    std::vector<int32_t> order;
    auto record = [&] { order.push_back(FocusId()); };
    driver().OnIdle(record);
    for (int i = 0; i < 6; ++i)
        driver().Key(w32::VK_TAB).OnIdle(record);
    driver().Type("2*3").Key(w32::VK_RETURN);
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = dlg->DoModal(); }));
    EXPECT_EQ(order, (std::vector<int32_t>{CheckDialog::kFloat, CheckDialog::kEdit,
                                           CheckDialog::kCheck, CheckDialog::kList, kIdOk, kIdCancel,
                                           CheckDialog::kFloat}));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(dlg->read);
    EXPECT_DOUBLE_EQ(dlg->value, 6.0);
    EXPECT_FALSE(dlg->IsOpen());
    EXPECT_FALSE(w32::IsWindowVisible(dlg->GetSysObj()));
    EXPECT_EQ(Dlg_ModalDepth(), 0);
    EXPECT_TRUE(w32::IsWindowEnabled(Win_FrameWindow()));
}

TEST_F(ToolkitTest, TheCheckDialogOpensWhereItWasLeft) {
    {
        CheckDialog dlg;
        ASSERT_TRUE(dlg.MoveTo(Point16{300, 200}, 1));
    }
    CheckDialog again;
    IniFile ini(std::string(again.GetIniFileName(nullptr, 0)), false);
    int16_t x = 0, y = 0;
    ASSERT_TRUE(ini.GetPoint("CheckDlg", "UpperLeftPos", &x, &y));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    Rect16 r;
    ASSERT_TRUE(again.GetRect(&r, 0));
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 200);
}

TEST_F(ToolkitTest, TheCheckDialogPaintsItsFaces) {
    CheckDialog dlg(0);  // modeless: it stays open for the picture
    ASSERT_EQ(dlg.DoModal(), 1);
    PumpAllPending();
    const plat::Image picture = ui::SnapshotClient(dlg.GetSysObj());
    ASSERT_FALSE(picture.IsNull());
    // The dialog's own face, the white face of the float field, the list's white face.
    EXPECT_EQ(picture.Pixel(3, 3), 0xFFF0F0F0u);
    EXPECT_EQ(picture.Pixel(100, 20), 0xFFFFFFFFu);
    EXPECT_EQ(picture.Pixel(150, 90), 0xFFFFFFFFu);
    if (const char* out = std::getenv("ZD_SAVE_DIALOG_PICTURE"))
        picture.SavePng(out);
    // Below the controls and between the buttons the face shows again.
    EXPECT_EQ(picture.Pixel(140, 172), 0xFFF0F0F0u);
    // The button faces are not the list's white.
    EXPECT_NE(picture.Pixel(100, 180), 0xFFFFFFFFu);
    dlg.Hide();
}

TEST_F(ToolkitTest, CancelEndsWithZeroAndEscapeClosesOnItsRelease) {
    {
        CheckDialog dlg;
        driver().Click(dlg.GetSysObj(), 180, 172);  // Cancel
        int16_t result = -1;
        ASSERT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
        EXPECT_EQ(result, 0);
    }
    {
        // The float field holds the focus: Escape goes through the dialog manager as Cancel.
        CheckDialog dlg;
        driver().Key(w32::VK_ESCAPE);
        int16_t result = -1;
        ASSERT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
        EXPECT_EQ(result, 0);
    }
}

}  // namespace
}  // namespace zdtest
