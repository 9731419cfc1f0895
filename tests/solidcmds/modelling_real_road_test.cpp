// The modelling road as tests/solidcmds/real_modelling_road.sh drives it in the real program
// under Xvfb, through the same screen points and keys: Window > Solids, the iso view zoomed in
// and shaded; a block by its corners, a cylinder by its axis through it (chosen on the
// primitives pop-out), an Escape while the cylinder command waits; the Select tool's click on
// the block and Shift-click on the cylinder, Subtract chosen on the features pop-out; a circle
// extruded by the profiles pop-out's Extrude; File > Save As, Close and Open. The frame's
// pictures after the subtraction and after reopening are compared with the real program's
// window grabs named by ZD_REAL_SUBTRACT and ZD_REAL_REOPENED; ZD_ROAD_PICTURES=folder writes
// them.
#include <cmath>

#include "curves/circle_class.h"
#include "display/view_palette.h"
#include "input/message_line.h"
#include "solidcmds/road_fixture.h"

namespace zdtest {
namespace {

using namespace w32;

// The screen points of the script (a 1920 x 1080 screen, the frame at its top left corner).
constexpr POINT kPrimitivesCell{55, 84}, kProfilesCell{55, 108}, kFeaturesCell{55, 132};
constexpr POINT kSelectCell{15, 84}, kCirclesCell{15, 156}, kShadedCell{315, 403};
constexpr POINT kUp1{900, 600}, kUp2{900, 500};
constexpr POINT kCylinderItem{175, 84}, kSubtractItem{115, 132}, kExtrudeItem{115, 108};
// The iso view zoomed in five times: (-2, -2, 0), (2, 2, 0) and (2, 2, 1.5), the block's
// corners; (-5, 0, 0) and (5, 0, 0), the cylinder's axis; (-1, 1.2, 1.5) on the block's top
// face and (4.5, 0, 0.7) on the cylinder beside the block; the circle's centre (-1, -4.5, 0) and
// a point on it (0, -4.5, 0).
constexpr POINT kCorner1{758, 549}, kCorner2{1145, 549}, kHeight{1145, 465};
constexpr POINT kAxis1{710, 409}, kAxis2{1194, 689};
constexpr POINT kOnBlock{962, 403}, kOnCylinder{1170, 636};
constexpr POINT kCentre{685, 647}, kOnCircle{733, 675};
constexpr int kZooms = 5;
// What the grabs are compared over: the drawing area right of the palettes, above the bar.
constexpr int kLeft = 400, kTop = 250, kWidth = 1100, kHeightPx = 550;

class ModellingRealRoad : public ProgramRoadTest {
protected:
    void Click(POINT p) { ClickAt(window_, p.x, p.y); }
    // The iso view, zoomed in, shaded: the keys and the click of the script.
    void IsoShaded(int zooms) {
        MoveAt(window_, 900, 500);
        driver().Key('F');
        for (int i = 0; i < zooms; ++i)
            driver().Key(VK_OEM_6, ui::kNoMods, "]");
        ClickAt(Win_GetAppWindow(gViewPalette->WindowId), kShadedCell.x, kShadedCell.y);
    }
    // The shown solids, the hidden ones counted apart.
    static std::vector<SolidClass*> Shown() {
        std::vector<SolidClass*> out;
        for (SolidClass* s : Solids())
            if (s->IsDisplayable())
                out.push_back(s);
        return out;
    }
    static int Hidden() { return static_cast<int>(Solids().size() - Shown().size()); }
};

TEST_F(ModellingRealRoad, TheModellingRoadOfTheRealProgram) {
    InstallLanguage();
    const std::string path = dir.file("real_road.zd");
    double block = 0.0, cylinder = 0.0, subtracted = 0.0, extruded = 0.0;
    WhenStarted([&] {
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
        IsoShaded(kZooms);
        driver().OnIdle([&] {
            HWND cells = Win_GetAppWindow(SolidMenus_Palette()->WindowId);
            // The block: the primitives cell opens on the Block command (corners).
            ClickAt(cells, kPrimitivesCell.x, kPrimitivesCell.y);
            Click(kCorner1);
            Click(kCorner2);
            Click(kHeight);
            driver().OnIdle([&] {
                const std::vector<SolidClass*> shown = Shown();
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0]->GetKind(), 122);
                block = Volume(shown[0]);
                EXPECT_NEAR(block, 4 * 4 * 1.5, 0.5) << "corners clicked to the pixel";
            });
            // The cylinder by its axis, chosen on the pop-out; an Escape while it waits.
            driver().Advance(1000);
            ChooseAt(cells, kPrimitivesCell, kCylinderItem);
            Click(kAxis1);
            Click(kAxis2);
            driver().Key(VK_ESCAPE);
            driver().OnIdle([&] {
                EXPECT_EQ(SolidMenus_PopUp(0)->GetCurrentItem(), 3);
                const std::vector<SolidClass*> shown = Shown();
                ASSERT_EQ(shown.size(), 2u);
                EXPECT_EQ(shown[1]->GetKind(), 141);
                cylinder = Volume(shown[1]);
                EXPECT_NEAR(cylinder, M_PI * 10, 0.5);
            });
            // The Select tool: the block, then the cylinder with Shift; Subtract.
            ClickAt(tools_, kSelectCell.x, kSelectCell.y);
            Click(kOnBlock);
            driver().KeyDown(VK_SHIFT);
            Click(kOnCylinder);
            driver().KeyUp(VK_SHIFT);
            driver().OnIdle([&] { EXPECT_EQ(gSelect->GetCount(), 2); });
            driver().Advance(1000);
            ChooseAt(cells, kFeaturesCell, kSubtractItem);
            MoveAt(window_, 1500, 900);
            driver().OnIdle([&] {
                EXPECT_EQ(SolidMenus_PopUp(2)->GetCurrentItem(), 1);
                const std::vector<SolidClass*> shown = Shown();
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0]->GetKind(), SOLID_KIND_SUBTRACT);
                subtracted = Volume(shown[0]);
                // The cylinder crosses the block over 4 units with the upper half of its section.
                EXPECT_NEAR(subtracted, block - M_PI * 4 / 2, 1e-6);
                EXPECT_EQ(Hidden(), 2);
                const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                SavePicture(frame, "real_road_subtract.png");
                CompareWithGrab(frame, "ZD_REAL_SUBTRACT", kLeft, kTop, kWidth, kHeightPx, 16, 60);
            });
            // The circle by its centre and a point, extruded by the profiles pop-out's Extrude.
            ClickAt(tools_, kCirclesCell.x, kCirclesCell.y);
            Click(kCentre);
            Click(kOnCircle);
            driver().Advance(1000);
            ChooseAt(cells, kProfilesCell, kExtrudeItem);
            // The new circle is still selected: Extrude takes it and asks for two points; they are
            // clicked one above the other in the front view (the view plane there), then the iso
            // view comes back at the same zoom.
            MoveAt(window_, 900, 500);
            driver().Key('S');
            Click(kUp1);
            Click(kUp2);
            driver().Key('F');
            driver().Key(VK_ESCAPE);
            MoveAt(window_, 1500, 900);
            driver().OnIdle([&] {
                EXPECT_EQ(SolidMenus_PopUp(1)->GetCurrentItem(), 1);
                const std::vector<SolidClass*> shown = Shown();
                ASSERT_EQ(shown.size(), 2u);
                // Flattened between commands.
                EXPECT_EQ(shown[1]->GetKind(), SOLID_KIND_BODY);
                extruded = Volume(shown[1]);
                EXPECT_GT(extruded, 0.1);
            });
            // File > Save As, Close, Open through the menu bar's keys.
            driver().OnIdle([&] { session.dialogs().ScriptSave(path); });
            driver().Key('F', ui::kAlt).Key('A');
            driver().Key('F', ui::kAlt).Key('C');
            driver().OnIdle([&] {
                EXPECT_EQ(DocWindow(), nullptr);
                session.dialogs().ScriptOpen(path);
            });
            driver().Key('F', ui::kAlt).Key('O');
            driver().OnIdle([&] {
                window_ = DocWindow();
                ASSERT_NE(window_, nullptr);
                // The document brings its view back, zoomed in as it was saved.
                IsoShaded(0);
                MoveAt(window_, 1500, 900);
                driver().OnIdle([&] {
                    const std::vector<SolidClass*> shown = Shown();
                    ASSERT_EQ(shown.size(), 2u);
                    EXPECT_EQ(shown[0]->GetKind(), SOLID_KIND_BODY);
                    EXPECT_NEAR(Volume(shown[0]), subtracted, 1e-9);
                    EXPECT_NEAR(Volume(shown[1]), extruded, 1e-9);
                    // The Boolean's used-up inputs, which the flattened result no longer links,
                    // are saved but not kept by the reader.
                    EXPECT_EQ(Hidden(), 0);
                    // The open's phase messages are gone: the Select tool's prompt is back.
                    EXPECT_STREQ(MsgLine_GetShown(), MsgLine_GetPrompt());
                    EXPECT_STRNE(MsgLine_GetShown(), "");
                    const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                    SavePicture(frame, "real_road_reopened.png");
                    CompareWithGrab(frame, "ZD_REAL_REOPENED", kLeft, kTop, kWidth, kHeightPx,
                                    16, 60);
                });
                CloseFrame();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
