// The view-rotation panel in the running program on the headless host (a 1280 x 1024 screen,
// as the real check uses): the program started with a block document, View > Isometric, View >
// Zoom All and Window > Trackball, then a drag on the panel's ball (ten moves of 3, 2 pixels from
// its centre) turns the model window's view, and the block drawn in the window turns with it.
//
// tests/app/real_trackball_road.sh drives the real program (Qt host under Xvfb) through the same
// road and grabs the screen after the drag; with ZD_TRACKBALL_REAL_DOC (the document it opened),
// ZD_TRACKBALL_REAL_GRAB (the grab) and ZD_TRACKBALL_REAL_PANEL (where its panel was, "x y")
// this test opens that document and compares its picture with the grab.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "common/ui/program_road.h"
#include "display/views/trackball.h"

namespace zdtest {
namespace {

using namespace w32;

class TrackballRoad : public OpenedDocumentRoad {};

TEST_F(TrackballRoad, ADragOnThePanelTurnsTheBlockInTheModelWindowAsInTheRealProgram) {
    const std::string document = RoadDocument("ZD_TRACKBALL_REAL_DOC");
    Pt3D eyeBefore;
    plat::Image before;
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        ASSERT_EQ(DocEntities()->Count(), 1) << "the document opened";
        driver().Menu(Cmd(132, 9));   // View > Isometric
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        driver().Menu(Cmd(138, 12));  // Window > Trackball
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&] {
            ASSERT_TRUE(gTrackball);
            HWND panel = Win_GetAppWindow(gTrackball->windowId);
            ASSERT_TRUE(panel && IsWindowVisible(panel)) << "the panel is shown";
            eyeBefore = gCurrentView->eyePt - gCurrentView->refPt;
            before = ui::SnapshotClient(ModelWindow());
            FramePicture("trackball_road_before.png");
            // The drag of the real check, in the panel's client area.
            driver().Advance(1000).Move(panel, 50, 52).Press(panel, 50, 52);
            for (int i = 1; i <= 10; ++i)
                driver().Advance(150).Move(panel, 50 + 3 * i, 52 + 2 * i);
            driver().Advance(300).Release(panel, 80, 72);
            driver().Move(ModelWindow(), 5, 5);
            driver().OnIdle([&] {
                const Pt3D eye = gCurrentView->eyePt - gCurrentView->refPt;
                EXPECT_GT((eye - eyeBefore).Length(), 1e-3 * eye.Length()) << "the view turned";
                const plat::Image after = ui::SnapshotClient(ModelWindow());
                // The opened block is drawn, before and after the turn, and the turn moved it.
                EXPECT_GT(PixelsOf(before, kBlockArgb), 500);
                EXPECT_GT(PixelsOf(after, kBlockArgb), 500);
                EXPECT_GT(ui::CountDifferences(before, after), 500);
                const plat::Image frame = FramePicture("trackball_road.png");
                if (const char* grab = std::getenv("ZD_TRACKBALL_REAL_GRAB")) {
                    // The real panel was dragged elsewhere on the screen.
                    std::vector<RECT> panels;
                    int x = 0, y = 0;
                    if (const char* at = std::getenv("ZD_TRACKBALL_REAL_PANEL");
                        at && std::sscanf(at, "%d %d", &x, &y) == 2)
                        panels.push_back(RECT{x - 4, y - 4, x + kTrackballWidth + 8,
                                              y + kTrackballHeight + 20});
                    CompareWithRealGrab(frame, grab, panels);
                }
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
