// The roads of the Surfaces palette in the running program on the headless host. Window >
// Surfaces through the menu bar shows the palette under the Tools palette; its Surf cell held
// and Revolution chosen turns a line drawn with the Lines tool about two clicked axis points
// into a shaded surface, a typed 90 turns it again by a quarter, and Edit > Undo takes back the
// angle, the surface and the line. Ruled between two lines survives Save As, Close and Open.
// The second road is the one tests/app/real_surfaces_road.sh drives in the real program under
// Xvfb through the same screen points: Window > Surfaces, two lines, Ruled between them; with
// ZD_SURFACES_REAL_PICTURE=file (the real program's grab) the two pictures are compared over
// the drawing area, and ZD_ROAD_PICTURES=folder writes the frame's picture.
#include <cmath>
#include <memory>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "model/gei_queries.h"
#include "surfaces/asurf_class.h"
#include "surfcmds/surf_palette.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr double kPi = 3.14159265358979323846;
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class SurfacesRoad : public InchPerPixelRoad {
protected:
    // Window > Surfaces through the menu bar: the Window menu's third item.
    void ShowSurfacesPalette() {
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
    }
    // The Surfaces palette's cell held, the pop-out's item chosen, then the step.
    void ChooseFromSurfacesCell(int16_t cell, int16_t menuId, int16_t item, const char* itemName,
                                std::function<void()> then) {
        PopUpClass* palette = SurfMenus_Palette();
        ASSERT_NE(palette, nullptr);
        HWND cells = Win_GetAppWindow(palette->WindowId);
        ASSERT_TRUE(IsWindowVisible(cells));
        int16_t cx = 0, cy = 0;
        palette->GetItemPos(cell, &cx, &cy);
        Note("Surfaces cell", Screen(cells, cx + 15, cy + 12));
        driver().Advance(1000).Press(cells, cx + 15, cy + 12).Advance(300);
        driver().OnIdle([=, this] {
            PopUpClass* pop = SurfMenus_PopUp(menuId);
            ASSERT_NE(pop, nullptr);
            int16_t px = 0, py = 0;
            pop->GetItemPos(item, &px, &py);
            const POINT at = Screen(Win_GetAppWindow(pop->WindowId), px + 15, py + 12);
            Note(itemName, at);
            const POINT over = Local(cells, at.x, at.y);
            driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
            driver().Release(cells, over.x, over.y);
            driver().OnIdle([=] {
                EXPECT_EQ(SurfMenus_PopUp(menuId)->GetCurrentItem(), item);
                then();
            });
        });
    }
    void DrawLine(const Pt3D& a, const Pt3D& b, const char* what) {
        ChooseLineTool(0);
        const POINT sa = ScreenOf(a), sb = ScreenOf(b);
        Note(what, sa);
        Note(what, sb);
        MoveAt(window_, sa.x - 4, sa.y - 4);
        ClickAt(sa);
        MoveAt(window_, sb.x - 4, sb.y - 4);
        ClickAt(sb);
        driver().Key(VK_ESCAPE);
    }
    static std::vector<ASurfClass*> SurfacesOf(int kind) {
        std::vector<ASurfClass*> out;
        for (ASurfClass* s : Live<ASurfClass>())
            if (s->IsSubType(255) == kind)
                out.push_back(s);
        return out;
    }
    static double Area(EntData* e) {
        double a = -1;
        EXPECT_TRUE(GEI_GetArea(e, &a));
        return a;
    }
    // The two ends of a live line.
    static void Ends(LineClass* l, Pt3D* a, Pt3D* b) {
        l->GetPts(a, 0);
        l->GetPts(b, 1);
    }
};

