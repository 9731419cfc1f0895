// The program started on an older Dorrin 3D file whose sheet holds a top view of the model
// (tests/fixtures/drm/sheet_view.drm: a 2 x 1 rectangle with its diagonal, the view's frame
// from (1, 1) to (5, 4) with the model's origin at its centre). The view stays a live drawing
// view: after View > Zoom All its copy of the rectangle shows inside the frame; a click inside
// the frame with the Select tool makes it the view being edited, with its handles; dragging the
// lower right handle 40 pixels right and 30 down makes the frame larger in one undo step, the
// copies still drawn.
//
// tests/app/real_drm_sheet_road.sh does the same in the real program under Xvfb with real
// clicks; with ZD_DRM_SHEET_REAL_GRAB naming its grab the picture here is compared with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "document/document.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_views.h"
#include "select/drawing_views/drawing_view_edit.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class DrmSheetRoad : public OpenedDocumentRoad {
protected:
    struct Frame {
        int16_t l = 0, t = 0, r = 0, b = 0;
    };
    static AuxViewClass* TheView() {
        const std::vector<EntData*> views = Live(QEN_DRAWINGVIEW);
        return views.size() == 1 ? static_cast<AuxViewClass*>(views[0]) : nullptr;
    }
    static Frame FrameOf(AuxViewClass* view) {
        view->UpdateViewport();
        Frame f;
        DrawingView_Views().PixelRect(view->OwnedView(), &f.l, &f.t, &f.r, &f.b);
        return f;
    }
    // Pixels around a point whose colour differs from the pixel at the reference point.
    static int InkAround(const plat::Image& img, POINT at, int half, POINT reference) {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += !Near(img.Pixel(x, y), img.Pixel(reference.x, reference.y), 24);
        return n;
    }
};

TEST_F(DrmSheetRoad, TheViewOfAnOlderFileIsEditedOnTheSheet) {
    const std::string document = dir.file("sheet_view.drm");
    std::filesystem::copy_file(FixturePath("drm/sheet_view.drm"), document);
    const char* grab = std::getenv("ZD_DRM_SHEET_REAL_GRAB");
    Frame before;
    int undoBefore = 0;
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        ASSERT_NE(TheView(), nullptr) << "the sheet's view is a live drawing view";
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        driver().OnIdle([&] {
            AuxViewClass* view = TheView();
            ASSERT_NE(view, nullptr);
            before = FrameOf(view);
            ASSERT_GT(before.r - before.l, 60);
            const plat::Image shown = ui::SnapshotClient(ModelWindow());
            const POINT empty{before.l + 12, before.t + 12};
            // The model's origin lies at the frame's centre, on the copy's diagonal.
            const POINT centre{(before.l + before.r) / 2, (before.t + before.b) / 2};
            EXPECT_GT(InkAround(shown, centre, 2, empty), 0) << "the view's copy is drawn";
            Note("inside the frame", Screen(ModelWindow(), empty.x, empty.y));
            driver().Move(ModelWindow(), empty.x - 3, empty.y - 3).Click(ModelWindow(), empty.x, empty.y);
            driver().OnIdle([&] {
                AuxViewClass* edited = TheView();
                ASSERT_NE(edited, nullptr);
                EXPECT_EQ(EditedDrawingView(), edited) << "the click makes it the view edited";
                undoBefore = DocUndo()->CountUndo();
                const POINT from{before.r - 1, before.b - 1}, to{before.r + 39, before.b + 29};
                Note("the lower right handle", Screen(ModelWindow(), from.x, from.y));
                Note("dragged to", Screen(ModelWindow(), to.x, to.y));
                driver().Drag(ModelWindow(), from.x, from.y, to.x, to.y, 4);
                driver().OnIdle([&] {
                    AuxViewClass* v = TheView();
                    ASSERT_NE(v, nullptr);
                    const Frame after = FrameOf(v);
                    EXPECT_EQ(after.l, before.l);
                    EXPECT_EQ(after.t, before.t);
                    EXPECT_NEAR(after.r, before.r + 40, 1);
                    EXPECT_NEAR(after.b, before.b + 30, 1);
                    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1) << "one undo step";
                    const plat::Image frame = FramePicture("drm_sheet_road.png");
                    const plat::Image client = ui::SnapshotClient(ModelWindow());
                    // The frame grew to the right and down; the model stays where it was.
                    const POINT centre{(before.l + before.r) / 2, (before.t + before.b) / 2};
                    EXPECT_GT(InkAround(client, centre, 2, POINT{after.l + 12, after.t + 12}), 0)
                        << "the copy is still drawn";
                    if (grab)
                        CompareWithRealGrab(frame, grab);
                    SetDocumentModified(false);
                    driver().Key(VK_ESCAPE).Quit();
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
