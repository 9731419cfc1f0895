// Surf Block as tests/app/real_surf_block_road.sh makes it in the real program under Xvfb,
// through the same screen points and keys: Window > Surfaces, the iso view zoomed in and
// shaded; the Surfaces palette's primitives cell held and Surf Block chosen on its pop-out, the
// two ends of its axis clicked. The frame's picture is compared with the real program's window
// grab named by ZD_REAL_SURF_BLOCK; ZD_ROAD_PICTURES=folder writes it.
#include "common/ui/program_road.h"
#include "display/views/view_palette.h"
#include "surfaces/asurf_class.h"
#include "surfcmds/surf_palette.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr POINT kShadedCell{315, 403};
constexpr int kZooms = 5;
constexpr int kLeft = 400, kTop = 250, kWidth = 1100, kHeight = 600;

class SurfBlockRealRoad : public ProgramRoadTest {
protected:
    SurfBlockRealRoad() : ProgramRoadTest(Options{.inchPerPixel = true}) {}
};

TEST_F(SurfBlockRealRoad, TheSurfBlockOfTheRealProgram) {
    InstallLanguage();
    WhenStarted([&] {
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
        MoveAt(window_, 900, 500);
        driver().Key('F');
        for (int i = 0; i < kZooms; ++i)
            driver().Key(VK_OEM_6, ui::kNoMods, "]");
        ClickAt(Win_GetAppWindow(gViewPalette->WindowId), kShadedCell.x, kShadedCell.y);
        driver().OnIdle([&] {
            PopUpClass* palette = SurfMenus_Palette();
            ASSERT_NE(palette, nullptr);
            HWND cells = Win_GetAppWindow(palette->WindowId);
            int16_t cx = 0, cy = 0;
            palette->GetItemPos(0, &cx, &cy);
            const POINT cell = Screen(cells, cx + 15, cy + 12);
            Note("primitives cell", cell);
            driver().Advance(1000).Press(cells, cx + 15, cy + 12).Advance(300);
            driver().OnIdle([=, this] {
                PopUpClass* pop = SurfMenus_PopUp(kSurfPrimMenu);
                ASSERT_NE(pop, nullptr);
                int16_t px = 0, py = 0;
                pop->GetItemPos(2, &px, &py);
                const POINT item = Screen(Win_GetAppWindow(pop->WindowId), px + 15, py + 12);
                Note("Surf Block item", item);
                const POINT over = Local(cells, item.x, item.y);
                driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
                driver().Release(cells, over.x, over.y);
                const POINT a = ScreenOf(Pt3D(-2, 0, 0)), b = ScreenOf(Pt3D(2, 0, 0));
                Note("axis start", a);
                Note("axis end", b);
                ClickAt(a);
                ClickAt(b);
                MoveAt(window_, 1500, 900);
                driver().OnIdle([&] {
                    EXPECT_EQ(SurfMenus_PopUp(kSurfPrimMenu)->GetCurrentItem(), 2);
                    int covers = 0, sides = 0;
                    for (ASurfClass* s : Live<ASurfClass>()) {
                        covers += s->IsSubType(255) == 14;
                        sides += s->IsSubType(255) == 13;
                    }
                    EXPECT_EQ(covers, 2);
                    EXPECT_EQ(sides, 4);
                    const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                    SavePicture(frame, "real_surf_block.png");
                    CompareWithGrab(frame, "ZD_REAL_SURF_BLOCK", kLeft, kTop, kWidth, kHeight,
                                    16, 60);
                });
                driver().Key(VK_ESCAPE);
                driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
                CloseFrame();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
