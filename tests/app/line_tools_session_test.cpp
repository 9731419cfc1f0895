// The line and point tools in the running program on the headless host: the Tools palette's
// Lines cell, clicks in the document window, Control held in Connected Line, points along a
// picked line, Edit > Undo, and the window picture before and after.
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "common/ui/program_road.h"
#include "curve_tools/crv_tool_circles.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_lines.h"
#include "curve_tools/crv_tool_points.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "menus/popup_click.h"
#include "menus/popup_table.h"
#include "app/program_box.h"

namespace zdtest {
namespace {

using namespace w32;

int CellY(int cell) { return 1 + cell * 24 + 12; }
// Edit > Undo (menu 130, item 1).
constexpr unsigned kEditUndo = 130 * 256 + 1;

size_t LiveCount() {
    size_t n = 0;
    for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
        n += e->GetEnt() && !e->GetEnt()->IsDeleted(255) && e->GetEnt()->IsDisplayable();
    return n;
}

// The point of the work plane under the pixel, where a click there lands.
Pt3D Model(int x, int y) {
    Pt3D p;
    DraftAsst::PixelPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), &p);
    return p;
}

Pt3D P0(const EntData* e) {
    Pt3D p;
    e->GetPts(&p, 0);
    return p;
}

void Pixel(const Pt3D& p, int* x, int* y) {
    int16_t px = 0, py = 0;
    gCurrentView->WorldToScreen(p.x, p.y, p.z, &px, &py);
    *x = px;
    *y = py;
}

class LineToolsSession : public InchPerPixelRoad {
protected:
    // Chooses item `item` of the lines pop-up by holding the Lines cell and sliding over it.
    void ChooseLinesItem(int item) {
        driver()
            .Press(tools_, 15, CellY(1))
            .Advance(300)
            .Move(tools_, 30 + 1 + item * 30 + 15, CellY(1))
            .Move(tools_, 30 + 1 + item * 30 + 16, CellY(1))
            .Release(tools_, 30 + 1 + item * 30 + 16, CellY(1));
    }
    // Pixels that changed in a 3 x 3 square around (x, y).
    static int ChangedAround(const plat::Image& a, const plat::Image& b, int x, int y,
                             int half = 1) {
        return ProgramRoadTest::ChangedAround(a, b, POINT{x, y}, half);
    }
};

