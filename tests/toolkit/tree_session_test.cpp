// The headless check of the tree control: a dialog with a tree of 300 rows driven by a script
// of clicks, keys, the wheel and a rename typed into the field, with pixel probes of the
// connectors, the expander boxes, the check boxes and the selection mark in the picture.
#include <gtest/gtest.h>

#include "common/screen_device.h"
#include "toolkit/toolkit_fixture.h"
#include "tree_check_dialog.h"

namespace zdtest {
namespace {

using namespace w32;

class TreeSession : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        saved_ = W2D_InstallDevice(&screenDevice_);
        const std::string folder = root + "bitmaps";
        WriteTreeIcons(folder);
        SetBitmapFolder(folder);
    }
    void TearDown() override {
        SetBitmapFolder("");
        W2D_InstallDevice(saved_);
        ToolkitTest::TearDown();
    }

private:
    DrawingDevice* saved_ = nullptr;
    zdtest::ScreenDrawingDevice screenDevice_;
};

uint32_t Argb(COLORREF c) { return plat::Argb(GetRValue(c), GetGValue(c), GetBValue(c)); }
uint32_t Sys(int16_t role) {
    RGB8 c;
    W2D_GetSysColor(role, &c);
    return plat::Argb(c.red, c.green, c.blue);
}

TEST_F(TreeSession, AScriptedRunOverThreeHundredRows) {
    TreeCheckDialog d;
    qenTreeControl* tree = d.tree;
    const HWND h = tree->GetSysObj();
    ASSERT_NE(h, nullptr);
    // Row r of the first page lies at y 23 r; levels are 22 wide after the 22-pixel check column.
    auto y = [](int row) { return row * 23 + 11; };
    constexpr int kExpander = 22 + 11, kChildText = 22 + 44 + 22 + 20;
    plat::Image picture;
    driver()
        .Click(h, kExpander, y(0))                       // expand group 0
        .Advance(600)
        .Click(h, kChildText, y(2))                      // select Row 0.2
        .Key(VK_DOWN)                                    // Row 0.3
        .Wheel(h, 100, 100, -120)                        // one row down: row 3 is at y 46 now
        .Advance(600)
        .Click(h, 11, y(10))                             // the box of group 2 (row 11)
        .Advance(600)
        .Click(h, kChildText, y(2))                      // the selected row's text again
        .Advance(900)                                    // the editor opens after 0.8 s
        .Type("Renamed")
        .Key(VK_RETURN)
        .OnIdle([&] { picture = ui::SnapshotClient(h); })
        .OnIdle([&] {
            d.End(1);
            PostMessageA(d.GetSysObj(), WM_NULL, 0, 0);
        });
    ASSERT_TRUE(session.Run([&] { d.DoModal(); }));

    qenTreeItem* group0 = tree->FindByData(0);
    ASSERT_NE(group0, nullptr);
    EXPECT_TRUE(group0->IsExpanded());
    qenTreeItem* renamed = tree->FindByData(3);
    ASSERT_NE(renamed, nullptr);
    EXPECT_TRUE(renamed->IsSelected());
    EXPECT_STREQ(renamed->GetText(), "Renamed");
    EXPECT_EQ(tree->GetVertPos(), 23);
    EXPECT_EQ(d.selectionNotices, 2);
    auto* group2 = static_cast<qenTreeItemChecked*>(tree->FindByData(200));
    EXPECT_TRUE(group2->IsChecked()) << "group 2 started unchecked";
    EXPECT_TRUE(static_cast<qenTreeItemChecked*>(tree->FindByData(100))->IsChecked()) << "group 1 untouched";
    EXPECT_FALSE(tree->IsEditing());

    // Probes (row r of the picture at y 23 r - 23): the vertical connector of group 0's level
    // beside its children, the plus box of the collapsed group 1, the check box of group 2
    // (filled black), the selection mark of the renamed row (inverted) and its icon.
    ASSERT_FALSE(picture.IsNull());
    const int top3 = 3 * 23 - 23;           // the renamed row
    const int top10 = 10 * 23 - 23;         // group 1
    EXPECT_EQ(picture.Pixel(22 + 11 + 1, top3 + 2), Sys(5)) << "connector of group 0's level";
    EXPECT_EQ(picture.Pixel(22 + 11, top10 + 11), Sys(3)) << "the plus sign's centre";
    EXPECT_EQ(picture.Pixel(22 + 11, top10 + 11 - 2), Sys(3)) << "the plus sign's bar";
    EXPECT_EQ(picture.Pixel(11, top10 + 23 + 11), Argb(RGB(0, 0, 0))) << "checked box";
    EXPECT_EQ(picture.Pixel(22 + 44 + 11, top3 + 11), Argb(RGB(160, 0, 0))) << "row icon";
    EXPECT_EQ(picture.Pixel(22 + 44 + 3, top3 + 11), Argb(RGB(255, 255, 255))) << "its key colour is transparent";
    const int textLeft = 22 + 44 + 22;
    EXPECT_EQ(picture.Pixel(textLeft + 3, top3 + 4), Argb(RGB(0, 0, 0))) << "inverted mark";
}

}  // namespace
}  // namespace zdtest
