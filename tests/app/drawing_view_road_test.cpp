// The program started on a document that holds a drawing view (tests/fixtures/drafting/
// drawing_view.zd: a frame of 4 x 3 from (10, 5), scale 2, two lines of its own and the label
// "A"): the view is dissolved on the read, so View > Zoom All shows its two lines at twice their
// size where the frame lies, and the label under it (pixel probes against the background of
// the same rows); a click on a line picks the line, never a drawing view.
//
// tests/app/real_drawing_view_road.sh starts the real program under Xvfb with the fixture as
// its argument and grabs the screen; with ZD_DRAWING_VIEW_REAL_GRAB naming the grab the picture
// here is compared with it over the drawing area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "document/selection/select_set.h"
#include "entities/text_class.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class DrawingViewRoad : public OpenedDocumentRoad {
protected:
    // Pixels of the square around the point whose colour differs from the background of their
    // row (the pixel of the row at the reference column).
    static int InkAround(const plat::Image& img, POINT at, int half, int referenceX) {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += !Near(img.Pixel(x, y), img.Pixel(referenceX, y), 24);
        return n;
    }
    static std::vector<EntData*> OnSheet(int32_t type) {
        std::vector<EntData*> out;
        for (EntData* e : Live(type))
            if (e->Header.drawingViewId == 0)
                out.push_back(e);
        return out;
    }
};

TEST_F(DrawingViewRoad, TheOpenedViewIsPlainCurvesAndItsLabelOnTheSheet) {
    const std::string document = dir.file("drawing_view.zd");
    std::filesystem::copy_file(FixturePath("drafting/drawing_view.zd"), document);
    const char* grab = std::getenv("ZD_DRAWING_VIEW_REAL_GRAB");
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        ASSERT_EQ(OnSheet(QEN_LINE).size(), 2u) << "the view's two lines on the sheet";
        ASSERT_EQ(OnSheet(QEN_TEXT).size(), 1u) << "and its label";
        EXPECT_TRUE(Live(QEN_DRAWINGVIEW).empty());
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        driver().OnIdle([&] {
            const plat::Image shown = ui::SnapshotClient(ModelWindow());
            const POINT left = PixelOf(Pt3D(10.2, 3.5, 0));  // inside the frame, nothing there
            const POINT onFirst = PixelOf(Pt3D(12.5, 3.5, 0));
            const POINT onSecond = PixelOf(Pt3D(11.5, 3.25, 0));
            const POINT above = PixelOf(Pt3D(12.5, 4.6, 0));
            auto* label = static_cast<TextClass*>(OnSheet(QEN_TEXT)[0]);
            const Pt3D at = label->RefPts(0);
            const POINT onLabel = PixelOf(Pt3D(at.x + label->GetWidth() / 2,
                                               at.y + label->GetHeight(nullptr, true) / 3, 0));
            EXPECT_GT(InkAround(shown, onFirst, 2, left.x), 0) << "the first line is drawn";
            EXPECT_GT(InkAround(shown, onSecond, 2, left.x), 0) << "the second line is drawn";
            EXPECT_GT(InkAround(shown, onLabel, 4, left.x), 0) << "the label is drawn";
            EXPECT_EQ(InkAround(shown, above, 2, left.x), 0) << "and nothing above them";
            const plat::Image frame = FramePicture("drawing_view_road.png");
            if (grab)
                CompareWithRealGrab(frame, grab);
            int16_t x = 0, y = 0;
            gCurrentView->WorldToScreen(12.75, 3.5, 0, &x, &y);
            driver().Move(ModelWindow(), x - 3, y - 3).Click(ModelWindow(), x, y);
            driver().OnIdle([&] {
                EXPECT_EQ(gSelect->GetCount(), 1) << "the line is picked";
                for (EntData* e : OnSheet(QEN_LINE))
                    if (Select_IsSelected(e)) {
                        EXPECT_TRUE(e->IsType(QEN_LINE));
                    }
                for (EntData* e : Live(QEN_DRAWINGVIEW))
                    EXPECT_FALSE(Select_IsSelected(e));
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
