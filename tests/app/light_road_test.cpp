// The Light tools in the running program on the headless host, on the road of its real run
// (tests/app/real_light_road.sh): the block document opened, View > Isometric and Zoom All,
// the Shaded cell, Window > Show Light Palette, the Spot cell and two clicks beside the block:
// one spot light, selected, one undo step; the shaded block is lit by it instead of the head
// light. A first Escape empties the selection and the Spot tool starts again, a second one
// returns to the Select tool; Edit > Undo takes the light away and the head light comes back. ZD_LIGHT_REAL_DOC names the document
// of the real run and ZD_LIGHT_REAL_GRAB its grab after the light was placed, compared with
// the headless frame over the drawing area. A spot added above the block shows in the top view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "common/ui/program_road.h"
#include "display/light_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "menus/popup_class.h"
#include "render/light_tools.h"
#include "select/palette_tools.h"
#include "renderdata/light_class.h"

namespace zdtest {
namespace {

using namespace w32;

class LightRoad : public OpenedDocumentRoad {
protected:
    void ClickLightCell(int16_t item, const char* what) {
        PopUpClass* palette = LightTool_Palette();
        ASSERT_NE(palette, nullptr);
        HWND cells = Win_GetAppWindow(palette->WindowId);
        ASSERT_TRUE(IsWindowVisible(cells));
        const POINT at = ItemOnScreen(palette, item);
        Note(what, at);
        ClickAt(cells, at.x, at.y);
        driver().Advance(600);
    }
};

TEST_F(LightRoad, ASpotLightPlacedFromTheLightPaletteLightsTheShadedBlock) {
    const std::string document = RoadDocument("ZD_LIGHT_REAL_DOC");
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    WhenStarted([&, this] {
        ASSERT_EQ(DocEntities()->Count(), 1) << "the document opened";
        driver().Menu(Cmd(132, 9));   // View > Isometric
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        ClickShaded();
        driver().Menu(Cmd(138, 6));  // Window > Show Light Palette
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&, this] {
            const plat::Image before = ui::SnapshotClient(ModelWindow());
            FramePicture("light_road_before.png");
            EXPECT_GT(PixelsOf(before, kBlockArgb) + 1, 0);
            ClickLightCell(1, "the Spot cell");
            ClickOn(Pt3D(-2.6, -1.6, 0), "the spot's position");
            ClickOn(Pt3D(0, 0, 0), "the point it aims at");
            MoveAt(window_, 1000, 900);
            driver().OnIdle([&, this, before] {
                const std::vector<LightClass*> lights = Live<LightClass>();
                EXPECT_STREQ(PaletteTools_Running(), "LightTool");
                ASSERT_EQ(lights.size(), 1u);
                LightClass* spot = lights[0];
                EXPECT_EQ(spot->Kind(), LIGHT_SPOT);
                EXPECT_DOUBLE_EQ(spot->Data().intensity, 0.75);
                EXPECT_NEAR(spot->RefPts(1).x, 0.0, 0.1);
                EXPECT_EQ(gSelect->ItemEntity(0), spot);
                ASSERT_NE(DocUndo()->TopUndoCmd(), nullptr);
                EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), "Spot Light");
                // The list lights the display with the spot and the default ambient light.
                LIGHT_BuildLightList(0);
                ASSERT_EQ(gLightCount, 2);
                EXPECT_EQ(gLightList[0], spot);
                EXPECT_EQ(gLightList[1], LIGHT_DefaultAmbientLight());
                const plat::Image lit = ui::SnapshotClient(ModelWindow());
                const plat::Image frame = FramePicture("light_road_spot.png");
                EXPECT_GT(ChangedAround(before, lit, PixelOf(Pt3D(0, 0, 0.5)), 10), 100)
                    << "the block's top is lit another way";
                if (const char* grab = std::getenv("ZD_LIGHT_REAL_GRAB"))
                    CompareWithRealGrab(frame, grab);
                driver().OnIdle([&, this, before] {
                    // The first Escape only empties the selection: the Spot tool starts again.
                    driver().Key(VK_ESCAPE);
                    driver().Move(window_, 1000, 901);
                    driver().OnIdle([] {
                        EXPECT_EQ(gSelect->GetCount(), 0);
                        EXPECT_STREQ(PaletteTools_Running(), "LightTool");
                    });
                    // The second, with nothing selected, returns to the Select tool.
                    driver().Key(VK_ESCAPE);
                    driver().Move(window_, 1000, 902);
                    driver().OnIdle([] { EXPECT_STRNE(PaletteTools_Running(), "LightTool"); });
                    driver().Menu(Cmd(130, 1));  // Edit > Undo
                    driver().Move(window_, 1000, 902).Move(window_, 1001, 902);
                    driver().OnIdle([&, this, before] {
                        EXPECT_TRUE(Live<LightClass>().empty()) << "undo removes the light";
                        LIGHT_BuildLightList(0);
                        ASSERT_EQ(gLightCount, 2);
                        EXPECT_EQ(gLightList[1], LIGHT_DefaultHeadLight());
                        const plat::Image back = ui::SnapshotClient(ModelWindow());
                        EXPECT_LT(ChangedAround(before, back, PixelOf(Pt3D(0, 0, 0.5)), 10), 20)
                            << "the head light lights it as before";
                        QuitWithoutSaving();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

// A spot light above the block, added as the light entity, shows its symbol in the top view
// at every height, in the wireframe and in the shaded view alike (the view's depth range must
// reach the light, not only the block).
TEST_F(LightRoad, ASpotLightAboveTheBlockShowsInTheTopViewWireframeAndShaded) {
    const std::string document = RoadDocument("ZD_LIGHT_REAL_DOC");
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    WhenStarted([&, this] {
        ASSERT_EQ(DocEntities()->Count(), 1) << "the document opened";
        driver().Menu(Cmd(132, 5));   // View > Top
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        driver().Move(ModelWindow(), 5, 5);
        struct Case {
            const char* what;
            double height;
            bool shaded;
        };
        static const Case cases[] = {{"wireframe, at 0", 0, false},
                                     {"wireframe, at 2", 2, false},
                                     {"wireframe, at 6", 6, false},
                                     {"shaded, at 0", 0, true},
                                     {"shaded, at 2", 2, true},
                                     {"shaded, at 6", 6, true}};
        auto step = std::make_shared<std::function<void(size_t)>>();
        *step = [&, this, step](size_t i) {
            if (i == std::size(cases)) {
                driver().Quit();  // the lights were added without an undo step: nothing to save
                return;
            }
            const Case c = cases[i];
            if (i == 3)
                ClickShaded();
            driver().Move(ModelWindow(), 6, 5 + static_cast<int>(i));
            driver().OnIdle([&, this, step, i, c] {
                const plat::Image before = ui::SnapshotClient(ModelWindow());
                // Beside the block, aimed along +x at the height it hangs at.
                const Pt3D at(-3.2, 0, c.height), aim(-1.2, 0, c.height);
                auto* spot = new LightClass(LIGHT_SPOT, at, aim - at, 0.75);
                DocEntities()->Add(spot);
                const Pt3D points[2] = {at, aim};
                spot->AssignPts(points, 2);
                spot->Changed();
                ViewClass::HandleViewCommand(gMainView, 1);
                driver().Move(ModelWindow(), 7, 5 + static_cast<int>(i));
                driver().OnIdle([&, this, step, i, c, before, spot, at] {
                    SCOPED_TRACE(c.what);
                    const plat::Image shown = ui::SnapshotClient(ModelWindow());
                    // The arrow along the spot's axis, away from the block.
                    const double s = LightClass::SymbolUnit();
                    EXPECT_GT(ChangedAround(before, shown, PixelOf(at + Pt3D(1.5 * s, 0, 0)), 3), 3)
                        << "the spot's symbol is drawn";
                    spot->SetDeleted(1);
                    spot->Changed();
                    ViewClass::HandleViewCommand(gMainView, 1);
                    (*step)(i + 1);
                });
            });
        };
        (*step)(0);
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
