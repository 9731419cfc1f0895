// File > Open of a surface grid file in the running program on the headless host: the open
// dialog answers with a ".dat" file of a 5 x 5 dome, the document window shows one shaded
// spline surface through its points (pixel probes against the empty window), Edit > Undo takes
// it away in one step, and Save As and reopening the document bring it back.
//
// tests/app/real_surface_grid_road.sh takes the same road in the real program under Xvfb (the
// path typed into the real file dialog, the view palette's Shaded cell) and grabs the window;
// with ZD_GRID_REAL_GRAB naming the grab the picture here is compared with it over the drawing
// area.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "document/undo/undo_list.h"
#include "kernel/ops/body_cover.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class SurfaceGridRoad : public ProgramRoadTest {
protected:
    SurfaceGridRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
    static std::vector<ASurfClass*> Surfaces() { return Live<ASurfClass>(); }
};

TEST_F(SurfaceGridRoad, OpenedGridIsOneShadedSurfaceInOneUndoStepAndComesBackFromItsDocument) {
    InstallLanguage();
    const std::string grid = dir.file("dome_5x5.dat");
    std::filesystem::copy_file(FixturePath("surface_grid/dome_5x5.dat"), grid);
    const std::string doc = dir.file("dome.zd");
    plat::Image empty, opened, reopened;
    POINT top{0, 0}, outside{0, 0};  // on the dome off the axes, and beside it
    double area = 0;
    std::function<void()> shaded;
    WhenStarted([&] {
        empty = ui::SnapshotClient(window_);
        session.dialogs().ScriptOpen(grid);
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            ClickShaded();
            driver().Move(window_, 5, 5);
            driver().OnIdle(shaded);
        });
    });
    shaded = [&] {
        {
            const std::vector<ASurfClass*> made = Surfaces();
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0]->IsSubType(255), ASURF_KIND_SPLINE_DATA);
            area = KernelSheetArea(GEI_GetEntity(made[0]));
            EXPECT_GT(area, 16.0) << "the dome over the 4 x 4 square";
            EXPECT_EQ(DocUndo()->CountUndo(), 1);
            EXPECT_EQ(gDocument->file.name[0], '\0') << "the document is not bound to the grid file";
            top = PixelOf(Pt3D(1, 1, 0.39));
            outside = PixelOf(Pt3D(3.5, 3.5, 0));
            opened = ui::SnapshotClient(window_);
            SavePicture(empty, "grid_empty.png");
            SavePicture(opened, "grid_opened.png");
            EXPECT_GT(ChangedAround(empty, opened, top, 3), 40) << "the dome is shaded";
            EXPECT_EQ(ChangedAround(empty, opened, outside, 2), 0) << "and nothing beside it";
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            SavePicture(frame, "grid_real_road.png");
            RECT client{};
            GetClientRect(window_, &client);
            POINT lo{client.left, client.top};
            ClientToScreen(window_, &lo);
            RECT outer{};
            GetWindowRect(Win_FrameWindow(), &outer);
            const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
            const int width = client.right - client.left - 180;
            const int height = client.bottom - client.top - 30;
            CompareWithGrab(frame, "ZD_GRID_REAL_GRAB", left, upper, width, height, 24,
                            width * height / 200);
        }
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_TRUE(Surfaces().empty()) << "Edit > Undo takes the surface away";
            DocUndo()->PerformRedo();
            ASSERT_EQ(Surfaces().size(), 1u);
            session.dialogs().ScriptSave(doc);
        });
        driver().Menu(Cmd(129, 6));
        driver().Menu(Cmd(129, 4));
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([&] { session.dialogs().ScriptOpen(doc); });
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            ASSERT_EQ(Surfaces().size(), 1u);
            ASurfClass* back = Surfaces()[0];
            EXPECT_EQ(back->IsSubType(255), ASURF_KIND_SPLINE_DATA);
            ASSERT_NE(GEI_GetEntity(back), nullptr);
            EXPECT_NEAR(KernelSheetArea(GEI_GetEntity(back)), area, 1e-9);
            EXPECT_STREQ(gDocument->file.name, "dome.zd");
        });
        CloseFrame();
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
