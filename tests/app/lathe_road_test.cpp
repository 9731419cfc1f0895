// The road of the Lathe command in the running program on the headless host, the one
// tests/app/real_lathe_road.sh drives in the real program under Xvfb, through the same
// screen points and keys: in the top view Connected Line (the Lines cell's pop-out) draws a
// closed rectangle 40 wide (from 40 to 80 off the axis) and 80 long, Single Line the axis
// beside it; the Shaded cell, Window > Solids, the Profiles cell held and Lathe chosen, a box
// around the rectangle and a click on the axis, then the Isometric View and Zoom All keys show
// a shaded ring of volume 2 pi 60 3200 (Pappus). ZD_ROAD_PICTURES=folder writes the frame's
// picture; ZD_LATHE_REAL_PICTURE=file (the real program's grab) is compared with it over the
// drawing area. Edit > Undo then takes the ring away and leaves the curves.
#include <algorithm>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "solidcmds/solid_crv.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr double kPi = 3.14159265358979323846;

class LatheRoad : public InchPerPixelRoad {
protected:
    plat::Image made_;
    POINT probe_{0, 0};
};

TEST_F(LatheRoad, ARectangleTurnedAboutALineDrawnBesideIt) {
    InstallLanguage();
    WhenStarted([&] {
        // The rectangle as one closed chain, its last click on its first point.
        ChooseLineTool(2);
        // (The new window's top view shows about two pixels an inch.)
        const Pt3D corners[5] = {Pt3D(40, 0, 0), Pt3D(80, 0, 0), Pt3D(80, 80, 0),
                                 Pt3D(40, 80, 0), Pt3D(40, 0, 0)};
        for (const Pt3D& p : corners) {
            const POINT s = ScreenOf(p);
            Note("rectangle corner", s);
            MoveAt(window_, s.x - 4, s.y - 4);
            ClickAt(s);
        }
        driver().Key(VK_RETURN);
        // The axis.
        ChooseLineTool(0);
        const POINT a = ScreenOf(Pt3D(0, -40, 0)), b = ScreenOf(Pt3D(0, 120, 0));
        Note("axis start", a);
        Note("axis end", b);
        MoveAt(window_, a.x - 4, a.y - 4);
        ClickAt(a);
        MoveAt(window_, b.x - 4, b.y - 4);
        ClickAt(b);
        driver().Key(VK_ESCAPE);
        ClickShaded();
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ASSERT_EQ(Live<LineClass>().size(), 5u) << "four sides and the axis";
            ChooseFromSolidsCell(1, 0, "Profiles cell", "Lathe item", [&] {
                EXPECT_STREQ(PaletteTools_Running(), "SolidTool_RunProfiles");
                // A box around the rectangle picks its four sides, a click the axis.
                const POINT from = ScreenOf(Pt3D(30, -10, 0)), to = ScreenOf(Pt3D(90, 90, 0));
                const POINT axis = ScreenOf(Pt3D(0, 60, 0));
                Note("box from", from);
                Note("box to", to);
                Note("axis", axis);
                const POINT f = Local(window_, from.x, from.y), t = Local(window_, to.x, to.y);
                driver().Move(window_, f.x, f.y).Drag(window_, f.x, f.y, t.x, t.y);
                ClickAt(axis);
                driver().Key(VK_ESCAPE);
                // The Isometric View and Zoom All keys show the ring.
                driver().Key('F').Key('E');
                MoveAt(window_, 900, 800);
                driver().OnIdle([&] {
                    // The main loop has flattened the lathe to a plain body by now.
                    const std::vector<SolidClass*> made = Solids();
                    ASSERT_EQ(made.size(), 1u);
                    // The ring the drawn lines give (the clicks land on the grid near the
                    // corners asked for): the rectangle's X and Y extent, the axis's X.
                    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9, axisX = 0;
                    for (LineClass* l : Live<LineClass>()) {
                        Pt3D a, b;
                        l->GetPts(&a, 0);
                        l->GetPts(&b, 1);
                        if (a.y < -20 || b.y < -20) {
                            axisX = a.x;
                            continue;
                        }
                        for (const Pt3D& p : {a, b}) {
                            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                        }
                    }
                    EXPECT_NEAR(x0, 40, 1);
                    EXPECT_NEAR(x1, 80, 1);
                    EXPECT_NEAR(axisX, 0, 1);
                    const double r0 = x0 - axisX, r1 = x1 - axisX;
                    EXPECT_NEAR(Volume(made[0]), kPi * (r1 * r1 - r0 * r0) * (y1 - y0), 1e-6);
                    made_ = ui::SnapshotClient(window_);
                    CompareWithGrab("ZD_LATHE_REAL_PICTURE", "lathe_road.png", 500, 120, 900,
                                    700);
                    probe_ = PixelOf(Pt3D(-60, 40, 0));  // the ring's far side
                });
                driver().Menu(130 * 256 + 1);
                driver().OnIdle([&] {
                    EXPECT_TRUE(Solids().empty());
                    EXPECT_EQ(Live<LineClass>().size(), 5u) << "the curves stay";
                    EXPECT_GT(ChangedAround(made_, ui::SnapshotClient(window_), probe_, 3), 10)
                        << "Undo takes the ring away";
                });
                QuitWithoutSaving();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
