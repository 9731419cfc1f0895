// The work-plane commands that read points in the running program on the headless host: Set 3
// Pts, Set Origin, a refused frame and a broken-off pick.
#include "select/work_plane_picks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/run_application.h"
#include "base/istring.h"
#include "input/draft_asst.h"
#include "platform/plat/system_dialogs.h"
#include "shell/window_table.h"
#include "shell_fixture.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

using namespace w32;

constexpr unsigned kWorkPlane = 133 * 256;

class WorkPlaneCommands : public zdtest::ShellTest {
protected:
    int Run() {
        int rc = -1;
        EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
        return rc;
    }
    HWND Doc() const { return Win_GetAppWindow(gAppContext->activeWindow); }
    static POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    void ClickAt(const Pt3D& p) {
        const POINT px = PixelOf(p);
        driver().Move(Doc(), px.x - 3, px.y).Move(Doc(), px.x, px.y).Click(Doc(), px.x, px.y);
    }
    Pt3D origin_;
    int checked_ = 0;
};

TEST_F(WorkPlaneCommands, ThreePointsAnOriginARefusedFrameAndABrokenOffPick) {
    InstallLanguage();
    driver().OnIdle([&] {
        ASSERT_NE(gWorkPlane, nullptr) << "a document window has its work plane";
        EXPECT_NEAR(gWorkPlane->baseNormal.z, 1.0, 1e-12) << "the global plane";
        // The top view, points on the grid.
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-10, -10, -10, 10, 10, 10);
        DraftAsst::SetSnapEnabled(SNAP_GRID, 1, 0);
        // Set 3 Pts: the origin, a point along X, a point of the plane; in the top view the
        // plane turns about the origin (X towards (1, 1)).
        driver().Menu(kWorkPlane + 6);
        ClickAt(Pt3D(2, 1, 0));
        ClickAt(Pt3D(5, 4, 0));
        ClickAt(Pt3D(0, 6, 0));
        driver().OnIdle([&] {
            const CPClass& p = *gWorkPlane;
            EXPECT_NEAR(p.baseOrigin.x, 2.0, 1e-9);
            EXPECT_NEAR(p.baseOrigin.y, 1.0, 1e-9);
            EXPECT_NEAR(p.baseX.x, std::sqrt(0.5), 1e-9);
            EXPECT_NEAR(p.baseX.y, std::sqrt(0.5), 1e-9);
            EXPECT_NEAR(p.baseNormal.z, 1.0, 1e-9) << "the third point lies left of X";
            EXPECT_NEAR(p.baseY.x, -std::sqrt(0.5), 1e-9);
        });
        // Set Origin: the axes stay; the click lands on the turned plane's grid (a quarter
        // inch), next to the point asked for.
        driver().Menu(kWorkPlane + 8);
        ClickAt(Pt3D(-3, 2, 0));
        driver().OnIdle([&] {
            EXPECT_NEAR(gWorkPlane->baseOrigin.x, -3.0, 0.2);
            EXPECT_NEAR(gWorkPlane->baseOrigin.y, 2.0, 0.2);
            EXPECT_NEAR(gWorkPlane->baseX.x, std::sqrt(0.5), 1e-9);
            origin_ = gWorkPlane->baseOrigin;
            // Three points on one line (along the plane's X axis, on its grid) make no plane:
            // nothing changes, and no message.
            driver().Menu(kWorkPlane + 6);
            for (double t : {0.0, 1.0, 3.0})
                ClickAt(origin_ + gWorkPlane->baseX * t);
            driver().OnIdle([&] {
                EXPECT_NEAR(gWorkPlane->baseOrigin.x, origin_.x, 1e-12) << "unchanged";
                EXPECT_NEAR(gWorkPlane->baseX.x, std::sqrt(0.5), 1e-9);
            });
            // Pick Objects broken off by Escape: nothing applied.
            driver().Menu(kWorkPlane + 7).Key(VK_ESCAPE);
            driver().OnIdle([&] {
                EXPECT_NEAR(gWorkPlane->baseOrigin.x, origin_.x, 1e-12);
                EXPECT_NEAR(gWorkPlane->baseNormal.z, 1.0, 1e-9);
                ++checked_;
            });
            // The scratch plane the commands made is part of the document.
            driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
            driver().Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(checked_, 1) << "every step ran";
}

}  // namespace
