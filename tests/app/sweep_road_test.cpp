// The roads of the Sweep and Pipe commands in the running program on the headless host: a line
// 10 long drawn in a front view and a circle of radius 1 drawn across its start in a side view,
// two polylines drawn in the top view; Shaded, Window > Solids, the Profiles cell on Sweep, a
// click on the circle and one on the line give a shaded sweep; the Profiles cell on Pipe, 10 mm
// typed and a box around the polylines give two pipes in one undo step; Edit > Undo takes both
// pipes, Undo again the sweep. And the Pipe road of the real program's script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "document/stream/document_stream.h"
#include "files/doc_writer.h"
#include "solidcmds/solid_crv.h"
#include "solids/features/sweep_regen.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
constexpr double kPi = 3.14159265358979323846;

// The largest change of brightness between neighbouring probes down the middle part of each
// leg of the line in the picture (of the current view's client area), on two lines either
// side of the pipe's axis at half its radius (above and below it: the legs lie in a horizontal
// plane). Along a straight pipe the shading runs evenly; a leg drawn as two sheets fighting
// over the same depth shows as specks.
int LargestStepAlongLegs(const plat::Image& picture, LineClass* line, double radius) {
    int largest = 0;
    for (int32_t i = 0; i + 1 < line->GetNumPts(); ++i) {
        Pt3D a, b;
        line->GetPts(&a, i);
        line->GetPts(&b, i + 1);
        for (const double side : {-0.5, 0.5}) {
            int previous = -1;
            for (int k = 0; k <= 40; ++k) {
                const Pt3D at = a + (b - a) * (0.25 + 0.5 * k / 40.0) +
                                Pt3D(0, 0, side * radius);
                int16_t x = 0, y = 0;
                gCurrentView->WorldToScreen(at.x, at.y, at.z, &x, &y);
                const uint32_t c = picture.Pixel(x, y);
                const int grey = static_cast<int>(((c >> 16) & 255) + ((c >> 8) & 255) +
                                                  (c & 255)) / 3;
                if (previous >= 0)
                    largest = std::max(largest, std::abs(grey - previous));
                previous = grey;
            }
        }
    }
    return largest;
}

// The curves drawn as a user draws them: the Front View key (s), which also turns the work plane
// to the front plane, then Single Line with its start (the origin) and its vector (-10, 0, 0)
// typed into the value-entry bar; the Right View key (a), then the Circles cell, a click on the
// line's start (seen end on, the end point nearest the viewer) and 2 typed as the diameter; the
// Top View key (d), then Connected Line twice for two polylines beside the line (their clicks
// land on grid points near the corners asked for). Then the Isometric View and Zoom All keys,
// Shaded, the Profiles cell on Sweep and a click on the circle and one on the line: the sweep;
// the Profiles cell on Pipe, 10 mm typed as its outer diameter and a box around both polylines:
// two pipes.
class SweepDrawnRoad : public InchPerPixelRoad {
protected:
    void Polyline(const std::vector<Pt3D>& corners) {
        ChooseLineTool(2);
        for (const Pt3D& p : corners)
            ClickOn(p, "polyline corner");
        driver().Key(VK_RETURN);
    }
    static bool Same(const Pt3D& a, const Pt3D& b) { return (a - b).Length() < 1e-9; }
    plat::Image empty_, swept_, piped_;
    POINT middle_{0, 0}, pipeA_{0, 0}, pipeB_{0, 0};
};

