// The road of the trims in the running program on the headless host: two vertical lines and a
// horizontal cutter drawn with Single Line and the cutter selected with the Select tool; Simple
// Trim from the Trims cell; a click on the first vertical line
// beyond the crossing (its upper end goes), a click with Control held on the second (Relimit:
// only the clicked lower piece stays); Divide of the cutter into four with its markers; Edit >
// Undo three times back to the picture of the three lines. tests/app/real_trims_road.sh drives
// the same road in the real program under Xvfb; ZD_TRIMS_REAL_PICTURE=its picture compares the
// two over the drawing area, and ZD_ROAD_PICTURES=folder writes the frame's pictures.
#include "common/ui/program_road.h"
#include "curve_tools/crv_tool_break_join.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/line_class.h"
#include "document/undo/undo_list.h"
#include "document/selection/select_set.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr unsigned kEditUndo = 130 * 256 + 1;
// The Trims cell of the Tools palette on the screen, and its pop-out's items.
constexpr POINT kTrimsCell{15, 325};
constexpr POINT kSelectCell{15, 85};
POINT TrimsItem(int item) { return POINT{47 + 30 * item, 325}; }

const Pt3D kCutFrom(-120, 0, 0), kCutTo(120, 0, 0);
const Pt3D kFirstFrom(0, -100, 0), kFirstTo(0, 100, 0);
const Pt3D kSecondFrom(60, -40, 0), kSecondTo(60, 100, 0);

class TrimsRoad : public InchPerPixelRoad {
protected:
    // Whether anything is drawn within `half` pixels of the model point, `up` pixels above it.
    bool DrawnAt(const plat::Image& empty, const plat::Image& now, const Pt3D& p, int up = 0,
                 int half = 2) const {
        const POINT s = ScreenOf(p);
        const POINT at = Local(window_, s.x, s.y - up);
        return ChangedAround(empty, now, at, half) > 0;
    }
    void Line(const Pt3D& from, const Pt3D& to) {
        for (const Pt3D& p : {from, to}) {
            ClickOn(p, "line end");
            driver().Advance(600);
        }
    }
};