TEST_F(LineToolsSession, SingleLinePointsAlongItAndUndo) {
    InstallLanguage();
    plat::Image before;
    WhenStarted([&] {
        ASSERT_NE(window_, nullptr);
        before = ui::SnapshotClient(window_);
        driver().Click(tools_, 15, CellY(1)).OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunLines");
            ASSERT_NE(CrvTool_LinesPopup(), nullptr);
            EXPECT_EQ(CrvTool_LinesPopup()->GetCurrentItem(), 0);
        });
        driver().Click(window_, 80, 90).Move(window_, 150, 120).Move(window_, 220, 150);
        driver().OnIdle([&] {
            // The rubber band follows the cursor before the second click.
            const plat::Image band = ui::SnapshotClient(window_);
            EXPECT_GT(ChangedAround(before, band, 150, 120), 0) << "no rubber band";
            EXPECT_TRUE(Live(QEN_LINE).empty());
        });
        driver().Click(window_, 220, 150).OnIdle([&] {
            const auto lines = Live(QEN_LINE);
            ASSERT_EQ(lines.size(), 1u);
            Pt3D a, b;
            lines[0]->GetPts(&a, 0);
            lines[0]->GetPts(&b, 1);
            int ax, ay, bx, by;
            Pixel(a, &ax, &ay);
            Pixel(b, &bx, &by);
            EXPECT_NEAR(ax, 80, 1);
            EXPECT_NEAR(ay, 90, 1);
            EXPECT_NEAR(bx, 220, 1);
            EXPECT_NEAR(by, 150, 1);
            EXPECT_EQ(EntryBar_GetEntity(), lines[0]);
            const plat::Image after = ui::SnapshotClient(window_);
            EXPECT_GT(ChangedAround(before, after, 150, 120), 0) << "the line is not drawn";
            EXPECT_GT(ChangedAround(before, after, 115, 105), 0);
            EXPECT_EQ(ChangedAround(before, after, 150, 60), 0) << "nothing off the line";
            ASSERT_NE(DocUndo(), nullptr);
            EXPECT_EQ(DocUndo()->CountUndo(), 1);
            // Points along curves, count 5, on the line just drawn.
            CrvTool_PointMethod() = kPointsAlongCurves;
        });
        // Back to the Select tool, then the Points item of the Lines cell's pop-out.
        driver().Click(tools_, 15, CellY(0));
        ChooseLinesItem(4);
        driver().OnIdle([&] {
            EXPECT_EQ(CrvTool_LinesPopup()->GetCurrentItem(), 4);
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunLines");
        });
        driver().Click(window_, 150, 120).OnIdle([&] {
            EXPECT_EQ(Live(QEN_POINT).size(), 6u) << "five points and their container";
            EXPECT_EQ(DocUndo()->CountUndo(), 2);
        });
        driver().Key(VK_ESCAPE).Menu(kEditUndo).Menu(kEditUndo).OnIdle([&] {
            EXPECT_EQ(LiveCount(), 0u);
            const plat::Image end = ui::SnapshotClient(window_);
            EXPECT_EQ(ui::CompareImages(before, end), "");
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(LineToolsSession, ConnectedLineWithControlMakesAnArc) {
    InstallLanguage();
    plat::Image before;
    WhenStarted([&] {
        before = ui::SnapshotClient(window_);
        ChooseLinesItem(2);
        driver().OnIdle([&] { EXPECT_EQ(CrvTool_LinesPopup()->GetCurrentItem(), 2); });
        driver().Click(window_, 60, 200).Click(window_, 140, 200).Move(window_, 180, 200);
        driver().Click(window_, 200, 200);
        driver().KeyDown(VK_CONTROL).Move(window_, 240, 170).Click(window_, 260, 140).KeyUp(VK_CONTROL);
        driver().Move(window_, 280, 120).Key(VK_RETURN).OnIdle([&] {
            EXPECT_EQ(Live(QEN_LINE).size(), 2u);
            const auto arcs = Live(QEN_CIRCLE);
            ASSERT_EQ(arcs.size(), 1u);
            EXPECT_TRUE(arcs[0]->IsSubType(10));
            // The arc starts where the second line ends and leaves along it.
            Pt3D s, lineEnd;
            arcs[0]->GetPts(&s, 0);
            Live(QEN_LINE)[1]->GetPts(&lineEnd, 1);
            EXPECT_NEAR(Distance(s, lineEnd), 0.0, 1e-9);
            EXPECT_EQ(DocUndo()->CountUndo(), 3);
        });
        driver().Key(VK_ESCAPE).Menu(kEditUndo).Menu(kEditUndo).Menu(kEditUndo).OnIdle([&] {
            EXPECT_EQ(LiveCount(), 0u);
            EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(window_)), "")
                << "no rubber band left behind";
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(LineToolsSession, TheFirstPointSnapsToAnEndNearTheClick) {
    InstallLanguage();
    Pt3D end;
    WhenStarted([&] {
        // A line whose end lies at pixel (200, 100).
        const Pt3D a = Model(60, 160);
        end = Model(200, 100);
        auto* existing = new LineClass(a, end);
        DocEntities()->Add(existing);
        existing->Changed();
        DraftAsst::BuildSnapPoints(existing);
        // Grid points lie closer than the end at this zoom, and a nearer grid point wins.
        DraftAsst::SetSnapEnabled(SNAP_GRID, 0, 0);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().Click(tools_, 15, CellY(1));
        // Three pixels off the end, inside the assistant's aperture.
        driver().Move(window_, 205, 95).Move(window_, 203, 97).Click(window_, 203, 97);
        driver().Move(window_, 260, 180).Click(window_, 260, 180).OnIdle([&] {
            const auto lines = Live(QEN_LINE);
            ASSERT_EQ(lines.size(), 2u);
            Pt3D start;
            lines[1]->GetPts(&start, 0);
            EXPECT_NEAR(Distance(start, end), 0.0, 1e-9) << "the start snapped to the end";
            const Pt3D free = Model(203, 97);
            EXPECT_GT(Distance(free, end), 1e-6) << "the click itself was off the end";
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(LineToolsSession, PopUpsAndABreakMidLine) {
    InstallLanguage();
    plat::Image before;
    WhenStarted([&] {
        PopUpClass* lines = CrvTool_LinesPopup();
        ASSERT_NE(lines, nullptr);
        PopUpClass* attached = nullptr;
        ASSERT_TRUE(PopUp_FindByMenuId(1, &attached));
        EXPECT_EQ(attached, lines) << "the child of the Tools palette's Lines cell";
        const int16_t icons[] = {400, 127, 401, 402, 147};
        const uint32_t names[] = {319, 5724, 321, 323, 325};
        const char* keys[] = {"Single Line", "MidPoint Lines", "Connected Line", "Parallel",
                              "Point"};
        ASSERT_EQ(lines->GetNumItems(), 5);
        for (int16_t i = 0; i < 5; ++i) {
            EXPECT_EQ(lines->GetItemIcon(i), icons[i]);
            EXPECT_EQ(lines->GetItemDisplayName(i), CrvTool_Text(names[i]));
            EXPECT_EQ(lines->GetItemTip(i), CrvTool_Text(names[i] + 1));
            EXPECT_EQ(lines->GetItemCmdName(i), keys[i]);
        }
        EXPECT_EQ(lines->GetNumRows(), 1);
        EXPECT_EQ(lines->GetNumCols() * 30 + 4, 154);
        ASSERT_NE(CrvTool_PointsPopup(), nullptr);
        EXPECT_EQ(CrvTool_PointsPopup()->GetNumItems(), 4);
        EXPECT_EQ(CrvTool_PointsPopup()->GetItemCmdName(3), "HOT Button");
        // The circles, arcs, ellipses and splines pop-ups, children of the Tools palette's cells
        // 3, 2, 4 and 6.
        struct Family {
            int16_t cell;
            uint32_t title;
            std::string name;
            std::vector<int16_t> icons;
            std::vector<uint32_t> names;
            std::vector<std::string> keys;
        };
        const Family families[] = {
            {3, 197, "Circle:", {7000, 7001, 7002, 7003}, {198, 200, 202, 204},
             {"Center Point", "Opposite Point", "3-Point", "Tangent Point"}},
            {2, 206, CrvTool_Text(206), {7004, 7005, 7006}, {207, 209, 211},
             {"Center Point", "3-Point", "Tangent Point"}},
            {4, 287, "Ellipse:", {8000, 8001, 8002, 8003, 603, 604, 605},
             {288, 290, 292, 294, 300, 298, 296},
             {"Center", "Diag", "3-Pts", "Major", "Conic-2:Pts", "Conic-3:Pts", "Conic-4:Pts"}},
            {6, 386, "Spline:", {705, 706, 221, 294, 707, 701, 702, 703, 255, 293},
             {387, 389, 399, 4586, 397, 391, 393, 395, 2183, 4580},
             {"BSpline", "Vector", "Bezier", "Sketch", "Helix", "Add Point", "Remove Point",
              "Set Slope", "Elevate Curve", "Fair Spline"}},
        };
        for (const Family& f : families) {
            PopUpClass* family = nullptr;
            ASSERT_TRUE(PopUp_FindByMenuId(f.cell, &family)) << f.cell;
            ASSERT_NE(family, nullptr);
            EXPECT_EQ(family->Title, CrvTool_Text(f.title)) << f.cell;
            EXPECT_EQ(family->Name, f.name) << f.cell;
            ASSERT_EQ(family->GetNumItems(), static_cast<int16_t>(f.icons.size())) << f.cell;
            for (int16_t i = 0; i < family->GetNumItems(); ++i) {
                EXPECT_EQ(family->GetItemIcon(i), f.icons[i]) << f.cell << " " << i;
                EXPECT_EQ(family->GetItemDisplayName(i), CrvTool_Text(f.names[i]));
                const uint32_t tip = f.names[i] == 4580 ? 4585 : f.names[i] + 1;
                EXPECT_EQ(family->GetItemTip(i), CrvTool_Text(tip));
                EXPECT_EQ(family->GetItemCmdName(i), f.keys[i]);
            }
        }

        before = ui::SnapshotClient(window_);
        // A click on the Select cell while a line is half drawn.
        driver().Click(tools_, 15, CellY(1)).Click(window_, 100, 100).Move(window_, 200, 150);
        driver().Click(tools_, 15, CellY(0)).OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "SelectTool_Run");
            EXPECT_TRUE(Live(QEN_LINE).empty());
            EXPECT_EQ(DocUndo()->CountUndo(), 0);
            EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(window_)), "");
        });
        driver().Key(VK_ESCAPE);
        driver().Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(LineToolsSession, ControlPlacesCopiesOfTheLastLine) {
    InstallLanguage();
    WhenStarted([&] {
        // A line, then a copy of it at a click while Control is held.
        driver().Click(tools_, 15, CellY(1)).Move(window_, 100, 100).Click(window_, 100, 100);
        driver().Move(window_, 150, 100).Move(window_, 200, 100).Click(window_, 200, 100);
        driver().Move(window_, 250, 200);
        driver().KeyDown(VK_CONTROL).Move(window_, 300, 200).Click(window_, 300, 200);
        driver().KeyUp(VK_CONTROL).Move(window_, 320, 220).OnIdle([&] {
            const auto all = Live(QEN_LINE);
            ASSERT_EQ(all.size(), 2u);
            Pt3D a, b, c, d;
            all[0]->GetPts(&a, 0);
            all[0]->GetPts(&b, 1);
            all[1]->GetPts(&c, 0);
            all[1]->GetPts(&d, 1);
            int cx, cy;
            Pixel(c, &cx, &cy);
            EXPECT_NEAR(cx, 300, 1);
            EXPECT_NEAR(cy, 200, 1);
            EXPECT_NEAR(Distance(d - c, b - a), 0.0, 1e-9) << "a moved copy";
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(302));
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The road driven in the real program under Xvfb (screen coordinates): Single Line, then
// Connected Line through the Lines cell's pop-out with Control held for the last segment.
// ZD_CURVE_PICTURES_OUT=folder writes the frame's picture; ZD_CURVE_REAL_PICTURE=file (the
// real program's window grab) is compared with it over the drawing area.
TEST_F(LineToolsSession, TheRoadOfTheRealProgram) {
    InstallLanguage();
    // The screen of the Xvfb run: the grid of the window's work plane stands around the view's
    // centre, so the clicks snap to the same grid points only in a window of the same size.
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    WhenStarted([&] {
        POINT o{0, 0};
        ClientToScreen(window_, &o);
        const int dx = -o.x, dy = -o.y;
        POINT t{0, 0};
        ClientToScreen(tools_, &t);
        auto clickDoc = [&](int x, int y) { driver().Move(window_, x + dx, y + dy).Click(window_, x + dx, y + dy); };
        auto moveDoc = [&](int x, int y) { driver().Move(window_, x + dx, y + dy); };
        driver().Click(tools_, 15 - t.x, 109 - t.y);
        clickDoc(400, 300);
        moveDoc(450, 330);
        moveDoc(500, 360);
        clickDoc(600, 420);
        driver().Click(tools_, 15 - t.x, 85 - t.y);
        ChooseLinesItem(2);
        clickDoc(400, 600);
        moveDoc(500, 600);
        clickDoc(550, 600);
        moveDoc(620, 600);
        clickDoc(650, 600);
        driver().KeyDown(VK_CONTROL);
        moveDoc(700, 560);
        clickDoc(720, 500);
        driver().KeyUp(VK_CONTROL);
        moveDoc(760, 480);
        driver().Key(VK_RETURN);
        moveDoc(900, 800);
        driver().OnIdle([&] {
            EXPECT_EQ(Live(QEN_LINE).size(), 3u);
            EXPECT_EQ(Live(QEN_CIRCLE).size(), 1u);
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            road::SavePicture(frame, "ZD_CURVE_PICTURES_OUT", "line_tools_road.png");
            // The drawing area right of the view palette and above the scroll bar: the palettes
            // are windows of their own in the headless frame picture.
            if (const char* real = std::getenv("ZD_CURVE_REAL_PICTURE"))
                road::ExpectLikeGrab(frame, real, 380, 250, 800, 560, 16, 20);
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Circles: a centre-point circle and a three-point arc by clicks, each undone.
TEST_F(LineToolsSession, ACircleAndAnArcByClicksAndTheirUndo) {
    InstallLanguage();
    plat::Image before;
    WhenStarted([&] {
        before = ui::SnapshotClient(window_);
        driver().Click(tools_, 15, CellY(3)).OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunCircles");
        });
        driver().Move(window_, 300, 300).Click(window_, 300, 300).Move(window_, 340, 300);
        driver().Move(window_, 380, 300).Click(window_, 380, 300).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 1u);
            EXPECT_TRUE(circles[0]->IsSubType(2));
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(147));
            const plat::Image after = ui::SnapshotClient(window_);
            const double r = 80.0;
            for (int k = 0; k < 8; ++k) {
                const double a = k * M_PI / 4.0;
                const int x = static_cast<int>(std::lround(300 + r * std::cos(a)));
                const int y = static_cast<int>(std::lround(300 + r * std::sin(a)));
                // The ring is drawn as a polyline: its chords pass a pixel or two inside.
                EXPECT_GT(ChangedAround(before, after, x, y, 3), 0) << "ring at " << k;
            }
            // Inside the ring nothing is drawn (the centre itself may carry the highlighted
            // entity's mark).
            EXPECT_EQ(ChangedAround(before, after, 300, 340), 0) << "nothing inside the ring";
            EXPECT_EQ(ChangedAround(before, after, 260, 300), 0) << "nothing inside the ring";
        });
        // Arcs: the 3-Point item of the arcs pop-out, from the Select tool.
        driver().Click(tools_, 15, CellY(0)).Key(VK_ESCAPE).OnIdle([&] {
            // Off the tool and the selection emptied: the pen's colour on the ring, the
            // background at its centre.
            const RGB8 pen = gEntityDefaults.pen.GetColor();
            const uint32_t ink = 0xFF000000u | (uint32_t(pen.red) << 16) |
                                 (uint32_t(pen.green) << 8) | pen.blue;
            const plat::Image plain = ui::SnapshotClient(window_);
            for (int k = 0; k < 8; ++k) {
                const double a = k * M_PI / 4.0;
                const int x = static_cast<int>(std::lround(300 + 80 * std::cos(a)));
                const int y = static_cast<int>(std::lround(300 + 80 * std::sin(a)));
                int inked = 0;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        inked += plain.Pixel(x + dx, y + dy) == ink;
                EXPECT_GT(inked, 0) << "the pen's colour on the ring at " << k;
            }
            EXPECT_EQ(plain.Pixel(300, 300), before.Pixel(300, 300)) << "the background";
        });
        driver()
            .Press(tools_, 15, CellY(2))
            .Advance(300)
            .Move(tools_, 30 + 1 + 30 + 15, CellY(2))
            .Move(tools_, 30 + 1 + 30 + 16, CellY(2))
            .Release(tools_, 30 + 1 + 30 + 16, CellY(2));
        driver().Move(window_, 500, 400).Click(window_, 500, 400).Move(window_, 560, 340);
        driver().Click(window_, 560, 340).Move(window_, 600, 380).Move(window_, 620, 400);
        driver().Click(window_, 620, 400).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 2u);
            EXPECT_TRUE(circles[1]->IsSubType(8));
        });
        driver().Key(VK_ESCAPE).Menu(kEditUndo).Menu(kEditUndo).OnIdle([&] {
            EXPECT_EQ(LiveCount(), 0u);
            EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(window_)), "")
                << "no rubber band left behind";
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Centre Point: Control after a committed circle places copies at the clicks, each its own
// step on the current layer; once the next circle's first point is placed Control does not;
// a diameter typed while the tool waits for the second click commits that circle and the
// clicks start again.
TEST_F(LineToolsSession, CopiesOfTheLastCircleAndATypedDiameter) {
    InstallLanguage();
    WhenStarted([&] {
        driver().Click(tools_, 15, CellY(3));
        driver().Move(window_, 200, 200).Click(window_, 200, 200).Move(window_, 230, 200);
        driver().Move(window_, 260, 200).Click(window_, 260, 200).Move(window_, 400, 200);
        driver().KeyDown(VK_CONTROL).Move(window_, 400, 210).Click(window_, 400, 210);
        driver().Move(window_, 520, 300).Click(window_, 520, 300).KeyUp(VK_CONTROL);
        driver().Move(window_, 530, 310).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 3u);
            const int at[2][2] = {{400, 210}, {520, 300}};
            for (int i = 0; i < 2; ++i) {
                auto* copy = dynamic_cast<CircleClass*>(circles[static_cast<size_t>(i + 1)]);
                ASSERT_NE(copy, nullptr);
                int x, y;
                Pixel(P0(copy), &x, &y);
                EXPECT_NEAR(x, at[i][0], 1) << i;
                EXPECT_NEAR(y, at[i][1], 1) << i;
                EXPECT_NEAR(copy->GetRadius(),
                            dynamic_cast<CircleClass*>(circles[0])->GetRadius(), 1e-9);
                EXPECT_EQ(copy->Header.layer, DocLayers()->GetCurrentLayer());
            }
            EXPECT_EQ(DocUndo()->CountUndo(), 3) << "each copy its own step";
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(147));
        });
        // The first point of the next circle, then Control held for its second click.
        driver().Move(window_, 200, 400).Click(window_, 200, 400).Move(window_, 230, 400);
        driver().KeyDown(VK_CONTROL).Move(window_, 250, 400).Click(window_, 250, 400);
        driver().KeyUp(VK_CONTROL).Move(window_, 300, 450).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 4u);
            int x, y;
            Pixel(P0(circles[3]), &x, &y);
            EXPECT_NEAR(x, 200, 1) << "a new circle, not a copy";
            EXPECT_NEAR(y, 400, 1);
            EXPECT_EQ(DocUndo()->CountUndo(), 4);
        });
        // One click, then a typed diameter: that circle is committed and the clicks restart.
        driver().Move(window_, 600, 200).Click(window_, 600, 200).Move(window_, 640, 200);
        driver().Type("30").Key(VK_RETURN).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 5u);
            int x, y;
            Pixel(P0(circles[4]), &x, &y);
            EXPECT_NEAR(x, 600, 1);
            EXPECT_NEAR(y, 200, 1);
            EXPECT_NEAR(dynamic_cast<CircleClass*>(circles[4])->GetRadius(),
                        UnitsToInches(15, -1), 1e-9);
        });
        driver().Move(window_, 700, 400).Click(window_, 700, 400).Move(window_, 730, 400);
        driver().Move(window_, 760, 400).Click(window_, 760, 400).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 6u);
            int x, y;
            Pixel(P0(circles[5]), &x, &y);
            EXPECT_NEAR(x, 700, 1) << "the clicks started again";
            EXPECT_NEAR(y, 400, 1);
            EXPECT_EQ(DocUndo()->CountUndo(), 6);
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// A three-point circle or arc, an arc by centre or a tangent arc whose clicks give no circle
// (three points on a line; an arc by centre ended by Enter after its start): its box, and the
// tool goes on to make one.
TEST_F(LineToolsSession, FailureBoxesAndTheToolGoesOn) {
    InstallLanguage();
    ShownBox box;
    struct Case {
        int cell, item;
        int clicks[3][2];
        uint32_t text, title;
    };
    static const Case cases[] = {
        {3, 2, {{300, 300}, {350, 300}, {400, 300}}, 182, 184},
        {2, 1, {{300, 300}, {350, 300}, {400, 300}}, 183, 185},
        {2, 0, {{300, 300}, {400, 300}, {0, 0}}, 193, 194},  // Enter after the start
        {2, 2, {{300, 300}, {350, 300}, {400, 300}}, 193, 196},
    };
    WhenStarted([&] {
        for (const Case& k : cases) {
            driver().Click(tools_, 15, CellY(0));
            driver()
                .Press(tools_, 15, CellY(k.cell))
                .Advance(300)
                .Move(tools_, 30 + 1 + k.item * 30 + 15, CellY(k.cell))
                .Move(tools_, 30 + 1 + k.item * 30 + 16, CellY(k.cell))
                .Release(tools_, 30 + 1 + k.item * 30 + 16, CellY(k.cell));
            driver().OnIdle([&] { box = ShownBox(); });
            for (const auto& c : k.clicks)
                if (c[0] == 0)
                    driver().Key(VK_RETURN);
                else
                    driver().Move(window_, c[0], c[1] + 1).Move(window_, c[0], c[1]).Click(window_, c[0], c[1]);
            driver().OnIdle(PressProgramBox(kIdOk, &box));
            driver().Move(window_, 500, 500).OnIdle([&] {
                ASSERT_EQ(box.count, 1) << k.text;
                EXPECT_EQ(box.text, CrvTool_Text(k.text));
                EXPECT_EQ(box.title, CrvTool_Text(k.title));
                EXPECT_TRUE(Live(QEN_CIRCLE).empty()) << k.text;
            });
            // The same tool, three usable clicks.
            for (const auto& c : {std::array<int, 2>{300, 300}, std::array<int, 2>{350, 250},
                                  std::array<int, 2>{400, 300}})
                driver().Move(window_, c[0], c[1] + 1).Move(window_, c[0], c[1]).Click(window_, c[0], c[1]);
            driver().Move(window_, 500, 500).OnIdle([&] {
                EXPECT_EQ(Live(QEN_CIRCLE).size(), 1u) << k.text << ": the tool went on";
                EXPECT_EQ(box.count, 1);
            });
            driver().Key(VK_ESCAPE).Menu(kEditUndo);
        }
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The tangent circle between two crossing lines: the Tangent Point item of the circles
// pop-out, a typed diameter, a pick on each line, Control released over the offer, a diameter
// typed again, the tool left, and Undo.
TEST_F(LineToolsSession, ATangentCircleBetweenCrossingLines) {
    InstallLanguage();
    plat::Image before;
    LineClass* across = nullptr;
    LineClass* up = nullptr;
    int beeps = 0;
    EntData* offered = nullptr;
    WhenStarted([&] {
        across = new LineClass(Model(150, 320), Model(550, 320));
        up = new LineClass(Model(300, 120), Model(300, 470));
        for (LineClass* line : {across, up}) {
            DocEntities()->Add(line);
            line->Changed();
            DraftAsst::BuildSnapPoints(line);
        }
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().OnIdle([&] { before = ui::SnapshotClient(window_); });
        driver()
            .Press(tools_, 15, CellY(3))
            .Advance(300)
            .Move(tools_, 30 + 1 + 3 * 30 + 15, CellY(3))
            .Move(tools_, 30 + 1 + 3 * 30 + 16, CellY(3))
            .Release(tools_, 30 + 1 + 3 * 30 + 16, CellY(3));
        driver().OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunCircles");
            EXPECT_EQ(EntryBar_FieldCount(), 1) << "the diameter";
        });
        // A diameter typed before the picks is remembered (nothing to rebuild yet: a beep).
        driver().Move(window_, 600, 450).OnIdle([&] { beeps = MessageBeepCount(); });
        driver().Type("80").Key(VK_RETURN).OnIdle([&] {
            EXPECT_NEAR(CircleTool_Radius(), UnitsToInches(40, -1), 1e-9);
            EXPECT_EQ(MessageBeepCount(), beeps + 1);
        });
        // A click on no curve is no pick.
        driver().Move(window_, 450, 200).Click(window_, 450, 200).OnIdle([&] {
            EXPECT_EQ(std::string(MsgLine_GetPrompt()), CrvTool_Text(186));
        });
        // The first curve, then the second: the hint between the picks lies up and right of
        // the crossing.
        driver().Move(window_, 480, 322).Move(window_, 480, 320).Click(window_, 480, 320);
        driver().Move(window_, 302, 180).Move(window_, 300, 180).Click(window_, 300, 180);
        driver().Move(window_, 600, 450).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 1u);
            auto* c = dynamic_cast<CircleClass*>(circles[0]);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(EntryBar_GetEntity(), c);
            EXPECT_NEAR(c->GetRadius(), UnitsToInches(40, -1), 1e-9);
            Pt3D centre;
            c->GetCenter(&centre);
            Pt3D a, b;
            across->GetPts(&a, 0);
            up->GetPts(&b, 0);
            EXPECT_NEAR(std::fabs(centre.y - a.y), c->GetRadius(), 1e-9) << "touches across";
            EXPECT_NEAR(std::fabs(centre.x - b.x), c->GetRadius(), 1e-9) << "touches up";
            EXPECT_GT(centre.x, b.x);
            EXPECT_GT(centre.y, a.y);
            EXPECT_EQ(DocUndo()->CountUndo(), 0) << "on offer, not yet a step";
        });
        // One candidate: releasing Control shows it again.
        driver().KeyDown(VK_CONTROL).KeyUp(VK_CONTROL).Move(window_, 610, 455).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 1u);
            offered = circles[0];
        });
        // A diameter typed now rebuilds the circle on show, touching the same lines.
        driver().Type("60").Key(VK_RETURN).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 1u);
            EXPECT_NE(circles[0], offered);
            EXPECT_NEAR(dynamic_cast<CircleClass*>(circles[0])->GetRadius(),
                        UnitsToInches(30, -1), 1e-9);
            EXPECT_EQ(DocUndo()->CountUndo(), 1);
        });
        // Leaving the tool keeps nothing more.
        driver().Move(window_, 600, 450).Key(VK_ESCAPE).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 1u);
            EXPECT_EQ(DocUndo()->CountUndo(), 1);
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(147));
            Pt3D centre;
            auto* c = dynamic_cast<CircleClass*>(circles[0]);
            c->GetCenter(&centre);
            int cx, cy, rx, ry;
            Pixel(centre, &cx, &cy);
            Pixel(centre + Pt3D(c->GetRadius(), 0, 0), &rx, &ry);
            const double r = rx - cx;
            const plat::Image after = ui::SnapshotClient(window_);
            for (int k = 0; k < 8; ++k) {
                const double t = k * M_PI / 4.0 + M_PI / 8.0;
                const int x = static_cast<int>(std::lround(cx + r * std::cos(t)));
                const int y = static_cast<int>(std::lround(cy + r * std::sin(t)));
                EXPECT_GT(ChangedAround(before, after, x, y, 3), 0) << "ring at " << k;
            }
            EXPECT_EQ(ChangedAround(before, after, cx + static_cast<int>(r / 2), cy), 0)
                << "nothing inside the ring";
        });
        driver().Menu(kEditUndo).OnIdle([&] {
            EXPECT_TRUE(Live(QEN_CIRCLE).empty());
            EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(window_)), "")
                << "no trace of the circle";
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The circle road driven in the real program under Xvfb (tests/app/real_circle_road.sh):
// a centre-point circle, an arc by centre, two crossing lines and the tangent circle between
// them on offer; compared as the line road is.
TEST_F(LineToolsSession, TheCircleRoadOfTheRealProgram) {
    InstallLanguage();
    // The screen of the Xvfb run: the view's scale follows the window, and the tangent
    // circle's size in pixels follows the scale.
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    WhenStarted([&] {
        POINT o{0, 0};
        ClientToScreen(window_, &o);
        const int dx = -o.x, dy = -o.y;
        POINT t{0, 0};
        ClientToScreen(tools_, &t);
        auto clickDoc = [&](int x, int y) { driver().Move(window_, x + dx, y + dy).Click(window_, x + dx, y + dy); };
        auto moveDoc = [&](int x, int y) { driver().Move(window_, x + dx, y + dy); };
        driver().Click(tools_, 15 - t.x, 72 + CellY(3) - t.y);
        clickDoc(500, 400);
        moveDoc(550, 400);
        moveDoc(600, 400);
        clickDoc(620, 400);
        driver().Click(tools_, 15 - t.x, 72 + CellY(2) - t.y);
        clickDoc(800, 400);
        moveDoc(850, 400);
        clickDoc(880, 400);
        moveDoc(860, 350);
        moveDoc(800, 320);
        clickDoc(800, 320);
        // Two crossing lines by Single Line.
        driver().Click(tools_, 15 - t.x, 72 + CellY(1) - t.y);
        clickDoc(900, 600);
        moveDoc(1000, 600);
        clickDoc(1150, 600);
        clickDoc(1000, 480);
        moveDoc(1000, 600);
        clickDoc(1000, 700);
        // The circles pop-out held open: Tangent Point (item 3); a diameter typed, then a pick
        // on each line, and Control released over the offer.
        driver().Press(tools_, 15 - t.x, 72 + CellY(3) - t.y).Advance(500);
        driver().Move(tools_, 60 - t.x, 72 + CellY(3) - t.y);
        driver().Move(tools_, 136 - t.x, 72 + CellY(3) - t.y);
        driver().Move(tools_, 137 - t.x, 72 + CellY(3) - t.y);
        driver().Release(tools_, 137 - t.x, 72 + CellY(3) - t.y);
        moveDoc(700, 650);
        driver().Type("80").Key(VK_RETURN);
        clickDoc(1120, 600);
        clickDoc(1000, 520);
        driver().KeyDown(VK_CONTROL).KeyUp(VK_CONTROL);
        moveDoc(700, 650);
        driver().OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 3u);
            EXPECT_TRUE(circles[0]->IsSubType(2));
            EXPECT_TRUE(circles[1]->IsSubType(9));
            // The tangent circle on show touches both lines.
            const auto lines = Live(QEN_LINE);
            ASSERT_EQ(lines.size(), 2u);
            auto* tangent = dynamic_cast<CircleClass*>(circles[2]);
            ASSERT_NE(tangent, nullptr);
            EXPECT_EQ(EntryBar_GetEntity(), tangent);
            EXPECT_NEAR(tangent->GetRadius(), UnitsToInches(40, -1), 1e-9);
            for (EntData* line : lines) {
                Pt3D centre, foot;
                tangent->GetCenter(&centre);
                dynamic_cast<CurveClass*>(line)->ClosestPoint(0, centre, &foot, nullptr, nullptr);
                EXPECT_NEAR(Distance(centre, foot), tangent->GetRadius(), 1e-6);
            }
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            road::SavePicture(frame, "ZD_CURVE_PICTURES_OUT", "circle_tools_road.png");
            if (const char* real = std::getenv("ZD_CURVE_REAL_CIRCLES"))
                road::ExpectLikeGrab(frame, real, 380, 150, 800, 560, 16, 20);
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
