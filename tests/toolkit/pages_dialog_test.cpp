// The headless check of the pages: a dialog with a list of pages and a tab set of pages, run
// modally on a script. Clicks on list entries and tabs switch the pages, clicks on radio buttons
// set the radio set's value, and the picture shows only the current pages' controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "common/ui/session.h"
#include "platform/w32/controls.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

class PagesDialogTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        qenFilesDropDownControl::ResetRegistry();
        const std::filesystem::path folder = _QueryAppFolderPath(12);
        std::filesystem::create_directories(folder);
        for (const char* name : {"brick.jpg", "sky.tga", "notes.txt"})
            std::ofstream(folder / name) << "picture";
    }
};

TEST_F(PagesDialogTest, ClicksSwitchPagesAndSetTheRadioSetAndOnlyCurrentPagesShow) {
    PagesCheckDialog dlg;
    ASSERT_NE(dlg.GetSysObj(), nullptr);
    const std::vector<w32::POINT> edits = dlg.EditCentres();
    // Which edit fields show white in the picture: list pages 1..3, tab pages 1 and 3.
    std::vector<std::vector<bool>> seen;
    std::vector<int32_t> listPages, tabPages;
    auto probe = [&] {
        const plat::Image shot = ui::SnapshotClient(dlg.GetSysObj());
        std::vector<bool> white;
        for (const w32::POINT& p : edits)
            white.push_back(shot.Pixel(p.x, p.y) == kWhite);
        seen.push_back(white);
        if (const char* out = std::getenv("ZD_SAVE_DIALOG_PICTURE"))
            shot.SavePng(std::string(out) + ".pages" + std::to_string(seen.size()) + ".png");
        listPages.push_back(dlg.list->PageMgr()->CurrentPage()->GetId());
        tabPages.push_back(dlg.tabs->PageMgr()->CurrentPage()->GetId());
    };
    std::vector<int32_t> setValues;
    std::vector<int16_t> changed;
    auto readSet = [&] {
        int32_t id = 0;
        changed.push_back(dlg.radios->set.GetChangedValue(&id));
        setValues.push_back(id);
    };
    const w32::HWND h = dlg.GetSysObj();
    auto click = [&](w32::POINT p) { driver().Click(h, p.x, p.y); };
    driver().OnIdle(probe);
    click(dlg.ListEntry(1));
    driver().OnIdle(probe);
    click(dlg.ListEntry(2));
    driver().OnIdle(probe);
    click(dlg.Tab(1));
    driver().OnIdle(probe).OnIdle(readSet);
    // The radio buttons of the second tab page: B (4), then A (3), the value it was loaded with.
    const w32::POINT b = dlg.Control(4, 6, 9), a = dlg.Control(3, 6, 9);
    click(b);
    driver().OnIdle(readSet);
    click(a);
    driver().OnIdle(readSet);
    click(b);
    driver().OnIdle(readSet);
    click(dlg.Tab(2));
    driver().OnIdle(probe);
    click(dlg.ListEntry(0));
    driver().OnIdle(probe);
    driver().Key(w32::VK_ESCAPE);
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
    EXPECT_EQ(result, 0);

    EXPECT_EQ(listPages, (std::vector<int32_t>{1, 2, 3, 3, 3, 1}));
    EXPECT_EQ(tabPages, (std::vector<int32_t>{1, 1, 1, 2, 3, 3}));
    const std::vector<std::vector<bool>> want = {
        {true, false, false, true, false},  {false, true, false, true, false},
        {false, false, true, true, false},  {false, false, true, false, false},
        {false, false, true, false, true},  {true, false, false, false, true}};
    EXPECT_EQ(seen, want);
    // Loaded with 3: no change; B chooses 4; A is the loaded value again; B once more.
    EXPECT_EQ(setValues, (std::vector<int32_t>{3, 4, 3, 4}));
    EXPECT_EQ(changed, (std::vector<int16_t>{0, 1, 0, 1}));
    EXPECT_TRUE(Win_IsChecked(dlg.FindControl(4)->GetSysObj()));
    EXPECT_FALSE(Win_IsChecked(dlg.FindControl(3)->GetSysObj()));

    // The picture drop-down of the radio page lists the folder's pictures.
    auto* pictures = static_cast<qenFilesDropDownControl*>(dlg.FindControl(PagesCheckDialog::kPictures));
    int16_t count = 0;
    pictures->GetItemCount(&count);
    EXPECT_EQ(count, 4);
}

}  // namespace
}  // namespace zdtest