TEST_F(TrimsRoad, SimpleTrimControlRelimitDivideAndTheirUndo) {
    InstallLanguage();
    plat::Image empty, lines, trimmed;
    WhenStarted([&] {
        empty = ui::SnapshotClient(window_);
        ChooseLineTool(0);
        Line(kFirstFrom, kFirstTo);
        Line(kSecondFrom, kSecondTo);
        Line(kCutFrom, kCutTo);
        driver().Key(VK_ESCAPE).OnIdle([&] { ASSERT_EQ(Live(QEN_LINE).size(), 3u); });
        // The Select tool: a click on nothing empties the selection, a click on the cutter
        // selects it alone.
        Note("Select cell", kSelectCell);
        driver().Advance(1000);
        ClickAt(tools_, kSelectCell.x, kSelectCell.y);
        driver().Advance(600);
        ClickOn(Pt3D(-150, 150, 0), "nothing");
        driver().Advance(600).OnIdle([&] {
            EXPECT_EQ(Select_Count(1), 0);
            lines = ui::SnapshotClient(window_);
        });
        ClickOn(Pt3D(-80, 0, 0), "the cutter");
        driver().Advance(600).OnIdle([&] {
            ASSERT_EQ(gSelect->GetCount(), 1);
            EXPECT_EQ(gSelect->ItemEntity(0), Live(QEN_LINE)[2]);
        });
        Note("Trims cell", kTrimsCell);
        Note("Simple Trim item", TrimsItem(0));
        driver().Advance(1000);
        ChooseAt(tools_, kTrimsCell, TrimsItem(0));
        driver().Advance(600).OnIdle(
            [&] { EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunTrims"); });
        ClickOn(Pt3D(0, 60, 0), "the first line beyond the crossing");
        driver().Advance(600).OnIdle([&] {
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(404));
            EXPECT_FALSE(DocUndo()->TopUndoCmd()->open);
            const plat::Image now = ui::SnapshotClient(window_);
            EXPECT_FALSE(DrawnAt(empty, now, Pt3D(0, 60, 0))) << "the upper end is gone";
            EXPECT_TRUE(DrawnAt(empty, now, Pt3D(0, -60, 0))) << "the lower piece stays";
        });
        // Control held: the clicked piece is the one kept.
        const POINT keep = ScreenOf(Pt3D(60, -20, 0));
        Note("the second line, with Control", keep);
        MoveAt(window_, keep.x - 4, keep.y - 4);
        driver().KeyDown(VK_CONTROL);
        ClickAt(keep);
        driver().KeyUp(VK_CONTROL).Advance(600);
        driver().OnIdle([&] {
            EXPECT_FALSE(DocUndo()->TopUndoCmd()->open);
            const plat::Image now = ui::SnapshotClient(window_);
            EXPECT_TRUE(DrawnAt(empty, now, Pt3D(60, -20, 0))) << "the clicked piece stays";
            EXPECT_FALSE(DrawnAt(empty, now, Pt3D(60, 60, 0))) << "the rest is gone";
            trimmed = now;
        });
        // Divide of the cutter into four.
        Note("Divide item", TrimsItem(3));
        driver().Advance(1000);
        ChooseAt(tools_, kTrimsCell, TrimsItem(3));
        driver().Advance(600);
        ClickOn(Pt3D(-100, 0, 0), "the cutter to divide");
        driver().Advance(600);
        MoveAt(window_, 1500, 900);
        driver().OnIdle([&] {
            EXPECT_EQ(Divide_Count(), 4);
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(417));
            EXPECT_EQ(Live(QEN_LINE).size(), 6u) << "four pieces and the two trimmed lines";
            const plat::Image now = ui::SnapshotClient(window_);
            for (double x : {-60.0, 0.0, 60.0})
                EXPECT_TRUE(DrawnAt(trimmed, now, Pt3D(x, 0, 0), 3, 1)) << "marker at " << x;
            EXPECT_FALSE(DrawnAt(trimmed, now, Pt3D(-30, 0, 0), 3, 1)) << "no marker between";
            CompareWithGrab("ZD_TRIMS_REAL_PICTURE", "trims_road.png", 500, 120, 900, 700);
        });
        driver().Key(VK_ESCAPE);
        driver().Menu(kEditUndo).Menu(kEditUndo).Menu(kEditUndo).Advance(300);
        driver().OnIdle([&] {
            EXPECT_EQ(Live(QEN_LINE).size(), 3u);
            EXPECT_EQ(ui::CompareImages(lines, ui::SnapshotClient(window_)), "")
                << "the picture of the three lines again";
            session.dialogs().ScriptMessageBox(IDNO);
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Join Curve from the Trims cell: two lines picked near their facing ends (the second's end
// moves onto the first's), the same two picked again with Control held on the second (one line
// of them); Break Location of that line at a click (two lines again); Edit > Undo three times.
TEST_F(TrimsRoad, JoinCurveConnectsThenMergesAndBreakLocationSplits) {
    InstallLanguage();
    const Pt3D aFrom(-100, 40, 0), aTo(-10, 40, 0), bFrom(10, 40, 0), bTo(100, 40, 0);
    plat::Image lines;
    WhenStarted([&] {
        ChooseLineTool(0);
        Line(aFrom, aTo);
        Line(bFrom, bTo);
        driver().Key(VK_ESCAPE).OnIdle([&] { ASSERT_EQ(Live(QEN_LINE).size(), 2u); });
        Note("Join Curve item", TrimsItem(6));
        driver().Advance(1000);
        ChooseAt(tools_, kTrimsCell, TrimsItem(6));
        driver().Advance(600).OnIdle([&] { lines = ui::SnapshotClient(window_); });
        ClickOn(Pt3D(-20, 40, 0), "the first line near its end");
        driver().Advance(600);
        ClickOn(Pt3D(20, 40, 0), "the second line near its start");
        driver().Advance(600).OnIdle([&] {
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(420));
            const std::vector<EntData*> l = Live(QEN_LINE);
            ASSERT_EQ(l.size(), 2u);
            Pt3D start;
            l[1]->GetPts(&start, 0);
            EXPECT_NEAR(start.x, -10, 0.5) << "moved onto the first line's end";
            EXPECT_NEAR(start.y, 40, 0.5);
        });
        ClickOn(Pt3D(-50, 40, 0), "the first line again");
        driver().Advance(600);
        const POINT second = ScreenOf(Pt3D(50, 40, 0));
        Note("the second line, with Control", second);
        MoveAt(window_, second.x - 4, second.y - 4);
        driver().KeyDown(VK_CONTROL);
        ClickAt(second);
        driver().KeyUp(VK_CONTROL).Advance(600);
        driver().OnIdle([&] {
            EXPECT_EQ(Live(QEN_LINE).size(), 1u) << "one line of the two";
            EXPECT_EQ(Join_MergeMode(), 0) << "Control let go";
        });
        Note("Break Location item", TrimsItem(5));
        driver().Advance(1000);
        ChooseAt(tools_, kTrimsCell, TrimsItem(5));
        driver().Advance(600);
        ClickOn(Pt3D(30, 40, 0), "the line to break");
        driver().Advance(600);
        ClickOn(Pt3D(30, 40, 0), "where it breaks");
        driver().Advance(600).OnIdle([&] {
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(417));
            EXPECT_EQ(Live(QEN_LINE).size(), 2u) << "broken in two";
        });
        driver().Key(VK_ESCAPE);
        driver().Menu(kEditUndo).Menu(kEditUndo).Menu(kEditUndo).Advance(300);
        driver().OnIdle([&] {
            EXPECT_EQ(Live(QEN_LINE).size(), 2u);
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
