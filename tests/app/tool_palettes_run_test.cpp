// The tool palettes in the running program on the headless host: where they stand after the
// start-up, the Tools palette's picture, a click on a cell running its family, a held cell's
// pop-out and a cell's tooltip.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "menus/popup_click.h"
#include "menus/popup_table.h"
#include "shell/tooltip_window.h"

using namespace w32;

namespace {

// The golden picture of the Tools palette as the program starts (ZD_PALETTE_PICTURES_OUT=folder
// writes the picture drawn, to be checked by eye before it replaces the golden one).
constexpr const char* kGolden = "tools_startup.png";
// The same after a click on cell 1.
constexpr const char* kGoldenClicked = "tools_cell1.png";

int CellY(int cell) { return 1 + cell * 24 + 12; }

class ToolPalettesRun : public zdtest::ProgramRoadTest {
protected:
    HWND tools = nullptr;
};

TEST_F(ToolPalettesRun, ClicksHoldsAndTipsInTheRunningProgram) {
    InstallLanguage();
    plat::Image startPicture, afterClick;
    bool popOutSeen = false;
    WhenStarted([&] {
        PopUpClass* main = PopUp_MainToolPalette();
        tools = Win_GetAppWindow(main->WindowId);
        ASSERT_NE(tools, nullptr);
        EXPECT_TRUE(IsWindowVisible(tools));
        POINT o{0, 0};
        ClientToScreen(tools, &o);
        EXPECT_EQ(o.x, 0);
        EXPECT_EQ(o.y, 72);
        PopUpClass* view = gViewPalette;
        ASSERT_NE(view, nullptr);
        POINT v{0, 0};
        ClientToScreen(Win_GetAppWindow(view->WindowId), &v);
        EXPECT_EQ(v.x, 90);
        EXPECT_EQ(v.y, 391);
        EXPECT_STREQ(PaletteTools_Running(), "SelectTool_Run");
        startPicture = zdtest::ui::SnapshotClient(tools);
        if (const char* out = std::getenv("ZD_PALETTE_PICTURES_OUT"))
            startPicture.SavePng((std::filesystem::path(out) / kGolden).string());

        driver()
            .Click(tools, 15, CellY(1))
            .OnIdle([&] {
                EXPECT_EQ(gAppContext->pendingPalette, 100);
                EXPECT_EQ(gAppContext->pendingItem, 1);
                EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunLines");
                afterClick = zdtest::ui::SnapshotClient(tools);
                if (const char* out = std::getenv("ZD_PALETTE_PICTURES_OUT"))
                    afterClick.SavePng((std::filesystem::path(out) / kGoldenClicked).string());
            })
            // Held over cell 3, slid over its pop-out, released over the third circle tool.
            .Press(tools, 15, CellY(3))
            .Advance(300)
            .Move(tools, 30 + 1 + 30 + 15, CellY(3))
            .OnIdle([&] {
                HWND popOut = Win_GetAppWindow(PopUp_PopOutWindow());
                popOutSeen = popOut && IsWindowVisible(popOut);
            })
            .Move(tools, 30 + 1 + 2 * 30 + 15, CellY(3))
            .Release(tools, 30 + 1 + 2 * 30 + 15, CellY(3))
            .OnIdle([&] {
                EXPECT_FALSE(IsWindowVisible(Win_GetAppWindow(PopUp_PopOutWindow())));
                PopUpClass* circles = nullptr;
                ASSERT_TRUE(PopUp_FindByMenuId(3, &circles));
                EXPECT_EQ(circles->GetCurrentItem(), 2);
                EXPECT_EQ(gAppContext->pendingItem, 3);
                EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunCircles");
            })
            // Resting on cell 0 after one more move shows its tooltip.
            .Move(tools, 14, CellY(0))
            .Move(tools, 15, CellY(0))
            .Advance(850)
            .Move(tools, 15, CellY(0))  // no move at all: the queue only wakes up
            .OnIdle([&] {
                HWND tip = Win_ToolTipWindow();
                EXPECT_TRUE(tip && IsWindowVisible(tip));
                EXPECT_FALSE(Win_ToolTipText().empty());
                EXPECT_EQ(Win_ToolTipText(), PopUp_MainToolPalette()->GetItemTip(0));
            })
            .Quit();
    });
    int rc = -1;
    ASSERT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
    EXPECT_EQ(rc, 0);

    const plat::Image golden =
        plat::Image::Load(zdtest::FixturesDir() + "/palettes/" + kGolden);
    ASSERT_FALSE(golden.IsNull()) << "no golden picture";
    EXPECT_EQ(zdtest::ui::CompareImages(startPicture, golden), "");
    const plat::Image clicked =
        plat::Image::Load(zdtest::FixturesDir() + "/palettes/" + kGoldenClicked);
    ASSERT_FALSE(clicked.IsNull());
    EXPECT_EQ(zdtest::ui::CompareImages(afterClick, clicked), "");
    // The click moved the pressed look from cell 0 to cell 1 and left the other cells alone.
    int outside = 0, inside = 0;
    ASSERT_EQ(afterClick.Width(), startPicture.Width());
    for (int y = 0; y < afterClick.Height(); ++y)
        for (int x = 0; x < afterClick.Width(); ++x)
            if (afterClick.Pixel(x, y) != startPicture.Pixel(x, y))
                ++(y < 2 + 2 * 24 ? inside : outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(popOutSeen);
}

}  // namespace
