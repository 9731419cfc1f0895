// The hidden-line road of drawing views in the running program on the headless host: a block in
// the iso view, a standard drawing view framed around it with the block as its source (as the
// sheet set-up makes them), rebuilt in its passes, then dissolved onto the sheet: its nine
// visible edges are drawn solid and its three hidden edges dashed in the hidden-line pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/line_pattern_table.h"
#include "files/drawing_view_sheet.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"

namespace zdtest {
namespace {

using namespace w32;

class HiddenLineViewRoad : public ProgramRoadTest {
protected:
    HiddenLineViewRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        // The program's shipped patterns in the run's program tree.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/vorn.lin", Tree("Environ/vorn.lin"));
    }

    // The share of points along the middle of a line (its ends and crossings left out) whose
    // pixels carry ink against the empty picture.
    static double InkAlong(const plat::Image& empty, const plat::Image& shown, EntData* line) {
        const Pt3D a = line->RefPts(0), b = line->RefPts(1);
        int inked = 0, probes = 0;
        for (double t = 0.3; t <= 0.7; t += 0.01) {
            const POINT p = PixelOf(Pt3D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y),
                                         a.z + t * (b.z - a.z)));
            ++probes;
            bool ink = false;  // within a pixel of the line
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    ink = ink || !road::Near(shown.Pixel(p.x + dx, p.y + dy),
                                             empty.Pixel(p.x + dx, p.y + dy), 24);
            inked += ink ? 1 : 0;
        }
        return probes ? static_cast<double>(inked) / probes : 0.0;
    }
};

TEST_F(HiddenLineViewRoad, ABlocksHiddenEdgesComeOutDashedOnTheSheet) {
    InstallLanguage();
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_GE(gHiddenLinePattern, 0) << "the hidden-line pattern is loaded";
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().OnIdle([&] {
            const plat::Image empty = ui::SnapshotClient(window_);
            BodyData* body = nullptr;
            ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &body).ok());
            auto* block = new SolidClass();
            GEI_SetEntity(block, body, 1);
            DocEntities()->Add(block);

            // The frame around the block as the view shows it, 30 pixels clear of it.
            double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
            for (int i = 0; i < 8; ++i) {
                double px = 0, py = 0;
                gCurrentView->WorldToPixelF((i & 1) ? 4 : 0, (i & 2) ? 3 : 0, (i & 4) ? 2 : 0,
                                            &px, &py);
                left = std::min(left, px - 30);
                right = std::max(right, px + 30);
                top = std::min(top, py - 30);
                bottom = std::max(bottom, py + 30);
            }
            Pt3D c1, c2;
            gCurrentView->PixelToModelF(left, top, &c1.x, &c1.y, &c1.z);
            gCurrentView->PixelToModelF(right, bottom, &c2.x, &c2.y, &c2.z);
            auto* view = new AuxViewClass(*gCurrentView, c1, c2);
            view->SetSubType(AUXVIEW_DRAWING);
            view->settings.lineMode = 7;
            view->settings.renderMode = 7;
            for (uint8_t& pen : view->settings.edgePens)
                pen = 255;
            DocEntities()->Add(view);
            LinkMgr::AddLink(block, view, LINK_AUXVIEW_PARENT, 0, 1);
            ASSERT_EQ(view->RebuildPasses(), 1);
            std::vector<EntData*> members;
            view->ForEachViewEntity(LINK_AUXVIEW_CHILD, &members);
            ASSERT_EQ(members.size(), 12u) << "nine visible and three hidden edges";

            // The sheet set-up dissolves its views and leaves the model off the sheet.
            DeleteAllDrawingViews();
            block->SetDeleted(1);
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
            driver().OnIdle([&, empty] {
                const plat::Image shown = ui::SnapshotClient(window_);
                SavePicture(shown, "hidden_line_view.png");
                std::vector<EntData*> visible, hidden;
                for (EntData* e : Live(QEN_LINE))
                    if (e->Header.drawingViewId == 0)
                        (e->Header.lineStyle.GetPattern() == gHiddenLinePattern ? hidden : visible)
                            .push_back(e);
                ASSERT_EQ(visible.size(), 9u);
                ASSERT_EQ(hidden.size(), 3u);
                for (EntData* e : visible)
                    EXPECT_GT(InkAlong(empty, shown, e), 0.9) << "a visible edge is drawn solid";
                for (EntData* e : hidden) {
                    const double ink = InkAlong(empty, shown, e);
                    EXPECT_GT(ink, 0.2) << "a hidden edge is drawn";
                    EXPECT_LT(ink, 0.9) << "in dashes";
                }
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
