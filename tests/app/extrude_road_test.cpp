// The road of the Extrude command in the running program on the headless host, the one tests/app/real_extrude_road.sh drives in the real program under
// Xvfb, through the same screen points and keys: the Circles cell and two clicks draw a circle
// in the top view, the Isometric View and Zoom All keys, the view palette's Shaded cell, Window >
// Solids through the keyboard, the Profiles cell held and Extrude chosen on its pop-out, the
// message line's method field set to "along the normal" through its pop-up list, a length typed
// in and a click on the circle give a shaded cylinder, with the circle's far half hidden behind
// it. ZD_ROAD_PICTURES=folder writes the
// frame's picture; ZD_EXTRUDE_REAL_PICTURE=file (the real program's window grab) is compared
// with it over the drawing area. Edit > Undo then takes the cylinder away and leaves the
// circle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/tool_opts.h"
#include "input/message_line.h"
#include "solidcmds/solid_crv.h"
#include "solids/features/feature_regen.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr double kPi = 3.14159265358979323846;

class ExtrudeRoad : public RealRoad {
protected:
    static std::vector<CircleClass*> Circles() { return Live<CircleClass>(); }
    plat::Image before_;
};

TEST_F(ExtrudeRoad, TheExtrudeRoadOfTheRealProgram) {
    InstallLanguage();
    WhenStarted([&] {
        // The Circles cell: a centre-point circle, centre and a point of its rim.
        ClickAt(tools_, 15, 157);
        ClickAt(window_, 500, 400);
        MoveAt(window_, 550, 400);
        MoveAt(window_, 600, 400);
        ClickAt(window_, 620, 400);
        // The Isometric View key, then Zoom All (the standard view keeps the window size it was
        // made for; Zoom All fits the circle to the window as it is now).
        driver().Key('F').Key('E');
        driver().OnIdle([&] {
            ASSERT_EQ(Circles().size(), 1u);
            EXPECT_EQ(gCurrentView->Header.subtype, 7) << "the isometric view";
            ClickShaded();
            ShowSolidsPalette();
            driver().OnIdle([&] {
                PopUpClass* palette = SolidMenus_Palette();
                ASSERT_NE(palette, nullptr);
                HWND cells = Win_GetAppWindow(palette->WindowId);
                int16_t cx = 0, cy = 0;
                palette->GetItemPos(1, &cx, &cy);
                Note("Profiles cell", Screen(cells, cx + 15, cy + 12));
                driver().Press(cells, cx + 15, cy + 12).Advance(300);
                driver().OnIdle([&, cells] {
                    PopUpClass* profiles = SolidMenus_PopUp(1);
                    ASSERT_NE(profiles, nullptr);
                    HWND out = Win_GetAppWindow(profiles->WindowId);
                    int16_t px = 0, py = 0;
                    profiles->GetItemPos(1, &px, &py);
                    const POINT item = Screen(out, px + 15, py + 12);
                    Note("Extrude item", item);
                    const POINT over = Local(cells, item.x, item.y);
                    driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
                    driver().Release(cells, over.x, over.y);
                    driver().OnIdle([&] {
                        EXPECT_STREQ(PaletteTools_Running(), "SolidTool_RunProfiles");
                        EXPECT_EQ(SolidMenus_PopUp(1)->GetCurrentItem(), 1);
                        ASSERT_NE(gMsgLine, nullptr);
                        // The method field of the message line and its list's first item.
                        const MessageLine::Rect16 f = gMsgLine->fields[0];
                        HWND line = Win_GetAppWindow(gMsgLineWindow);
                        // Near its right end: the palettes float over its left part.
                        const POINT field = Screen(line, f.right - 12, (f.top + f.bottom) / 2);
                        Note("method field", field);
                        ClickAt(line, field.x, field.y);
                        driver().Key(VK_DOWN).Key(VK_RETURN);
                        // 20 typed into the length field (the bar's current field) and Enter.
                        driver().Key('2').Key('0').Key(VK_RETURN);
                        driver().OnIdle([&] {
                            EXPECT_EQ(gLastExtrudeSelect, 1) << "along the profile's normal";
                            EXPECT_DOUBLE_EQ(SolidCrv_Values().length, 20.0);
                            // The circle's rim on the screen, nearest the viewer.
                            CircleClass* circle = Circles()[0];
                            Pt3D centre;
                            circle->GetPts(&centre, 0);
                            const double r = circle->GetRadius();
                            const POINT rim = ScreenOf(centre + Pt3D(0, -r, 0));
                            std::fprintf(stderr, "road: circle rim at %ld %ld (radius %g)\n",
                                         static_cast<long>(rim.x), static_cast<long>(rim.y), r);
                            before_ = ui::SnapshotClient(window_);
                            ClickAt(window_, rim.x, rim.y);
                            MoveAt(window_, 900, 800);
                            driver().OnIdle([&, r] {
                                const std::vector<SolidClass*> solids = Solids();
                                ASSERT_EQ(solids.size(), 1u);
                                EXPECT_EQ(solids[0]->GetKind(), SOLID_KIND_EXTRUDE);
                                EXPECT_EQ(solids[0]->S2, 1);
                                EXPECT_NEAR(Volume(solids[0]),
                                            kPi * r * r * SolidCrv_Values().length, 1e-6);
                                CompareWithGrab("ZD_EXTRUDE_REAL_PICTURE", "extrude_road.png");
                                // The circle's far half lies behind the cylinder: hidden
                                // by it, not drawn across its side (the pen is black).
                                Pt3D eye, ref;
                                double nearDist = 0, farDist = 0;
                                gCurrentView->GetPerspectiveParams(&eye, &ref, &nearDist,
                                                                   &farDist, 0);
                                Pt3D away = ref - eye;
                                away.z = 0;
                                away = away * (1.0 / away.Length());
                                Pt3D centre;
                                Circles()[0]->GetPts(&centre, 0);
                                const plat::Image shaded = ui::SnapshotClient(window_);
                                for (double a : {-0.6, -0.3, 0.0, 0.3, 0.6}) {
                                    const Pt3D towards(away.x * std::cos(a) - away.y * std::sin(a),
                                                       away.x * std::sin(a) + away.y * std::cos(a),
                                                       0);
                                    const POINT far = PixelOf(centre + towards * r);
                                    int black = 0;
                                    for (int dy = -3; dy <= 3; ++dy)
                                        for (int dx = -2; dx <= 2; ++dx)
                                            black += shaded.Pixel(far.x + dx, far.y + dy) ==
                                                             0xFF000000u
                                                         ? 1
                                                         : 0;
                                    EXPECT_EQ(black, 0) << "the circle behind the cylinder at "
                                                        << far.x << ", " << far.y;
                                }
                            });
                            driver().Key(VK_ESCAPE);
                            driver().Menu(130 * 256 + 1);
                            driver().OnIdle([&, r] {
                                EXPECT_TRUE(Solids().empty());
                                ASSERT_EQ(Circles().size(), 1u) << "the circle stays";
                                Pt3D centre;
                                Circles()[0]->GetPts(&centre, 0);
                                const POINT top = PixelOf(centre + Pt3D(0, 0, 20));
                                const POINT side = PixelOf(centre + Pt3D(0, -r, 10));
                                const plat::Image undone = ui::SnapshotClient(window_);
                                for (POINT at : {top, side})
                                    EXPECT_EQ(ChangedAround(before_, undone, at, 3), 0)
                                        << "Undo takes the cylinder away";
                            });
                            driver()
                                .OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); })
                                .Quit();
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
