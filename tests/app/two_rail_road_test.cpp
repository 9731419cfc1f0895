// The road of the two-rail sweep in the running program on the headless host, through the same
// screen points as tests/app/real_two_rail_road.sh drives the real program under Xvfb: two lines
// with the Lines cell and a circle between their starts with the Circles cell, Window > Solids,
// the Profiles cell held and the two-rail sweep chosen on its pop-out, a click on the circle and
// one on each line give the solid carried along the lines; the Isometric View and Zoom All keys
// and the Shaded cell show it shaded. Then one Edit > Undo takes it away, Redo brings it back,
// and Save As, Close and Open keep it. ZD_TWO_RAIL_REAL_PICTURE=file (the real program's window
// grab) is compared with the frame's picture over the drawing area.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/undo/undo_list.h"
#include "model/kernel_report.h"
#include "solids/features/sweep_regen.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
constexpr double kPi = 3.14159265358979323846;
// The two-rail sweep on the Profiles cell's pop-out.
constexpr int16_t kTwoRailItem = 3;

class TwoRailRealRoad : public RealRoad {
protected:
    // The lines' ends in document order.
    static std::vector<std::pair<Pt3D, Pt3D>> Rails() {
        std::vector<std::pair<Pt3D, Pt3D>> out;
        for (LineClass* l : Live<LineClass>()) {
            Pt3D a, b;
            l->GetPts(&a, 0);
            l->GetPts(&b, l->GetNumPts() - 1);
            out.emplace_back(a, b);
        }
        return out;
    }
    // The solid's middle point, on the side facing the isometric view.
    Pt3D middle_;
    double volume_ = 0.0;
    plat::Image empty_, shaded_;
    POINT probe_{0, 0};
};

TEST_F(TwoRailRealRoad, TheTwoRailSweepOfTwoLinesAndACircle) {
    InstallLanguage();
    const std::string path = dir.file("two_rail.zd");
    WhenStarted([&] {
        // Two lines with the Lines cell's Single Line, then a circle between their starts.
        ClickAt(tools_, 15, 109);
        ClickAt(window_, 400, 300);
        MoveAt(window_, 500, 300);
        ClickAt(window_, 600, 300);
        ClickAt(window_, 400, 400);
        MoveAt(window_, 500, 400);
        ClickAt(window_, 600, 400);
        ClickAt(tools_, 15, 157);
        ClickAt(window_, 400, 350);
        MoveAt(window_, 400, 320);
        ClickAt(window_, 400, 300);
        driver().Key(VK_ESCAPE);
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ASSERT_EQ(Live<LineClass>().size(), 2u);
            ASSERT_EQ(Live<CircleClass>().size(), 1u);
        });
        ChooseFromSolidsCell(1, kTwoRailItem, "Profiles cell", "Two-rail sweep item", [&] {
            const int32_t undoBefore = DocUndo()->CountUndo();
            // The circle (its leftmost point), then the first and the second line.
            ClickAt(window_, 350, 350);
            ClickAt(window_, 500, 300);
            ClickAt(window_, 500, 400);
            MoveAt(window_, 900, 800);
            driver().OnIdle([&, undoBefore] {
                const std::vector<SolidClass*> made = Solids(SOLID_KIND_TWO_RAIL_SWEEP);
                ASSERT_EQ(made.size(), 1u);
                EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1) << "one undo step";
                EXPECT_EQ(GEI_CheckEntityOf(made[0]), 1);
                const auto rails = Rails();
                ASSERT_EQ(rails.size(), 2u);
                // The circle grown to the lines' spread (the clicks land on snapped points, so
                // the lines need not be parallel), carried along their length.
                const double d0 = Distance(rails[0].first, rails[1].first);
                const double d1 = Distance(rails[0].second, rails[1].second);
                const double length = Distance(rails[0].first, rails[0].second);
                volume_ = Volume(made[0]);
                EXPECT_GT(volume_, 0.99 * kPi * std::fmin(d0, d1) * std::fmin(d0, d1) / 4.0 * length);
                EXPECT_LT(volume_, 1.01 * kPi * std::fmax(d0, d1) * std::fmax(d0, d1) / 4.0 * length);
                middle_ = (rails[0].first + rails[1].second) * 0.5;
            });
            // The Isometric View and Zoom All keys, the Shaded cell.
            driver().Key(VK_ESCAPE).Key('F').Key('E');
            driver().OnIdle([&] { empty_ = ui::SnapshotClient(window_); });
            ClickShaded();
            MoveAt(window_, 900, 800);
            driver().OnIdle([&] {
                shaded_ = ui::SnapshotClient(window_);
                SavePicture(shaded_, "two_rail_shaded.png");
                // The top of the solid over its middle.
                const double spread = Distance(Rails()[0].first, Rails()[1].first);
                probe_ = PixelOf(middle_ + Pt3D(0, 0, spread / 2.0 * 0.9));
                EXPECT_GT(ChangedAround(empty_, shaded_, probe_, 3), 40) << "the solid is shaded";
                CompareWithGrab("ZD_TWO_RAIL_REAL_PICTURE", "two_rail_road.png", 380, 120, 1200,
                                700);
            });
            driver().Menu(Cmd(130, 1));
            driver().OnIdle([&] {
                EXPECT_TRUE(Solids().empty()) << "one Undo takes the solid";
                EXPECT_EQ(Live<LineClass>().size(), 2u) << "the curves stay";
                const plat::Image undone = ui::SnapshotClient(window_);
                EXPECT_EQ(ChangedAround(empty_, undone, probe_, 3), 0) << "Undo clears it";
            });
            driver().Menu(Cmd(130, 2));
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                session.dialogs().ScriptSave(path);
            });
            driver().Menu(Cmd(129, 6));
            driver().Menu(Cmd(129, 4));
            driver().Menu(Cmd(129, 1));
            driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
            driver().Menu(Cmd(129, 2));
            driver().Move(Win_FrameWindow(), 5, 5);
            driver().Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle([&] {
                window_ = DocWindow();
                ASSERT_NE(window_, nullptr);
                const std::vector<SolidClass*> reopened = Solids();
                ASSERT_EQ(reopened.size(), 1u);
                EXPECT_NEAR(Volume(reopened[0]), volume_, 1e-9 * volume_);
            });
            driver().Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
