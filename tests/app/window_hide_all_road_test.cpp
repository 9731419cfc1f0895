// Hiding every window of the program and showing them again in the running program on the
// headless host: the journal player's pair (Hide All takes the message line and every palette
// away; Show All brings back the palettes that were open, where they were, and not the ones
// that were closed), Window > Hide All Windows chosen twice, the road that
// tests/app/real_hide_all_road.sh takes in the real program under Xvfb, and Window > Tools
// around a render.
#include <gtest/gtest.h>

#include <map>

#include "common/ui/program_road.h"
#include "display/doc_window.h"
#include "menus/menu_bar.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"

namespace zdtest {
namespace {

using namespace w32;

class HideAllRoad : public ProgramRoadTest {};

struct Place {
    bool shown = false;
    RECT rect{};
};

std::map<HWND, Place> Palettes() {
    std::map<HWND, Place> out;
    for (int i = 0; i < kPopUpTableSlots; ++i) {
        PopUpClass* p = PopUpTable_At(i);
        HWND h = p ? Win_GetAppWindow(p->WindowId) : nullptr;
        if (!h)
            continue;
        Place place;
        place.shown = IsWindowVisible(h) != FALSE;
        GetWindowRect(h, &place.rect);
        out[h] = place;
    }
    return out;
}

TEST_F(HideAllRoad, ShowAllBringsBackTheOpenPalettesWhereTheyWere) {
    InstallLanguage();
    std::map<HWND, Place> before;
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] {
            before = Palettes();
            int shown = 0;
            for (const auto& [h, p] : before)
                shown += p.shown ? 1 : 0;
            ASSERT_GE(shown, 2) << "the Tools and Solids palettes";
            ASSERT_LT(shown, static_cast<int>(before.size())) << "some palettes are closed";
            DrawWindow_HideAll();
            for (const auto& [h, p] : Palettes())
                EXPECT_FALSE(p.shown) << "a palette is still up";
            DrawWindow_ShowAll();
            EXPECT_TRUE(IsWindowVisible(DocWindow()));
            const std::map<HWND, Place> after = Palettes();
            for (const auto& [h, p] : before) {
                ASSERT_TRUE(after.count(h));
                EXPECT_EQ(after.at(h).shown, p.shown);
                if (p.shown) {
                    EXPECT_EQ(after.at(h).rect.left, p.rect.left);
                    EXPECT_EQ(after.at(h).rect.top, p.rect.top);
                }
            }
        });
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Window > Hide All Windows takes every palette away and checks the item; chosen again, it
// brings back those that were open, where they were.
TEST_F(HideAllRoad, HideAllWindowsChosenTwiceBringsThePalettesBackWhereTheyWere) {
    InstallLanguage();
    std::map<HWND, Place> before;
    constexpr UINT kHideAllWindows = 138 * 256 + 24;
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] { before = Palettes(); });
        driver().Menu(kHideAllWindows);
        driver().OnIdle([&] {
            for (const auto& [h, p] : Palettes())
                EXPECT_FALSE(p.shown) << "a palette is still up";
            EXPECT_EQ(qenMenuBar::IsItemChecked(138, 24), 1);
            EXPECT_TRUE(IsWindowVisible(DocWindow()));
        });
        driver().Menu(kHideAllWindows);
        driver().OnIdle([&] {
            EXPECT_EQ(qenMenuBar::IsItemChecked(138, 24), 0);
            const std::map<HWND, Place> after = Palettes();
            int shown = 0;
            for (const auto& [h, p] : before) {
                ASSERT_TRUE(after.count(h));
                EXPECT_EQ(after.at(h).shown, p.shown);
                if (p.shown) {
                    ++shown;
                    EXPECT_EQ(after.at(h).rect.left, p.rect.left);
                    EXPECT_EQ(after.at(h).rect.top, p.rect.top);
                }
            }
            EXPECT_GE(shown, 2) << "the Tools and Solids palettes";
        });
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Window > Tools: the Tools palette is open and its item marked from the start; chosen, the item
// hides the palette and takes the mark away; a render (Render > Preview Shadows Off), which
// hides the palettes while it runs, leaves it hidden; chosen again, the item brings it back
// where it was.
TEST_F(HideAllRoad, WindowToolsHidesTheToolsPaletteAndARenderLeavesItHidden) {
    InstallLanguage();
    RECT before{}, after{};
    WhenStarted([&] {
        EXPECT_TRUE(IsWindowVisible(tools_));
        EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 1));
        GetWindowRect(tools_, &before);
        driver().Menu(138 * 256 + 1);
        driver().OnIdle([&] {
            EXPECT_FALSE(IsWindowVisible(tools_));
            EXPECT_FALSE(qenMenuBar::IsItemChecked(138, 1));
        });
        driver().Menu(139 * 256 + 4);
        driver().OnIdle([&] {
            EXPECT_FALSE(IsWindowVisible(tools_)) << "the render brought the palette back";
            EXPECT_FALSE(qenMenuBar::IsItemChecked(138, 1));
        });
        driver().Menu(138 * 256 + 1);
        driver().OnIdle([&] {
            EXPECT_TRUE(IsWindowVisible(tools_));
            EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 1));
            GetWindowRect(tools_, &after);
            driver().Key(VK_ESCAPE).Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

}  // namespace
}  // namespace zdtest
