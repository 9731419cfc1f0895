// The ellipse, spline, helix and Parallel tools in the running program on the headless host:
// the Tools palette's cells and pop-outs, clicks and a double click in the document window,
// copies of an ellipse with Control, Edit > Undo back to the empty picture, and the road the
// real program takes under Xvfb (tests/app/real_ellipse_spline_road.sh).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/menu_dispatch.h"
#include "common/ui/program_road.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "menus/popup_table.h"

namespace zdtest {
namespace {

using namespace w32;

int CellY(int cell) { return 1 + cell * 24 + 12; }
constexpr unsigned kEditUndo = 130 * 256 + 1;
constexpr int kEllipsesCell = 4;
constexpr int kSplinesCell = 6;

size_t LiveCount() {
    size_t n = 0;
    for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
        n += e->GetEnt() && !e->GetEnt()->IsDeleted(255) && e->GetEnt()->IsDisplayable();
    return n;
}

class EllipseSplineRoad : public RealRoad {
protected:
    // Holds a cell of the Tools palette and slides over item `item` of its pop-out.
    void ChooseItem(int cell, int item, int dx = 0, int dy = 0) {
        const int x = 30 + 1 + item * 30 + 15;
        driver()
            .Press(tools_, 15 + dx, CellY(cell) + dy)
            .Advance(300)
            .Move(tools_, 30 + dx, CellY(cell) + dy)
            .Move(tools_, x + dx, CellY(cell) + dy)
            .Move(tools_, x + 1 + dx, CellY(cell) + dy)
            .Release(tools_, x + 1 + dx, CellY(cell) + dy);
    }
    static int Changed(const plat::Image& a, const plat::Image& b, int x, int y, int half = 2) {
        return ProgramRoadTest::ChangedAround(a, b, POINT{x, y}, half);
    }
};

TEST_F(EllipseSplineRoad, EllipseSplineHelixAndParallelByClicksAndTheirUndo) {
    InstallLanguage();
    plat::Image before;
    WhenStarted([&] {
        before = ui::SnapshotClient(window_);
        driver().Click(tools_, 15, CellY(kEllipsesCell)).OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunEllipses");
        });
        driver().Move(window_, 300, 300).Click(window_, 300, 300).Move(window_, 340, 320);
        driver().Move(window_, 380, 340).Click(window_, 380, 340).OnIdle([&] {
            const auto ellipses = Live(QEN_ELLIPSE);
            ASSERT_EQ(ellipses.size(), 1u);
            auto* e = dynamic_cast<EllipseClass*>(ellipses[0]);
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->IsSubType(6));
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(260));
            const plat::Image after = ui::SnapshotClient(window_);
            // The four axis ends: 80 pixels across, 40 up and down.
            for (const POINT p : {POINT{380, 300}, POINT{220, 300}, POINT{300, 260},
                                  POINT{300, 340}})
                EXPECT_GT(Changed(before, after, p.x, p.y, 3), 0) << p.x << " " << p.y;
            EXPECT_EQ(Changed(before, after, 330, 300), 0) << "nothing inside";
        });
        // Control held: a copy at each click, each its own step.
        driver().KeyDown(VK_CONTROL).Move(window_, 300, 150).Click(window_, 300, 150);
        driver().KeyUp(VK_CONTROL).OnIdle([&] {
            const auto ellipses = Live(QEN_ELLIPSE);
            ASSERT_EQ(ellipses.size(), 2u);
            Pt3D p0;
            ellipses[1]->GetPts(&p0, 0);
            const POINT at = PixelOf(p0);
            // On the click, or the grid point it snapped to.
            EXPECT_NEAR(at.x, 300, 12);
            EXPECT_NEAR(at.y, 150, 12);
            EXPECT_EQ(ellipses[1]->GetLayer(), DocLayers()->GetCurrentLayer());
        });
        // Splines: B-spline (the first item) by four clicks and a double click.
        driver().Click(tools_, 15, CellY(kSplinesCell)).OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunSplines");
        });
        const std::vector<POINT> through = {{500, 200}, {560, 260}, {620, 200}, {680, 260}};
        for (const POINT p : through)
            driver().Move(window_, p.x, p.y).Click(window_, p.x, p.y).Advance(600);
        driver().Move(window_, 740, 200).DoubleClick(window_, 740, 200).Advance(600);
        driver().OnIdle([&, through] {
            const auto splines = Live(QEN_BSPLINE);
            ASSERT_EQ(splines.size(), 1u);
            auto* s = dynamic_cast<BSplClass*>(splines[0]);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->IsSubType(1));
            EXPECT_EQ(s->CurvePointCount(), 5);
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(372));
            const plat::Image after = ui::SnapshotClient(window_);
            for (const POINT p : through)
                EXPECT_GT(Changed(before, after, p.x, p.y, 3), 0) << p.x << " " << p.y;
        });
        // Helix (item 4): two clicks along the view.
        ChooseItem(kSplinesCell, 4);
        driver().Move(window_, 500, 450).Click(window_, 500, 450).Move(window_, 560, 450);
        driver().Move(window_, 620, 450).Click(window_, 620, 450).OnIdle([&] {
            const auto helices = Live(QEN_ACURVE);
            ASSERT_EQ(helices.size(), 1u);
            EXPECT_TRUE(helices[0]->IsSubType(10));
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(380));
            const plat::Image after = ui::SnapshotClient(window_);
            EXPECT_GT(Changed(before, after, 560, 450, 12), 0) << "the helix is drawn";
        });
        // Lines: a single line, then Parallel (item 3) pressed on it and dragged above it.
        driver().Click(tools_, 15, CellY(1));
        driver().Move(window_, 200, 550).Click(window_, 200, 550).Move(window_, 280, 550);
        driver().Move(window_, 350, 550).Click(window_, 350, 550);
        driver().Click(tools_, 15, CellY(0));
        ChooseItem(1, 3);
        driver().Move(window_, 275, 550).Press(window_, 275, 550).Advance(100);
        driver().Move(window_, 275, 540).Move(window_, 275, 520).Release(window_, 275, 520);
        driver().OnIdle([&] {
            const auto lines = Live(QEN_LINE);
            ASSERT_EQ(lines.size(), 2u);
            Pt3D a, b;
            lines[1]->GetPts(&a, 0);
            lines[1]->GetPts(&b, 1);
            // Parallel to the first, through the (snapped) point of the release.
            EXPECT_NEAR(a.y, b.y, 1e-9);
            EXPECT_NEAR(PixelOf(a).y, 520, 12);
            EXPECT_NEAR(PixelOf(a).x, 200, 12);
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(302));
            const plat::Image after = ui::SnapshotClient(window_);
            EXPECT_GT(Changed(before, after, 240, 520), 0) << "the parallel line";
        });
        // The assistant's horizontal construction line follows the cursor until
        // the click and is appended.
        driver().Click(tools_, 15, CellY(0)).Move(window_, 600, 600).OnIdle([] {
            DoMenuCommand(166, 2);
        });
        driver().Move(window_, 620, 640).Move(window_, 640, 650).Click(window_, 640, 650);
        driver().OnIdle([&] {
            const auto lines = Live(QEN_LINE);
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_TRUE(lines[2]->IsSubType(3));
            EXPECT_EQ(DocEntities()->GetLastEnt(), lines[2]);
            Pt3D a, b;
            lines[2]->GetPts(&a, 0);
            lines[2]->GetPts(&b, 1);
            EXPECT_NEAR(a.y, b.y, 1e-9);
            EXPECT_NEAR(PixelOf(a).y, 650, 12);
            EXPECT_LT(PixelOf(a).x, 0) << "it spans the view";
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(302));
        });
        // Back to Select; every step undone gives the first picture back.
        driver().Click(tools_, 15, CellY(0)).Key(VK_ESCAPE);
        for (int i = 0; i < 10; ++i)
            driver().Menu(kEditUndo);
        driver().OnIdle([&] {
            EXPECT_EQ(LiveCount(), 0u);
            EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(window_)), "")
                << "no rubber band left behind";
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Splines: a B-spline by clicks, then Add Point, Remove Point and Set Slope from the pop-out,
// each a step of its own; the undo steps give the curve and the empty picture back.
TEST_F(EllipseSplineRoad, PointsAndSlopeOfABSplineAndTheirUndo) {
    InstallLanguage();
    plat::Image empty, drawn;
    WhenStarted([&] {
        empty = ui::SnapshotClient(window_);
        driver().Click(tools_, 15, CellY(kSplinesCell));
        const std::vector<POINT> through = {{300, 300}, {400, 200}, {500, 300}, {600, 200}};
        for (const POINT p : through)
            driver().Move(window_, p.x, p.y).Click(window_, p.x, p.y).Advance(600);
        driver().Key(VK_RETURN).OnIdle([&, through] {
            const auto splines = Live(QEN_BSPLINE);
            ASSERT_EQ(splines.size(), 1u);
            auto* s = dynamic_cast<BSplClass*>(splines[0]);
            drawn = ui::SnapshotClient(window_);
            // A pick on the curve between its first two points.
            Pt3D on;
            ASSERT_TRUE(s->Evaluate(0, 0.15, &on, nullptr));
            const POINT pick = PixelOf(on);
            // Add Point (item 5): the curve, then where the point goes.
            driver().Click(tools_, 15, CellY(0));
            ChooseItem(kSplinesCell, 5);
            driver().Move(window_, pick.x, pick.y).Click(window_, pick.x, pick.y).Advance(300);
            driver().Move(window_, 250, 380).Click(window_, 250, 380).Advance(300);
            driver().OnIdle([&] {
                auto* s = dynamic_cast<BSplClass*>(Live(QEN_BSPLINE)[0]);
                EXPECT_EQ(s->CurvePointCount(), 5);
                EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(385));
                const plat::Image after = ui::SnapshotClient(window_);
                EXPECT_GT(Changed(drawn, after, 250, 380, 10), 0) << "the curve reaches the point";
            });
            // Remove Point (item 6): a click on a through point takes it out.
            driver().Click(tools_, 15, CellY(0));
            ChooseItem(kSplinesCell, 6);
            driver().Move(window_, 500, 300).Click(window_, 500, 300).Advance(300);
            driver().OnIdle([&] {
                auto* s = dynamic_cast<BSplClass*>(Live(QEN_BSPLINE)[0]);
                EXPECT_EQ(s->CurvePointCount(), 4);
                EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(382));
            });
            // Set Slope (item 7) by method 3: a pick on the curve near its end mirrors the
            // end's slope handle.
            driver().OnIdle([&, through] {
                gSlopeMethod = 3;
                auto* s = dynamic_cast<BSplClass*>(Live(QEN_BSPLINE)[0]);
                const int32_t n = s->CurvePointCount();
                const Pt3D endPoint = [&] { Pt3D q; s->GetPts(&q, n - 1); return q; }();
                const Pt3D handle = [&] { Pt3D q; s->GetPts(&q, n + 1); return q; }();
                Pt3D near;
                ASSERT_TRUE(s->Evaluate(0, 0.9, &near, nullptr));
                const POINT pick = PixelOf(near);
                driver().Click(tools_, 15, CellY(0));
                ChooseItem(kSplinesCell, 7);
                driver().Move(window_, pick.x, pick.y).Click(window_, pick.x, pick.y).Advance(300);
                driver().OnIdle([&, endPoint, handle] {
                    auto* s = dynamic_cast<BSplClass*>(Live(QEN_BSPLINE)[0]);
                    const int32_t n = s->CurvePointCount();
                    Pt3D now;
                    s->GetPts(&now, n + 1);
                    EXPECT_LT(Distance(now, endPoint + (endPoint - handle)), 1e-9);
                    EXPECT_EQ(s->EndStatus(), 1);
                    EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(370));
                });
                driver().Click(tools_, 15, CellY(0)).Key(VK_ESCAPE);
                driver().Menu(kEditUndo).Menu(kEditUndo).Menu(kEditUndo).OnIdle([&, through] {
                    auto* s = dynamic_cast<BSplClass*>(Live(QEN_BSPLINE)[0]);
                    ASSERT_EQ(s->CurvePointCount(), 4);
                    EXPECT_EQ(s->EndStatus(), 0);
                    for (int i = 0; i < 4; ++i) {
                        Pt3D q;
                        s->GetPts(&q, i);
                        EXPECT_NEAR(PixelOf(q).x, through[static_cast<size_t>(i)].x, 12) << i;
                        EXPECT_NEAR(PixelOf(q).y, through[static_cast<size_t>(i)].y, 12) << i;
                    }
                });
                for (int i = 0; i < 3; ++i)
                    driver().Menu(kEditUndo);
                driver().OnIdle([&] {
                    gSlopeMethod = 1.0;
                    EXPECT_EQ(LiveCount(), 0u);
                    EXPECT_EQ(ui::CompareImages(empty, ui::SnapshotClient(window_)), "");
                });
                driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Set Slope by method 2: a pick near the B-spline's end, then the reference line and a point
// on it; the end's slope handle turns along the line at its length, and Edit > Undo turns it
// back. The road of tests/app/real_set_slope_road.sh on the same screen (it prints the points it
// clicks); the frame after the match is compared with the grab named by ZD_CURVE_REAL_SLOPE.
TEST_F(EllipseSplineRoad, SetSlopeMatchesTheEndToAReferenceLine) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    WhenStarted([&] {
        POINT o{0, 0};
        ClientToScreen(window_, &o);
        POINT t{0, 0};
        ClientToScreen(tools_, &t);
        // Both are called from later steps: they hold copies of what they need.
        auto clickDoc = [this, o](int x, int y) {
            driver().Move(window_, x - o.x, y - o.y).Click(window_, x - o.x, y - o.y).Advance(600);
        };
        auto screenOf = [this](const Pt3D& p) {
            POINT q = PixelOf(p);
            ClientToScreen(window_, &q);
            return q;
        };
        driver().Click(tools_, 15 - t.x, 72 + CellY(kSplinesCell) - t.y);
        for (const POINT p : std::vector<POINT>{{300, 300}, {400, 200}, {500, 300}, {600, 200}})
            clickDoc(p.x, p.y);
        driver().Key(VK_RETURN);
        // The reference: a line straight down the screen.
        driver().Click(tools_, 15 - t.x, 72 + CellY(1) - t.y);
        clickDoc(800, 150);
        clickDoc(800, 450);
        driver().Key(VK_ESCAPE);
        driver().OnIdle([this, o, t, clickDoc, screenOf] {
            ASSERT_EQ(Live(QEN_BSPLINE).size(), 1u);
            ASSERT_EQ(Live(QEN_LINE).size(), 1u);
            auto* s = dynamic_cast<BSplClass*>(Live(QEN_BSPLINE)[0]);
            const int32_t n = s->CurvePointCount();
            Pt3D endPoint, handle, near, a, b;
            s->GetPts(&endPoint, n - 1);
            s->GetPts(&handle, n + 1);
            ASSERT_TRUE(s->Evaluate(0, 0.9, &near, nullptr));
            Live(QEN_LINE)[0]->GetPts(&a, 0);
            Live(QEN_LINE)[0]->GetPts(&b, 1);
            const POINT pick = screenOf(near), onLine = screenOf(a + (b - a) * 0.5),
                        further = screenOf(a + (b - a) * 0.7);
            std::fprintf(stderr, "road: spline pick %ld %ld, line %ld %ld, point %ld %ld\n",
                         static_cast<long>(pick.x), static_cast<long>(pick.y),
                         static_cast<long>(onLine.x), static_cast<long>(onLine.y),
                         static_cast<long>(further.x), static_cast<long>(further.y));
            // The remembered method the real run starts with.
            gSlopeMethod = 2;
            ChooseItem(kSplinesCell, 7, -t.x, 72 - t.y);
            clickDoc(pick.x, pick.y);
            driver().OnIdle([] {
                EXPECT_EQ(std::string(MsgLine_GetShown()), CrvTool_Text(361));
            });
            clickDoc(onLine.x, onLine.y);
            driver().OnIdle([] {
                EXPECT_EQ(std::string(MsgLine_GetShown()), CrvTool_Text(362));
            });
            clickDoc(further.x, further.y);
            driver().Move(window_, 1000 - o.x, 800 - o.y);
            driver().OnIdle([this, endPoint, handle] {
                auto* s = dynamic_cast<BSplClass*>(Live(QEN_BSPLINE)[0]);
                const int32_t n = s->CurvePointCount();
                Pt3D now;
                s->GetPts(&now, n + 1);
                const Pt3D leg = now - endPoint;
                EXPECT_NEAR(leg.Length(), Distance(handle, endPoint), 1e-9);
                // Down the screen is -Y in the top view; the old handle pointed up-right, so
                // the line's direction is taken along it: up.
                EXPECT_NEAR(leg.x, 0.0, 1e-9);
                EXPECT_GT(leg.y, 0.0);
                EXPECT_EQ(s->EndStatus(), 1);
                EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(370));
                const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                road::SavePicture(frame, "ZD_CURVE_PICTURES_OUT", "set_slope_road.png");
                // The real run's spline differs by a few pixels where its clicks were snapped
                // (its shape with it): the line is compared, and the grab's spline must end
                // going straight up the screen as the headless one does.
                if (const char* real = std::getenv("ZD_CURVE_REAL_SLOPE")) {
                    road::ExpectLikeGrab(frame, real, 700, 130, 900, 480, 16, 40);
                    const plat::Image grab = plat::Image::Load(real);
                    ASSERT_FALSE(grab.IsNull());
                    for (const plat::Image* im : {&frame, &grab}) {
                        auto dark = [im](int x, int y) {
                            const uint32_t c = im->Pixel(x, y);
                            return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 300;
                        };
                        int topX = -1, topY = -1;
                        for (int y = 150; y < 260 && topY < 0; ++y)
                            for (int x = 560; x < 640 && topY < 0; ++x)
                                if (dark(x, y)) {
                                    topX = x;
                                    topY = y;
                                }
                        ASSERT_GE(topY, 0) << "the spline's end";
                        for (int y = topY; y < topY + 12; ++y) {
                            bool near = false;
                            for (int x = topX - 1; x <= topX + 1; ++x)
                                near = near || dark(x, y);
                            EXPECT_TRUE(near) << "the end goes straight up, row " << y;
                        }
                    }
                }
            });
            driver().Key(VK_ESCAPE);
            driver().Menu(kEditUndo).OnIdle([this, handle] {
                auto* s = dynamic_cast<BSplClass*>(Live(QEN_BSPLINE)[0]);
                Pt3D now;
                s->GetPts(&now, s->CurvePointCount() + 1);
                EXPECT_LT(Distance(now, handle), 1e-9) << "Undo gives the old slope back";
                gSlopeMethod = 1.0;
            });
            driver().OnIdle([this] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Sketch (item 3): a drag in the window becomes a NURBS curve along the stroke; Edit > Undo
// gives the empty picture back. The same drag is the road of tests/app/real_sketch_road.sh:
// the frame is compared with its grab named by ZD_CURVE_REAL_SKETCH when that is set.
TEST_F(EllipseSplineRoad, ASketchByADragAndItsUndo) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    plat::Image empty, emptyFrame;
    WhenStarted([&] {
        POINT o{0, 0};
        ClientToScreen(window_, &o);
        const int dx = -o.x, dy = -o.y;
        POINT t{0, 0};
        ClientToScreen(tools_, &t);
        empty = ui::SnapshotClient(window_);
        emptyFrame = ui::Snapshot(Win_FrameWindow());
        driver().Press(tools_, 15 - t.x, 72 + CellY(kSplinesCell) - t.y).Advance(500);
        const int itemX = 30 + 1 + 3 * 30 + 15 - t.x;
        driver().Move(tools_, 40 - t.x, 72 + CellY(kSplinesCell) - t.y);
        driver().Move(tools_, itemX, 72 + CellY(kSplinesCell) - t.y);
        driver().Move(tools_, itemX + 1, 72 + CellY(kSplinesCell) - t.y);
        driver().Release(tools_, itemX + 1, 72 + CellY(kSplinesCell) - t.y);
        driver().Move(window_, 500 + dx, 400 + dy).Press(window_, 500 + dx, 400 + dy);
        for (int i = 1; i <= 40; ++i) {
            const double a = i * M_PI / 40.0;
            driver().Advance(20).Move(window_, 600 - static_cast<int>(100 * std::cos(a)) + dx,
                                      400 - static_cast<int>(100 * std::sin(a)) + dy);
        }
        driver().Release(window_, 700 + dx, 400 + dy).Advance(300);
        driver().Move(window_, 900 + dx, 700 + dy).OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunSplines");
            const auto curves = Live(QEN_ACURVE);
            ASSERT_EQ(curves.size(), 1u);
            EXPECT_TRUE(curves[0]->IsSubType(20));
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(3248));
            // The stroke's top and its ends on the screen (the frame fills it).
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            for (const POINT p : {POINT{600, 300}, POINT{500, 398}, POINT{700, 398}})
                EXPECT_GT(Changed(emptyFrame, frame, p.x, p.y, 10), 0) << p.x << " " << p.y;
            EXPECT_EQ(Changed(emptyFrame, frame, 600, 380, 4), 0) << "nothing inside";
            road::SavePicture(frame, "ZD_CURVE_PICTURES_OUT", "sketch_road.png");
            if (const char* real = std::getenv("ZD_CURVE_REAL_SKETCH"))
                road::ExpectLikeGrab(frame, real, 380, 150, 640, 400, 16, 40);
        });
        driver().Click(tools_, 15 - t.x, 72 + CellY(0) - t.y).Key(VK_ESCAPE);
        driver().Menu(kEditUndo).OnIdle([&] {
            EXPECT_EQ(LiveCount(), 0u);
            EXPECT_EQ(ui::CompareImages(empty, ui::SnapshotClient(window_)), "");
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The road of tests/app/real_ellipse_spline_road.sh on the same screen: an ellipse by centre
// and a B-spline by clicks ended with a double click; the frame is compared with the grab
// named by ZD_CURVE_REAL_ELLIPSES when it is set.
TEST_F(EllipseSplineRoad, TheEllipseAndSplineRoadOfTheRealProgram) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    WhenStarted([&] {
        POINT o{0, 0};
        ClientToScreen(window_, &o);
        const int dx = -o.x, dy = -o.y;
        POINT t{0, 0};
        ClientToScreen(tools_, &t);
        auto clickDoc = [&](int x, int y) {
            driver().Move(window_, x + dx, y + dy).Click(window_, x + dx, y + dy).Advance(600);
        };
        auto moveDoc = [&](int x, int y) { driver().Move(window_, x + dx, y + dy); };
        driver().Click(tools_, 15 - t.x, 72 + CellY(kEllipsesCell) - t.y);
        clickDoc(500, 400);
        moveDoc(550, 420);
        moveDoc(600, 450);
        clickDoc(620, 460);
        driver().Click(tools_, 15 - t.x, 72 + CellY(kSplinesCell) - t.y);
        clickDoc(700, 300);
        clickDoc(760, 380);
        clickDoc(820, 300);
        clickDoc(880, 380);
        moveDoc(940, 300);
        driver().DoubleClick(window_, 940 + dx, 300 + dy).Advance(600);
        moveDoc(900, 700);
        driver().OnIdle([&] {
            ASSERT_EQ(Live(QEN_ELLIPSE).size(), 1u);
            const auto splines = Live(QEN_BSPLINE);
            ASSERT_EQ(splines.size(), 1u);
            EXPECT_EQ(dynamic_cast<BSplClass*>(splines[0])->CurvePointCount(), 5);
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            road::SavePicture(frame, "ZD_CURVE_PICTURES_OUT", "ellipse_spline_road.png");
            if (const char* real = std::getenv("ZD_CURVE_REAL_ELLIPSES"))
                road::ExpectLikeGrab(frame, real, 380, 150, 640, 400, 16, 40);
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
