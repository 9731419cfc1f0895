// The road of the curve utilities in the running program on the headless host: two lines
// joined at a corner, Offset Curve from the Curve Utilities cell with both lines picked
// (Shift held) and a click outside with Control held (the corner prolonged), a typed distance
// that redoes the offset (an arc at the corner now), Extrude Curve by two clicks, and Edit >
// Undo twice back to the picture of the two lines. tests/app/real_curve_utils_road.sh drives
// the same road in the real program under Xvfb; ZD_CURVEUTIL_REAL_PICTURE=its picture compares
// the two over the drawing area, and ZD_ROAD_PICTURES=folder writes the frame's pictures.
#include "common/ui/program_road.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_offset.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/undo/undo_list.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr unsigned kEditUndo = 130 * 256 + 1;
// The Curve Utilities cell of the Tools palette on the screen, and its pop-out's items.
constexpr POINT kUtilsCell{15, 349};
POINT UtilsItem(int item) { return POINT{47 + 30 * item, 349}; }

const Pt3D kA(-100, -60, 0), kB(60, -60, 0), kC(60, 80, 0);

class CurveUtilsRoad : public InchPerPixelRoad {
protected:
    // Whether anything is drawn within two pixels of the model point.
    bool DrawnAt(const plat::Image& empty, const plat::Image& now, const Pt3D& p) const {
        const POINT s = ScreenOf(p);
        const POINT at = Local(window_, s.x, s.y);
        return ChangedAround(empty, now, at, 2) > 0;
    }
    void Line(const Pt3D& from, const Pt3D& to) {
        for (const Pt3D& p : {from, to}) {
            ClickOn(p, "line end");
            driver().Advance(600);
        }
    }
};

TEST_F(CurveUtilsRoad, OffsetChainTypedRedoExtrudeAndTheirUndo) {
    InstallLanguage();
    plat::Image empty, lines;
    WhenStarted([&] {
        empty = ui::SnapshotClient(window_);
        ChooseLineTool(0);
        Line(kA, kB);
        Line(kB, kC);
        driver().Key(VK_ESCAPE).OnIdle([&] { ASSERT_EQ(Live(QEN_LINE).size(), 2u); });
        // Offset Curve, the distance typed first, both lines picked with Shift, then the side
        // clicked outside the corner with Control held.
        Note("Curve Utilities cell", kUtilsCell);
        Note("Offset Curve item", UtilsItem(0));
        driver().Advance(1000);
        ChooseAt(tools_, kUtilsCell, UtilsItem(0));
        driver().Advance(600).Type("20").Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunCurveUtils");
            EXPECT_DOUBLE_EQ(CrvTool_OffsetDistance(), 20.0);
            // The two lines as the offset finds them: nothing selected any more.
            lines = ui::SnapshotClient(window_);
        });
        const POINT onFirst = ScreenOf(Pt3D(-20, -60, 0)), onSecond = ScreenOf(Pt3D(60, 10, 0));
        Note("first line, with Shift", onFirst);
        Note("second line, with Shift", onSecond);
        MoveAt(window_, onFirst.x - 4, onFirst.y - 4);
        driver().KeyDown(VK_SHIFT);
        ClickAt(onFirst);
        MoveAt(window_, onSecond.x - 4, onSecond.y - 4);
        ClickAt(onSecond);
        driver().KeyUp(VK_SHIFT).Advance(300);
        const POINT side = ScreenOf(Pt3D(160, -160, 0));
        Note("the side, with Control", side);
        MoveAt(window_, side.x - 4, side.y - 4);
        driver().KeyDown(VK_CONTROL);
        ClickAt(side);
        driver().KeyUp(VK_CONTROL).Advance(300);
        driver().OnIdle([&] {
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(223));
            EXPECT_EQ(Live(QEN_LINE).size(), 4u) << "the corner prolonged: two lines, no arc";
            EXPECT_TRUE(Live(QEN_CIRCLE).empty());
            const plat::Image now = ui::SnapshotClient(window_);
            EXPECT_TRUE(DrawnAt(empty, now, Pt3D(-20, -80, 0))) << "the first line's copy";
            EXPECT_TRUE(DrawnAt(empty, now, Pt3D(80, 10, 0))) << "the second line's copy";
            EXPECT_TRUE(DrawnAt(empty, now, Pt3D(80, -80, 0))) << "their corner";
        });
        // A typed distance redoes the offset at 40, now with an arc at the corner.
        driver().Type("40").Key(VK_RETURN).Advance(300);
        driver().OnIdle([&] {
            EXPECT_DOUBLE_EQ(CrvTool_OffsetDistance(), 40.0);
            EXPECT_EQ(Live(QEN_LINE).size(), 4u) << "the offsets at 20 replaced";
            ASSERT_EQ(Live(QEN_CIRCLE).size(), 1u);
            EXPECT_NEAR(dynamic_cast<CircleClass*>(Live(QEN_CIRCLE)[0])->GetRadius(), 40, 1e-6);
            const plat::Image now = ui::SnapshotClient(window_);
            EXPECT_TRUE(DrawnAt(empty, now, Pt3D(-20, -100, 0))) << "the copy at 40";
            EXPECT_FALSE(DrawnAt(empty, now, Pt3D(-20, -80, 0))) << "the copy at 20 is gone";
        });
        // Extrude Curve: the first line, then two clicks for the vector.
        Note("Extrude Curve item", UtilsItem(1));
        driver().Advance(1000);
        ChooseAt(tools_, kUtilsCell, UtilsItem(1));
        driver().Advance(600);
        ClickOn(Pt3D(-20, -60, 0), "the line to extrude");
        driver().Advance(600);
        ClickOn(Pt3D(-200, 120, 0), "vector start");
        ClickOn(Pt3D(-170, 160, 0), "vector end");
        MoveAt(window_, 1500, 900);
        driver().OnIdle([&] {
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(234));
            EXPECT_EQ(Live(QEN_LINE).size(), 7u) << "a copy and two joining lines";
            const plat::Image now = ui::SnapshotClient(window_);
            EXPECT_TRUE(DrawnAt(empty, now, Pt3D(10, -20, 0))) << "the moved copy";
            CompareWithGrab("ZD_CURVEUTIL_REAL_PICTURE", "curve_utils_road.png", 500, 120, 900, 700);
        });
        driver().Key(VK_ESCAPE);
        driver().Menu(kEditUndo).Menu(kEditUndo).Advance(300);
        driver().OnIdle([&] {
            EXPECT_EQ(Live(QEN_LINE).size(), 2u);
            EXPECT_TRUE(Live(QEN_CIRCLE).empty());
            EXPECT_EQ(ui::CompareImages(lines, ui::SnapshotClient(window_)), "")
                << "the picture of the two lines again";
            session.dialogs().ScriptMessageBox(IDNO);
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
