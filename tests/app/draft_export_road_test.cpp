// The Dorrin Draft filter in the running program on the headless host: a block and a circle in
// the document window, the flat drawing of its view written through the filter (no list offers
// it); File > New; File > Open of the file: the block's edges and the circle come back as flat
// lines and an arc, drawn where the original window showed them (pixel probes against the
// original window and the empty one).
//
// DraftOpenRoad opens the shipped drawing tests/fixtures/drm/draft_view.drm (a block and a
// circle seen from a corner, written by the filter) through File > Open; tests/app/
// real_draft_open_road.sh takes that road in the real program under Xvfb and grabs the window,
// and with ZD_DRAFT_REAL_GRAB naming the grab the picture here is compared with it over the
// drawing area.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "base/file_spec.h"
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "files/filters/draft_filter.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class DraftExportRoad : public ProgramRoadTest {
protected:
    DraftExportRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
};

TEST_F(DraftExportRoad, TheFlatDrawingOfTheViewOpensAgainDrawnWhereTheModelWas) {
    InstallLanguage();
    const std::string file = dir.file("draft.drm");
    plat::Image original, empty, opened;
    // Model points on the block's top outline and on the circle, and one beside both, with the
    // drawing's points of them (the view's frame).
    const Pt3D onEdge(1.0, 0.0, 1.0), onCircle(6.0, 0.0, 0.0), beside(3.5, 5.0, 0.0);
    Pt3D flatEdge, flatCircle, flatBeside;
    POINT edgePixel{}, circlePixel{}, besidePixel{};
    std::function<void()> exported, reopened;
    WhenStarted([&] {
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 1), &body).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
        solid->Changed();
        ImpResult res = 0;
        EntData* circle = nullptr;
        ImpCreateCircle(&res, Pt3D(5, 0, 0), 1.0, &circle);
        ASSERT_TRUE(circle);
        DocEntities()->Add(circle);
        circle->Changed();
        driver().Move(window_, 5, 5).Move(window_, 6, 6);
        driver().OnIdle([&] {
            InvalidateRect(window_, nullptr, TRUE);
            driver().Move(window_, 7, 7);
            driver().OnIdle([&] {
                ASSERT_NE(gCurrentView, nullptr);
                Pt3D o, ex, ey;
                gCurrentView->ViewToWorld(0, 0, 0, &o);
                gCurrentView->ViewToWorld(1, 0, 0, &ex);
                gCurrentView->ViewToWorld(0, 1, 0, &ey);
                const Pt3D x = (ex - o) / (ex - o).Length(), y = (ey - o) / (ey - o).Length();
                const auto flat = [&](const Pt3D& p) { return Pt3D(p.Dot(x), p.Dot(y), 0.0); };
                flatEdge = flat(onEdge);
                flatCircle = flat(onCircle);
                flatBeside = flat(beside);
                edgePixel = PixelOf(onEdge);
                circlePixel = PixelOf(onCircle);
                besidePixel = PixelOf(beside);
                original = ui::SnapshotClient(window_);
                SavePicture(original, "draft_export_original.png");
                qenDraftFilterC draft(nullptr, nullptr);
                EXPECT_EQ(draft.Export(FileSpec(file.c_str())), 1);
                driver().OnIdle(exported);
            });
        });
    });
    exported = [&] {
        ASSERT_TRUE(std::filesystem::exists(file));
        driver().Menu(Cmd(129, 1));   // File > New
        driver().Move(Win_FrameWindow(), 5, 5);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            empty = ui::SnapshotClient(window_);
            session.dialogs().ScriptOpen(file);
            driver().Menu(Cmd(129, 2));   // File > Open
            driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle([&] {
                window_ = DocWindow();
                ASSERT_NE(window_, nullptr);
                driver().Move(window_, 5, 5);
                driver().OnIdle(reopened);
            });
        });
    };
    reopened = [&] {
        EXPECT_TRUE(Live(QEN_SOLID).empty()) << "a drawing: no volume";
        const auto lines = Live<LineClass>();
        EXPECT_GE(lines.size(), 4u) << "the block's outline";
        for (LineClass* l : lines)
            for (int k = 0; k < 2; ++k) {
                Pt3D p;
                l->GetPts(&p, k);
                EXPECT_NEAR(p.z, 0.0, 1e-12);
            }
        const auto arcs = Live<CircleClass>();
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(arcs[0]->GetRadius(), 1.0, 1e-9);
        opened = ui::SnapshotClient(window_);
        SavePicture(empty, "draft_export_empty.png");
        SavePicture(opened, "draft_export_opened.png");
        EXPECT_GT(ChangedAround(empty, opened, PixelOf(flatEdge), 2), 0) << "the outline is drawn";
        EXPECT_GT(ChangedAround(empty, opened, PixelOf(flatCircle), 2), 0) << "the circle is drawn";
        EXPECT_EQ(ChangedAround(empty, opened, PixelOf(flatBeside), 2), 0);
        // Where the original window drew them.
        EXPECT_GT(ChangedAround(empty, original, edgePixel, 2), 0);
        EXPECT_GT(ChangedAround(empty, original, circlePixel, 2), 0);
        EXPECT_EQ(ChangedAround(empty, original, besidePixel, 2), 0);
        QuitWithoutSaving();
    };
    EXPECT_EQ(Run(), 0);
}

class DraftOpenRoad : public ProgramRoadTest {
protected:
    DraftOpenRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
};

TEST_F(DraftOpenRoad, TheDrawingOpensWithTheBlocksTwelveEdgesAndTheCirclesEllipse) {
    InstallLanguage();
    const std::string file = dir.file("draft_view.drm");
    std::filesystem::copy_file(FixturePath("drm/draft_view.drm"), file);
    plat::Image empty;
    WhenStarted([&] {
        driver().Move(window_, 5, 5);
        driver().OnIdle([&] {
            empty = ui::SnapshotClient(window_);
            session.dialogs().ScriptOpen(file);
            driver().Menu(Cmd(129, 2));   // File > Open
            driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle([&] {
                window_ = DocWindow();
                ASSERT_NE(window_, nullptr);
                driver().Move(window_, 5, 5);
                driver().OnIdle([&] {
                    const auto lines = Live<LineClass>();
                    ASSERT_EQ(lines.size(), 12u) << "all the block's edges, none hidden";
                    EXPECT_EQ(Live(QEN_ACURVE).size(), 1u) << "the circle seen as an ellipse";
                    const plat::Image opened = ui::SnapshotClient(window_);
                    SavePicture(opened, "draft_open_opened.png");
                    // The middle of every edge is drawn.
                    for (LineClass* l : lines) {
                        Pt3D a, b;
                        l->GetPts(&a, 0);
                        l->GetPts(&b, 1);
                        EXPECT_GT(ChangedAround(empty, opened, PixelOf((a + b) * 0.5), 2), 0);
                    }
                    const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                    SavePicture(frame, "draft_open_real_road.png");
                    RECT client{};
                    GetClientRect(window_, &client);
                    POINT lo{client.left, client.top};
                    ClientToScreen(window_, &lo);
                    RECT outer{};
                    GetWindowRect(Win_FrameWindow(), &outer);
                    const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
                    const int width = client.right - client.left - 180;
                    const int height = client.bottom - client.top - 30;
                    CompareWithGrab(frame, "ZD_DRAFT_REAL_GRAB", left, upper, width, height, 24,
                                    width * height / 200);
                    QuitWithoutSaving();
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
