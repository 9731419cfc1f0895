// The roads of the Surfaces palette's primitives and fillet in the running program on the
// headless host: Surf Cylinder from two clicks in an iso view is drawn shaded with its caps, a
// typed diameter of 4 builds it wider, and Edit > Undo empties the document; Fillet rounds the
// corner between two surfaces made by Ruled, picked by their faces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/ui/program_road.h"
#include "document/selection/select_set.h"
#include "curves/line_class.h"
#include "menus/popup_click.h"
#include "model/gei_queries.h"
#include "surfaces/asurf_class.h"
#include "surfcmds/surf_cmd_features.h"
#include "surfcmds/surf_cmd_prims.h"
#include "surfcmds/surf_cmd_skins.h"
#include "surfcmds/surf_palette.h"

namespace zdtest {
namespace {

using namespace w32;

// Drives the program through a queue: a test hands over input and idle steps, and Run works
// through them in order, so a check sees what the input queued before it has done. Steps queue
// further steps from inside, since positions in the window can be worked out only once the view is
// set. Surfaces are judged by their kind, their area and the pixels changed since an earlier
// picture. A step's locals are gone when its nested steps run, so those capture by value.
constexpr double kPi = 3.14159265358979323846;

class SurfacePrimsRoad : public ProgramRoadTest {
protected:
    SurfacePrimsRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    // An iso view of +-6 inches, shaded, with the Surfaces palette shown.
    void ShadedIsoWithSurfaces() {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        // The view is set at once, not queued, so a caller can turn model points into pixels as
        // soon as this returns; the click and menu command below are only queued.
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(7, &sx, &sy);
        driver().Click(Win_GetAppWindow(gViewPalette->WindowId), sx + 15, sy + 12);
        driver().Menu(Cmd(138, kSurfacesWindowSlot));
    }
    // The pop-up's item made current and its palette cell's command posted, as choosing the
    // item in the pop-out does.
    void Choose(int16_t menuId, int16_t item) {
        driver().OnIdle([=] {
            ASSERT_NE(SurfMenus_PopUp(menuId), nullptr);
            SurfMenus_PopUp(menuId)->SetCurrentItem(item);
            // The cell number counts from kSurfPrimMenu, which is itself cell 0.
            PopUp_PostCommand(kSurfacesPaletteId, static_cast<int16_t>(menuId - kSurfPrimMenu));
        });
    }
    void Click(const Pt3D& p) {
        const POINT px = PixelOf(p);
        driver().Move(window_, px.x, px.y).Click(window_, px.x, px.y).Advance(1000);
    }
    static std::vector<ASurfClass*> SurfacesOf(int kind) {
        std::vector<ASurfClass*> out;
        // With 255 IsSubType gives back the kind number itself, hence the comparison instead of a
        // plain truth test.
        for (ASurfClass* s : Live<ASurfClass>())
            if (s->IsSubType(255) == kind)
                out.push_back(s);
        return out;
    }
    static double Area(EntData* e) {
        // Starts at a value no area can have, so a failed query does not pass for a real result.
        double a = -1;
        EXPECT_TRUE(GEI_GetArea(e, &a));
        return a;
    }
    static constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
};

TEST_F(SurfacePrimsRoad, ASurfCylinderFromTwoClicksIsShadedATypedDiameterWidensItAndUndoClearsIt) {
    InstallLanguage();
    // Shared pointers, because by-value captures would otherwise give each step its own copy and
    // the later checks would not see what an earlier step stored.
    auto empty = std::make_shared<plat::Image>();
    auto narrow = std::make_shared<int>(0);
    driver().OnIdle([&] {
        ShadedIsoWithSurfaces();
        driver().OnIdle([=, this] { *empty = ui::SnapshotClient(window_); });
        Choose(kSurfPrimMenu, 3);
        Click(Pt3D(-2, 0, 0));
        Click(Pt3D(2, 0, 0));
        driver().Move(window_, 5, 5);
        const POINT middle = PixelOf(Pt3D(0, 0, 0));
        driver().OnIdle([=, this] {
            ASSERT_EQ(SurfacesOf(13).size(), 1u);
            EXPECT_EQ(SurfacesOf(14).size(), 2u);
            EXPECT_EQ(SurfacesOf(22).size(), 3u);
            // Side area 2 * pi * r * length: radius 1 and the 4 inches between the clicks give
            // about 25.13. The tolerance leaves room for clicks landing on whole pixels.
            EXPECT_NEAR(Area(SurfacesOf(13)[0]), 2 * kPi * 1 * 4, 0.05);
            const plat::Image shot = ui::SnapshotClient(window_);
            SavePicture(shot, "surf-cylinder.png");
            EXPECT_GT(ChangedAround(*empty, shot, middle, 3), 10) << "the shaded side";
            EXPECT_GT(ChangedAround(*empty, shot, PixelOf(Pt3D(2, 0, 0)), 3), 10)
                << "the cap at the far end";
            *narrow = ChangedAround(*empty, shot, middle, 150);
        });
        // Typed while the command still runs: diameter 4 means radius 2, so the area doubles to
        // about 50.27 with still one surface of kind 13.
        driver().Key('4').Key(VK_RETURN);
        driver().Move(window_, 6, 6);
        driver().OnIdle([=, this] {
            ASSERT_EQ(SurfacesOf(13).size(), 1u);
            EXPECT_NEAR(Area(SurfacesOf(13)[0]), 2 * kPi * 2 * 4, 0.05);
            const plat::Image shot = ui::SnapshotClient(window_);
            SavePicture(shot, "surf-cylinder-wide.png");
            EXPECT_GT(ChangedAround(*empty, shot, middle, 150), *narrow + 100) << "wider";
        });
        // The command is left first, so that the undo acts on the finished cylinder; one step must
        // remove its side and its other parts together.
        driver().Key(VK_ESCAPE);
        driver().Menu(Cmd(130, 1));
        driver().Move(window_, 7, 7);
        driver().OnIdle([=, this] {
            EXPECT_TRUE(Live<EntData>().empty()) << "the document is empty again";
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfacePrimsRoad, AFilletBetweenTwoRuledSurfacesPickedByTheirFaces) {
    InstallLanguage();
    driver().OnIdle([&] {
        ShadedIsoWithSurfaces();
        driver().OnIdle([=, this] {
            // A floor and a wall at right angles, each ruled between two lines.
            const Pt3D ends[2][4] = {
                {Pt3D(0, -3, 0), Pt3D(0, 3, 0), Pt3D(4, -3, 0), Pt3D(4, 3, 0)},
                {Pt3D(0, -3, 0), Pt3D(0, 3, 0), Pt3D(0, -3, 4), Pt3D(0, 3, 4)}};
            for (const auto& e : ends) {
                // Both lines run from y = -3 to y = 3, which keeps the ruled sheet flat instead of
                // crossing over.
                auto* a = new LineClass(e[0], e[1]);
                auto* b = new LineClass(e[2], e[3]);
                DocEntities()->Add(a);
                DocEntities()->Add(b);
                // MakeRuled takes its two lines from the selection, so the first pair must not
                // linger when the wall is built.
                gSelect->DeselectAll(0);
                gSelect->SelectEntity(a, 0, 1, 0);
                gSelect->SelectEntity(b, 0, 1, 0);
                ASSERT_NE(SurfCmd_MakeRuled(), nullptr);
            }
            gSelect->DeselectAll(1);
        });
        Choose(kSurfFeatureMenu, 3);
        Click(Pt3D(2.5, 0, 0));
        Click(Pt3D(0, 0, 2.5));
        driver().Move(window_, 5, 5);
        driver().OnIdle([=, this] {
            const std::vector<ASurfClass*> fillets = SurfacesOf(kSurfKindFillet);
            ASSERT_EQ(fillets.size(), 1u);
            // At a right angle the fillet is a quarter cylinder along the shared edge, 6 long: a
            // radius of 0.5 would give pi / 2 * 0.5 * 6, about 4.71.
            EXPECT_NEAR(Area(fillets[0]), kPi / 2 * SurfCmd_Settings().filletRadius * 6, 1e-3);
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
