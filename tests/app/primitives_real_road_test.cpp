// The torus and the slab as tests/app/real_primitives_road.sh makes them in the real
// program under Xvfb, through the same screen points and keys: Window > Solids, the iso view
// zoomed in and shaded; the primitives cell held and Torus chosen on its pop-out, its centre and
// a point of its ring clicked; the cell held again and Slab chosen, a polygon of three points
// clicked, the last one with a double-click. The frame's picture is compared with the real
// program's window grab named by ZD_REAL_PRIMITIVES; ZD_ROAD_PICTURES=folder writes it.
#include <cmath>

#include "common/ui/program_road.h"
#include "display/views/view_palette.h"
#include "solids/primitives/prim_regen.h"

namespace zdtest {
namespace {

using namespace w32;

// The screen points of the script (a 1920 x 1080 screen, the frame at its top left corner).
constexpr POINT kPrimitivesCell{55, 84}, kShadedCell{315, 403};
constexpr POINT kTorusItem{235, 84}, kSlabItem{115, 84};
// The iso view zoomed in five times: the torus's centre (-2, 2, 0) and a point of its ring
// (0, 2, 0); the slab's corners (1, -3, 0), (3, -3, 0) and (3, -1, 0).
constexpr POINT kTorusCentre{952, 437}, kOnRing{1049, 493};
constexpr POINT kSlab1{855, 661}, kSlab2{952, 717}, kSlab3{1049, 661};
constexpr int kZooms = 5;
// What the grab is compared over: the drawing area right of the palettes, above the bar.
constexpr int kLeft = 400, kTop = 250, kWidth = 1100, kHeight = 600;

class PrimitivesRealRoad : public ProgramRoadTest {
protected:
    PrimitivesRealRoad() : ProgramRoadTest(Options{.inchPerPixel = true}) {}
    void Click(POINT p) { ClickAt(window_, p.x, p.y); }
};

TEST_F(PrimitivesRealRoad, TheTorusAndTheSlabOfTheRealProgram) {
    InstallLanguage();
    WhenStarted([&] {
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
        MoveAt(window_, 900, 500);
        driver().Key('F');
        for (int i = 0; i < kZooms; ++i)
            driver().Key(VK_OEM_6, ui::kNoMods, "]");
        ClickAt(Win_GetAppWindow(gViewPalette->WindowId), kShadedCell.x, kShadedCell.y);
        driver().OnIdle([&] {
            HWND cells = Win_GetAppWindow(SolidMenus_Palette()->WindowId);
            // The torus by its centre and a point of its ring (the first-run method).
            ChooseAt(cells, kPrimitivesCell, kTorusItem);
            Click(kTorusCentre);
            Click(kOnRing);
            driver().OnIdle([&] {
                EXPECT_EQ(SolidMenus_PopUp(0)->GetCurrentItem(), 5);
                ASSERT_EQ(Solids().size(), 1u);
                SolidClass* torus = Solids()[0];
                EXPECT_EQ(torus->GetKind(), 151);
                Pt3D centre;
                double major = 0, minor = 0;
                SolidPrim_GetTorusGeometry(torus, &centre, &major, &minor);
                EXPECT_NEAR((centre - Pt3D(-2, 2, 0)).Length(), 0.0, 0.05);
                EXPECT_NEAR(major, 2.0, 0.05);
                EXPECT_NEAR(Volume(torus), 2 * M_PI * M_PI * major * minor * minor, 1e-9);
            });
            // The slab: three corners, the last with a double-click.
            driver().Advance(1000);
            ChooseAt(cells, kPrimitivesCell, kSlabItem);
            Click(kSlab1);
            Click(kSlab2);
            MoveAt(window_, kSlab3.x, kSlab3.y);
            const POINT last = Local(window_, kSlab3.x, kSlab3.y);
            driver().DoubleClick(window_, last.x, last.y);
            MoveAt(window_, 1500, 900);
            driver().OnIdle([&] {
                EXPECT_EQ(SolidMenus_PopUp(0)->GetCurrentItem(), 1);
                ASSERT_EQ(Solids().size(), 2u);
                SolidClass* slab = Solids()[1];
                EXPECT_EQ(slab->GetKind(), 110);
                const Pt3D a = SolidPrim_Point(slab, 0), b = SolidPrim_Point(slab, 1),
                           c = SolidPrim_Point(slab, 2);
                EXPECT_NEAR(Cross(b - a, c - a).Length() / 2.0, 2.0, 0.1) << "a right triangle";
                EXPECT_NEAR(Volume(slab), Cross(b - a, c - a).Length() / 2.0 * slab->Dim[0],
                            1e-9);
                const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                SavePicture(frame, "real_primitives.png");
                CompareWithGrab(frame, "ZD_REAL_PRIMITIVES", kLeft, kTop, kWidth, kHeight, 16,
                                60);
            });
            driver().Key(VK_ESCAPE);
            driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