TEST_F(SweepDrawnRoad, ASweepAndTwoPipesOfDrawnCurvesThenUndoneInTwoSteps) {
    InstallLanguage();
    WhenStarted([&] {
        // The Front View key: the front view and its work plane.
        driver().Key('S');
        driver().OnIdle([&] {
            ClickAt(tools_, 15, 109);  // the Lines cell: Single Line
            // The line's start and its vector typed into the value-entry bar.
            driver().Type("0").Key(VK_TAB).Type("0").Key(VK_TAB).Type("0").Key(VK_TAB);
            driver().Type("-10").Key(VK_TAB).Type("0").Key(VK_TAB).Type("0").Key(VK_RETURN);
            driver().Key(VK_ESCAPE);
            driver().Key('A');
            driver().OnIdle([&] {
                // The line seen end on from its start's side: the start is the end point
                // nearest the viewer under the click. The diameter is typed.
                ClickAt(tools_, 15, 157);
                ClickOn(Pt3D(0, 0, 0), "circle centre");
                MoveAt(window_, ScreenOf(Pt3D(0, 0, 2)).x, ScreenOf(Pt3D(0, 0, 2)).y);
                driver().Type("2").Key(VK_RETURN);
                driver().Key(VK_ESCAPE);
                driver().Key('D');
                driver().OnIdle([&] {
                    Polyline({Pt3D(-9, 3, 0), Pt3D(-6, 3, 0), Pt3D(-6, 5, 0)});
                    Polyline({Pt3D(-4, 3, 0), Pt3D(-1, 3, 0), Pt3D(-1, 5, 0)});
                    driver().Key(VK_ESCAPE);
                    driver().OnIdle([&] {
                        std::vector<LineClass*> lines = Live<LineClass>();
                        const auto circles = Live<CircleClass>();
                        ASSERT_EQ(circles.size(), 1u);
                        Pt3D c, n;
                        circles[0]->GetPts(&c, 0);
                        circles[0]->GetNormal(&n);
                        EXPECT_TRUE(Same(c, Pt3D(0, 0, 0))) << "the circle at the line's start";
                        EXPECT_NEAR(circles[0]->GetRadius(), 1.0, 1e-9);
                        EXPECT_NEAR(std::fabs(n.x), 1.0, 1e-12) << "across the line";
                        bool path = false;
                        for (LineClass* l : lines) {
                            Pt3D a, b;
                            l->GetPts(&a, 0);
                            l->GetPts(&b, l->GetNumPts() - 1);
                            path = path || (Same(a, Pt3D(0, 0, 0)) && Same(b, Pt3D(-10, 0, 0)));
                        }
                        EXPECT_TRUE(path) << "the line from the origin to (-10, 0, 0)";
                        EXPECT_EQ(gLastStyleSelect, 1) << "the profile moved to the path start";
                        EXPECT_EQ(gLastTermSelect, 1) << "along the whole path";
                    });
                    // The Isometric View and Zoom All keys, Shaded, Window > Solids.
                    driver().Key('F').Key('E');
                    ClickShaded();
                    ShowSolidsPalette();
                    driver().OnIdle([&] {
                        empty_ = ui::SnapshotClient(window_);
                        ChooseFromSolidsCell(1, 2, "Profiles cell", "Sweep", [&] {
                            ClickOn(Pt3D(0, 0, 1), "circle");
                            ClickOn(Pt3D(-7, 0, 0), "line");
                            MoveAt(window_, 900, 800);
                            driver().OnIdle([&] {
                                const std::vector<SolidClass*> sweeps = Solids(SOLID_KIND_SWEEP);
                                ASSERT_EQ(sweeps.size(), 1u);
                                EXPECT_NEAR(Volume(sweeps[0]), 10 * kPi, 1e-6);
                                middle_ = PixelOf(Pt3D(-5, 0, 1));
                                swept_ = ui::SnapshotClient(window_);
                                SavePicture(empty_, "sweep_empty.png");
                                SavePicture(swept_, "sweep_shaded.png");
                                EXPECT_GT(ChangedAround(empty_, swept_, middle_, 3), 40)
                                    << "the sweep is drawn";
                            });
                            driver().Key(VK_ESCAPE);
                            // Pipe, 10 mm typed as its outer diameter, then a box around both
                            // polylines.
                            ChooseFromSolidsCell(1, 7, "Profiles cell", "Pipe", [&] {
                                driver().Key('1').Key('0').Key('M').Key('M').Key(VK_RETURN);
                                // The box around the polylines' points as drawn (the clicks
                                // land on grid points near the corners asked for).
                                POINT from{10000, 10000}, to{-10000, -10000};
                                std::vector<Pt3D> middles;
                                for (LineClass* l : Live<LineClass>()) {
                                    Pt3D a, b;
                                    l->GetPts(&a, 0);
                                    l->GetPts(&b, l->GetNumPts() - 1);
                                    if (a.y < 1.0)
                                        continue;  // the sweep's path
                                    for (const Pt3D& p : {a, b}) {
                                        const POINT px = ScreenOf(p);
                                        from = {std::min(from.x, px.x - 12),
                                                std::min(from.y, px.y - 12)};
                                        to = {std::max(to.x, px.x + 12),
                                              std::max(to.y, px.y + 12)};
                                    }
                                    if (a.x < -5 && middles.empty())
                                        middles.push_back((a + b) * 0.5);
                                    else if (a.x > -5 && middles.size() == 1)
                                        middles.push_back((a + b) * 0.5);
                                }
                                ASSERT_EQ(middles.size(), 2u) << "a segment of each polyline";
                                Note("box from", from);
                                Note("box to", to);
                                pipeA_ = PixelOf(middles[0]);
                                pipeB_ = PixelOf(middles[1]);
                                const POINT f = Local(window_, from.x, from.y);
                                const POINT t = Local(window_, to.x, to.y);
                                driver().Move(window_, f.x, f.y).Drag(window_, f.x, f.y, t.x, t.y);
                                MoveAt(window_, 900, 800);
                                driver().OnIdle([&] {
                                    const std::vector<SolidClass*> pipes = Solids(SOLID_KIND_PIPE);
                                    ASSERT_EQ(pipes.size(), 2u);
                                    for (SolidClass* pipe : pipes)
                                        EXPECT_NEAR(pipe->Dim[0] * 2.0, UnitsToInches(10.0, 4),
                                                    1e-9);
                                    piped_ = ui::SnapshotClient(window_);
                                    SavePicture(piped_, "pipe_shaded.png");
                                    // Each pipe turns with its polyline: the volume of a
                                    // mitred pipe is its section times its path's length, and
                                    // both legs are shaded evenly.
                                    const double r = pipes[0]->Dim[0];
                                    double length = 0.0;
                                    for (LineClass* l : Live<LineClass>()) {
                                        Pt3D a;
                                        l->GetPts(&a, 0);
                                        if (a.y < 1.0)
                                            continue;  // the sweep's path
                                        for (int32_t i = 0; i + 1 < l->GetNumPts(); ++i) {
                                            Pt3D p, q;
                                            l->GetPts(&p, i);
                                            l->GetPts(&q, i + 1);
                                            length += (q - p).Length();
                                        }
                                        EXPECT_LE(LargestStepAlongLegs(piped_, l, r), 12)
                                            << "even shading along the leg from x = " << a.x;
                                    }
                                    EXPECT_NEAR(Volume(pipes[0]) + Volume(pipes[1]),
                                                kPi * r * r * length, 1e-6);
                                });
                                driver().Key(VK_ESCAPE);
                                driver().Menu(Cmd(130, 1));
                                driver().OnIdle([&] {
                                    // The history is flattened between commands: the sweep is
                                    // a body now.
                                    EXPECT_EQ(Solids().size(), 1u) << "one Undo takes both pipes";
                                    const plat::Image unpiped = ui::SnapshotClient(window_);
                                    EXPECT_EQ(ChangedAround(swept_, unpiped, pipeA_, 1), 0);
                                });
                                driver().Menu(Cmd(130, 1));
                                driver().OnIdle([&] {
                                    EXPECT_TRUE(Solids().empty());
                                    EXPECT_EQ(Live<CircleClass>().size(), 1u) << "curves stay";
                                    const plat::Image unswept = ui::SnapshotClient(window_);
                                    EXPECT_EQ(ChangedAround(empty_, unswept, middle_, 3), 0)
                                        << "Undo clears it";
                                });
                                QuitWithoutSaving();
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The Pipe road as tests/app/real_pipe_road.sh drives it in the real program under Xvfb,
// through the same screen points: Connected Line (the Lines cell's pop-out) draws a polyline of
// two segments, Window > Solids, the Profiles cell held and Pipe chosen on its pop-out, and a box
// dragged around the polyline gives one pipe along it; the Isometric View and Zoom All keys and
// the Shaded cell show it shaded, both legs evenly. ZD_ROAD_PICTURES=folder writes the
// frame's picture; ZD_PIPE_REAL_PICTURE=file (the real program's window grab) is compared with
// it over the drawing area.
class PipeRealRoad : public RealRoad {
protected:
    double radius_ = 0.0;
};

TEST_F(PipeRealRoad, ThePipeRoadOfTheRealProgram) {
    InstallLanguage();
    WhenStarted([&] {
        // Connected Line: the Lines cell held, its pop-out's third item.
        const POINT cell = Local(tools_, 15, 109);
        const POINT item = Local(tools_, 107, 109);
        driver().Press(tools_, cell.x, cell.y).Advance(300).Move(tools_, item.x - 47, item.y);
        driver().Move(tools_, item.x - 1, item.y).Move(tools_, item.x, item.y);
        driver().Release(tools_, item.x, item.y);
        ClickAt(window_, 400, 300);
        MoveAt(window_, 500, 300);
        ClickAt(window_, 600, 300);
        MoveAt(window_, 600, 400);
        ClickAt(window_, 600, 450);
        driver().Key(VK_RETURN);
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
                profiles->GetItemPos(7, &px, &py);
                const POINT pipe = Screen(out, px + 15, py + 12);
                Note("Pipe item", pipe);
                const POINT over = Local(cells, pipe.x, pipe.y);
                driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
                driver().Release(cells, over.x, over.y);
                driver().OnIdle([] {
                    EXPECT_STREQ(PaletteTools_Running(), "SolidTool_RunProfiles");
                    EXPECT_EQ(SolidMenus_PopUp(1)->GetCurrentItem(), 7);
                });
                // 12 typed as the pipe's outer diameter (inches), so that its shading shows
                // at this size of view; then a box around the polyline.
                driver().Key('1').Key('2').Key(VK_RETURN);
                const POINT a = Local(window_, 370, 270), b = Local(window_, 630, 480);
                driver().Move(window_, a.x, a.y).Drag(window_, a.x, a.y, b.x, b.y);
                MoveAt(window_, 900, 800);
                driver().OnIdle([&] {
                    const std::vector<SolidClass*> pipes = Solids(SOLID_KIND_PIPE);
                    ASSERT_EQ(pipes.size(), 1u);
                    EXPECT_EQ(Solids().size(), 1u);
                    radius_ = pipes[0]->Dim[0];
                });
                // The Isometric View and Zoom All keys and the Shaded cell: the pipe shaded.
                driver().Key(VK_ESCAPE).Key('F').Key('E');
                ClickShaded();
                MoveAt(window_, 900, 800);
                driver().OnIdle([&] {
                    // Connected Line makes one line per leg.
                    const std::vector<LineClass*> legs = Live<LineClass>();
                    ASSERT_EQ(legs.size(), 2u);
                    const plat::Image shaded = ui::SnapshotClient(window_);
                    for (LineClass* leg : legs)
                        EXPECT_LE(LargestStepAlongLegs(shaded, leg, radius_), 12)
                            << "even shading along both legs";
                    // The drawing area around the pipe, right of the view palette (the palettes
                    // are windows of their own in the headless frame picture).
                    CompareWithGrab("ZD_PIPE_REAL_PICTURE", "pipe_road.png", 380, 120, 1200, 700);
                });
                driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
