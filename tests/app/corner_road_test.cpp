// The road of the corner tools in the running program on the headless host: two lines drawn
// with Single Line (the upright one stopping short of the corner), Fillet 2 from the Corner
// cell, 20 typed into its bar with Enter, a click on each line: the arc of radius 20 joins them
// and the stubs are gone; then Corner Trim from the Trims cell on two crossing lines keeps
// their picked parts, and Chamfer with Shift and a click near that corner cuts it. tests/app/real_corner_road.sh drives the same road in the real program
// under Xvfb; ZD_CORNER_REAL_PICTURE=its picture compares the two over the drawing area, and
// ZD_ROAD_PICTURES=folder writes the frame's pictures.
#include "common/ui/program_road.h"
#include "curve_tools/corner_tools.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/undo/undo_list.h"
#include "input/message_line.h"

namespace zdtest {
namespace {

using namespace w32;

// The Corner and Trims cells of the Tools palette on the screen, and their pop-outs' items.
constexpr POINT kCornerCell{15, 301};
constexpr POINT kTrimsCell{15, 325};
POINT CornerItem(int item) { return POINT{47 + 30 * item, 301}; }
POINT TrimsItem(int item) { return POINT{47 + 30 * item, 325}; }

class CornerRoad : public InchPerPixelRoad {
protected:
    void Line(const Pt3D& from, const Pt3D& to, const char* what) {
        ClickOn(from, what);
        driver().Advance(600);
        ClickOn(to, what);
        driver().Advance(600);
    }
    static bool HasLine(const Pt3D& a, const Pt3D& b, double tol) {
        for (LineClass* l : Live<LineClass>()) {
            Pt3D p, q;
            l->GetPts(&p, 0);
            l->GetPts(&q, 1);
            if (((p - a).Length() < tol && (q - b).Length() < tol) ||
                ((p - b).Length() < tol && (q - a).Length() < tol))
                return true;
        }
        return false;
    }
};

TEST_F(CornerRoad, Fillet2WithATypedRadiusThenCornerTrim) {
    InstallLanguage();
    WhenStarted([&] {
        ChooseLineTool(0);
        Line(Pt3D(-150, -60, 0), Pt3D(150, -60, 0), "the lower line");
        Line(Pt3D(-150, -40, 0), Pt3D(-150, 140, 0), "the upright line");
        driver().Key(VK_ESCAPE).OnIdle([&] { ASSERT_EQ(Live(QEN_LINE).size(), 2u); });
        Note("Corner cell", kCornerCell);
        Note("Fillet 2 item", CornerItem(0));
        driver().Advance(1000);
        ChooseAt(tools_, kCornerCell, CornerItem(0));
        driver().Advance(600).OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CornerToolDispatch");
            EXPECT_EQ(std::string(MsgLine_GetShown()), CrvTool_Text(615));
        });
        driver().Key('2').Key('0').Key(VK_RETURN).Advance(600);
        ClickOn(Pt3D(0, -60, 0), "the lower line");
        driver().Advance(600);
        ClickOn(Pt3D(-150, 60, 0), "the upright line");
        driver().Advance(600).OnIdle([&] {
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(616));
            const std::vector<CircleClass*> arcs = Live<CircleClass>();
            ASSERT_EQ(arcs.size(), 1u);
            EXPECT_NEAR(arcs[0]->GetRadius(), 20.0, 1e-6);
            Pt3D c;
            arcs[0]->GetCenter(&c);
            EXPECT_NEAR(c.x, -130, 1.0);
            EXPECT_NEAR(c.y, -40, 1.0);
            EXPECT_EQ(Live(QEN_LINE).size(), 2u) << "the stubs are gone";
            EXPECT_TRUE(HasLine(Pt3D(c.x, -60, 0), Pt3D(150, -60, 0), 1.0));
            EXPECT_TRUE(HasLine(Pt3D(-150, c.y, 0), Pt3D(-150, 140, 0), 1.0));
        });
        // Corner Trim of two crossing lines: the picked left and lower parts stay.
        driver().Key(VK_ESCAPE).Advance(600);
        ChooseLineTool(0);
        Line(Pt3D(50, 60, 0), Pt3D(250, 60, 0), "the crossing line across");
        Line(Pt3D(150, -20, 0), Pt3D(150, 140, 0), "the crossing line upright");
        driver().Key(VK_ESCAPE);
        Note("Trims cell", kTrimsCell);
        Note("Corner Trim item", TrimsItem(4));
        driver().Advance(1000);
        ChooseAt(tools_, kTrimsCell, TrimsItem(4));
        driver().Advance(600).OnIdle(
            [&] { EXPECT_EQ(std::string(MsgLine_GetShown()), CrvTool_Text(631)); });
        ClickOn(Pt3D(80, 60, 0), "the left part");
        driver().Advance(600);
        ClickOn(Pt3D(150, 0, 0), "the lower part");
        driver().Advance(600).OnIdle([&] {
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(632));
            EXPECT_TRUE(HasLine(Pt3D(50, 60, 0), Pt3D(150, 60, 0), 1.0));
            EXPECT_TRUE(HasLine(Pt3D(150, -20, 0), Pt3D(150, 60, 0), 1.0));
            EXPECT_EQ(Live(QEN_LINE).size(), 4u);
        });
        // Chamfer with 20 typed, then Shift and a click near that corner: the window pick
        // takes the two lines nearest the click.
        driver().Key(VK_ESCAPE).Advance(600);
        Note("Chamfer item", CornerItem(2));
        driver().Advance(1000);
        ChooseAt(tools_, kCornerCell, CornerItem(2));
        driver().Advance(600);
        driver().Key('2').Key('0').Key(VK_RETURN).Advance(600);
        const POINT near = ScreenOf(Pt3D(140, 50, 0));
        Note("near the trimmed corner, with Shift", near);
        MoveAt(window_, near.x - 4, near.y - 4);
        driver().KeyDown(VK_SHIFT).Advance(300);
        ClickAt(near);
        driver().KeyUp(VK_SHIFT).Advance(600).OnIdle([&] {
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(621));
            EXPECT_TRUE(HasLine(Pt3D(130, 60, 0), Pt3D(150, 40, 0), 1.5)) << "the chamfer";
            EXPECT_TRUE(HasLine(Pt3D(50, 60, 0), Pt3D(130, 60, 0), 1.5));
            EXPECT_TRUE(HasLine(Pt3D(150, -20, 0), Pt3D(150, 40, 0), 1.5));
        });
        MoveAt(window_, 1500, 900);
        driver().Advance(600).OnIdle([&] {
            CompareWithGrab("ZD_CORNER_REAL_PICTURE", "corner_road.png", 500, 120, 900, 700);
        });
        driver().Key(VK_ESCAPE).Advance(300).OnIdle([&] {
            session.dialogs().ScriptMessageBox(IDNO);
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
