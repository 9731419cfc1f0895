// The Plane command in the running program on the headless host, on the road of its real run
// (tests/app/real_plane_road.sh): the block document opened, View > Isometric and Zoom All, the
// Shaded cell, Window >
// Surfaces, the primitives cell's Plane, a click in the block's middle (the plane along X
// through it, a marker) in the shaded view; with the display setting for clipping planes on,
// clipping switched on (the entity menu's toggle) with a red cap: the
// half of the block on the normal's side is cut away, the plane's square shows and the cut is
// filled red; Save As and Open: the plane keeps its size mode, clipping and cap colour.
// ZD_PLANE_REAL_DOC names the document of the real run and ZD_PLANE_REAL_GRAB its grab after the
// click, compared with the headless frame over the drawing area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/ui/program_road.h"
#include "display/render_options.h"
#include "entities/surf_class.h"
#include "select/menus/entity_menu.h"
#include "surfcmds/surf_palette.h"
#include "surfcmds/surf_cmd_plane.h"

namespace zdtest {
namespace {

using namespace w32;

bool IsRed(uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 60 && r > 2 * g + 30 && r > 2 * b + 30;
}

int RedPixels(const plat::Image& img) {
    int n = 0;
    for (uint32_t p : img.Pixels())
        n += IsRed(p) ? 1 : 0;
    return n;
}

class PlaneRoad : public OpenedDocumentRoad {
protected:
    // Window > Surfaces through the menu bar: the Window menu's third item.
    void ShowSurfacesPalette() {
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
    }
    // The primitives cell of the Surfaces palette held and Plane chosen on its pop-out.
    void ChoosePlane(std::function<void()> then) {
        PopUpClass* palette = SurfMenus_Palette();
        ASSERT_NE(palette, nullptr);
        HWND cells = Win_GetAppWindow(palette->WindowId);
        ASSERT_TRUE(IsWindowVisible(cells));
        int16_t cx = 0, cy = 0;
        palette->GetItemPos(0, &cx, &cy);
        Note("the primitives cell", Screen(cells, cx + 15, cy + 12));
        driver().Advance(1000).Press(cells, cx + 15, cy + 12).Advance(300);
        driver().OnIdle([=, this] {
            PopUpClass* pop = SurfMenus_PopUp(kSurfPrimMenu);
            ASSERT_NE(pop, nullptr);
            int16_t px = 0, py = 0;
            pop->GetItemPos(0, &px, &py);
            const POINT at = Screen(Win_GetAppWindow(pop->WindowId), px + 15, py + 12);
            Note("the Plane item", at);
            const POINT over = Local(cells, at.x, at.y);
            driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
            driver().Release(cells, over.x, over.y);
            driver().OnIdle([=] {
                EXPECT_EQ(SurfMenus_PopUp(kSurfPrimMenu)->GetCurrentItem(), 0);
                then();
            });
        });
    }
};

TEST_F(PlaneRoad, APlaneThroughTheBlockCutsItAndCapsTheCut) {
    const std::string document = RoadDocument("ZD_PLANE_REAL_DOC");
    const std::string saved = dir.file("plane.zd");
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    PlaneCmd_Reset();
    WhenStarted([&, this] {
        ASSERT_EQ(DocEntities()->Count(), 1) << "the document opened";
        driver().Menu(Cmd(132, 9));   // View > Isometric
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        ClickShaded();
        ShowSurfacesPalette();
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&, this] {
            const plat::Image before = ui::SnapshotClient(ModelWindow());
            FramePicture("plane_road_before.png");
            EXPECT_GT(PixelsOf(before, kBlockArgb), 500) << "the block is drawn";
            ChoosePlane([&, this, before] {
                // The block's middle (the work plane runs through it).
                ClickOn(Pt3D(0, 0, 0), "the block's middle");
                MoveAt(window_, 1000, 900);
                driver().OnIdle([&, this, before] {
                    const std::vector<SurfClass*> planes = Live<SurfClass>();
                    ASSERT_EQ(planes.size(), 1u);
                    SurfClass* plane = planes[0];
                    EXPECT_NEAR(plane->PlaneNormal.x, 1.0, 1e-9) << "way 1: along X";
                    EXPECT_NEAR(plane->Pts[0].x, 0.0, 0.05);
                    EXPECT_EQ(plane->sizeMode, 0) << "a new plane is a marker";
                    const plat::Image placed = ui::SnapshotClient(ModelWindow());
                    EXPECT_GT(ChangedAround(before, placed, PixelOf(plane->Pts[0]), 12), 10)
                        << "the marker at the click";
                    const plat::Image frame = FramePicture("plane_road_placed.png");
                    if (const char* grab = std::getenv("ZD_PLANE_REAL_GRAB"))
                        CompareWithRealGrab(frame, grab);
                });
                driver().Key(VK_ESCAPE);
                driver().OnIdle([&, this, before] {
                    SurfClass* plane = Live<SurfClass>()[0];
                    // The display setting that lets clipping planes cut (the shade options').
                    gRenderOptions->UseClipPlanes = 1;
                    EntityMenu_ToggleClipping(plane);
                    const RGB8 red(255, 0, 0);
                    plane->SetCapColorMode(3, &red);
                    ASSERT_EQ(plane->clipping, 1);
                    EXPECT_EQ(plane->sizeMode, 1) << "clipping sizes the marker to the model";
                    Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
                    driver().Move(window_, 1000, 901).Move(window_, 1001, 901);
                    driver().OnIdle([&, this, before] {
                        const plat::Image cut = ui::SnapshotClient(ModelWindow());
                        FramePicture("plane_road_cut.png");
                        EXPECT_GT(RedPixels(cut), 200) << "the cap in its colour";
                        // The block's far end on the normal's side is gone; its other end stays.
                        const POINT gone = PixelOf(Pt3D(1.8, 0, 0.5));
                        const POINT kept = PixelOf(Pt3D(-1.8, 0, 0.5));
                        EXPECT_GT(ChangedAround(before, cut, gone, 3), 20) << "cut away";
                        EXPECT_LT(ChangedAround(before, cut, kept, 3), 49) << "kept";
                        session.dialogs().ScriptSave(saved);
                    });
                    driver().Menu(Cmd(129, 6));
                    driver().Menu(Cmd(129, 4));
                    driver().OnIdle([&, this] { session.dialogs().ScriptOpen(saved); });
                    driver().Menu(Cmd(129, 2));
                    driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
                    driver().OnIdle([&, this] {
                        const std::vector<SurfClass*> back = Live<SurfClass>();
                        ASSERT_EQ(back.size(), 1u);
                        EXPECT_EQ(back[0]->sizeMode, 1);
                        EXPECT_EQ(back[0]->clipping, 1);
                        EXPECT_EQ(back[0]->capColorMode, 3);
                        EXPECT_EQ(back[0]->capColor.red, 255);
                        EXPECT_EQ(back[0]->capColor.green, 0);
                        EXPECT_EQ(Solids().size(), 1u);
                    });
                    CloseFrame();
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