TEST_F(SurfacesRoad, ALineTurnedTurnedAgainAndUndoneThenARuledSurfaceReopened) {
    InstallLanguage();
    const std::string path = dir.file("surfaces.zd");
    WhenStarted([&] {
        DrawLine(Pt3D(40, -40, 0), Pt3D(40, 40, 0), "profile");
        ClickShaded();
        ShowSurfacesPalette();
        driver().OnIdle([&] {
            PopUpClass* palette = SurfMenus_Palette();
            ASSERT_NE(palette, nullptr);
            PopUpClass* tools = PopUp_MainToolPalette();
            ASSERT_NE(tools, nullptr);
            EXPECT_EQ(palette->PosX, tools->PosX);
            EXPECT_EQ(palette->PosY, SurfMenus_PaletteTop(tools));
            ASSERT_EQ(Live<LineClass>().size(), 1u);
            const plat::Image empty = ui::SnapshotClient(window_);
            ChooseFromSurfacesCell(1, kSurfMenu, kSurfItemRevolution, "Revolution item", [=,
                                                                                         this] {
                EXPECT_STREQ(PaletteTools_Running(), "SurfTool_Run");
                ClickOn(Pt3D(40, 0, 0), "the profile");
                ClickOn(Pt3D(0, -40, 0), "axis start");
                ClickOn(Pt3D(0, 40, 0), "axis end");
                MoveAt(window_, 900, 800);
                const POINT probe = PixelOf(Pt3D(-30, 0, 0));
                auto area = std::make_shared<double>(0.0);
                driver().OnIdle([=, this] {
                    const std::vector<ASurfClass*> made = SurfacesOf(12);
                    ASSERT_EQ(made.size(), 1u);
                    Pt3D a, b;
                    Ends(Live<LineClass>()[0], &a, &b);
                    const double r = std::fabs(a.x - made[0]->RefPts(0).x);
                    *area = Area(made[0]);
                    EXPECT_NEAR(*area, 2 * kPi * r * (b - a).Length(), 1e-3 * *area);
                    EXPECT_GT(ChangedAround(empty, ui::SnapshotClient(window_), probe, 3), 10)
                        << "the shaded surface on the far side of the axis";
                });
                driver().Key('9').Key('0').Key(VK_RETURN);
                MoveAt(window_, 901, 800);
                driver().OnIdle([=, this] {
                    const std::vector<ASurfClass*> made = SurfacesOf(12);
                    ASSERT_EQ(made.size(), 1u);
                    EXPECT_NEAR(Area(made[0]), *area / 4, 1e-3 * *area);
                    EXPECT_LT(ChangedAround(empty, ui::SnapshotClient(window_), probe, 3), 3)
                        << "a quarter turn leaves the far side";
                });
                driver().Key(VK_ESCAPE);
                driver().Menu(Cmd(130, 1));
                // Between commands the main loop keeps the surface as a plain one (its body).
                driver().OnIdle([=, this] { ASSERT_EQ(Live<ASurfClass>().size(), 1u); });
                driver().Menu(Cmd(130, 1)).Menu(Cmd(130, 1));
                driver().OnIdle([=, this] {
                    EXPECT_TRUE(Live<ASurfClass>().empty());
                    EXPECT_TRUE(Live<LineClass>().empty()) << "the document is empty again";
                });
                // Ruled between two lines, then the file round trip.
                DrawLine(Pt3D(-40, -40, 0), Pt3D(40, -40, 0), "first rule");
                DrawLine(Pt3D(-40, 40, 0), Pt3D(40, 40, 0), "second rule");
                driver().OnIdle([=, this] {
                    ChooseFromSurfacesCell(1, kSurfMenu, kSurfItemRuled, "Ruled item", [=, this] {
                        ClickOn(Pt3D(0, -40, 0), "first rule");
                        ClickOn(Pt3D(0, 40, 0), "second rule");
                        MoveAt(window_, 900, 800);
                        driver().OnIdle([=, this] {
                            ASSERT_EQ(SurfacesOf(11).size(), 1u);
                            *area = Area(SurfacesOf(11)[0]);
                            EXPECT_NEAR(*area, 6400, 400);
                            session.dialogs().ScriptSave(path);
                        });
                        driver().Key(VK_ESCAPE);
                        driver().Menu(Cmd(129, 6));
                        driver().Menu(Cmd(129, 4));
                        driver().Menu(Cmd(129, 1));
                        driver().OnIdle([=, this] { session.dialogs().ScriptOpen(path); });
                        driver().Menu(Cmd(129, 2));
                        driver().Move(Win_FrameWindow(), 5, 5);
                        driver().Move(Win_FrameWindow(), 6, 6);
                        driver().OnIdle([=, this] {
                            const std::vector<ASurfClass*> back = Live<ASurfClass>();
                            ASSERT_EQ(back.size(), 1u);
                            EXPECT_NE(back[0]->Body, nullptr);
                            EXPECT_NEAR(Area(back[0]), *area, 1e-6 * *area);
                            EXPECT_EQ(Live<LineClass>().size(), 2u);
                        });
                        CloseFrame();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfacesRoad, RuledBetweenTwoLinesAsTheRealProgramDrawsIt) {
    InstallLanguage();
    WhenStarted([&] {
        DrawLine(Pt3D(-40, -40, 0), Pt3D(40, -40, 0), "first rule");
        DrawLine(Pt3D(-40, 40, 0), Pt3D(40, 40, 0), "second rule");
        ClickShaded();
        ShowSurfacesPalette();
        driver().OnIdle([&] {
            ChooseFromSurfacesCell(1, kSurfMenu, kSurfItemRuled, "Ruled item", [&] {
                ClickOn(Pt3D(0, -40, 0), "first rule");
                ClickOn(Pt3D(0, 40, 0), "second rule");
                driver().Key(VK_ESCAPE);
                MoveAt(window_, 900, 800);
                driver().OnIdle([&] {
                    ASSERT_EQ(Live<ASurfClass>().size(), 1u);
                    EXPECT_NEAR(Area(Live<ASurfClass>()[0]), 6400, 400);
                    CompareWithGrab("ZD_SURFACES_REAL_PICTURE", "surfaces_road.png", 500, 120,
                                    900, 700);
                });
                QuitWithoutSaving();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
