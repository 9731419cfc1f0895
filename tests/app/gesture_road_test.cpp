// The Ctrl+Shift mouse gestures in the running program on the headless host: a vertical
// stroke with Ctrl and Shift held draws a vertical line in one undo step, a diagonal one zooms
// the view to its rectangle and the opposite diagonal steps back; the same stroke without the
// keys is ordinary input of the Select tool and draws nothing.
#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "document/undo/undo_list.h"

namespace zdtest {
namespace {

using namespace w32;

class GestureRoad : public InchPerPixelRoad {
protected:
    void Stroke(int x0, int y0, int x1, int y1, bool keys) {
        if (keys)
            driver().KeyDown(VK_CONTROL).KeyDown(VK_SHIFT).Advance(100);
        driver().Drag(window_, x0, y0, x1, y1, 10).Advance(100);
        if (keys)
            driver().KeyUp(VK_SHIFT).KeyUp(VK_CONTROL);
        driver().Advance(600);
    }
};

TEST_F(GestureRoad, StrokesWithCtrlShiftDrawAndZoomAndWithoutThemAreOrdinaryInput) {
    InstallLanguage();
    POINT before{0, 0};
    WhenStarted([&] {
        Stroke(400, 150, 400, 450, false);
        driver().OnIdle([&] {
            EXPECT_TRUE(Live<LineClass>().empty()) << "no gesture without the keys";
        });
        Stroke(400, 150, 400, 450, true);
        driver().OnIdle([&] {
            const std::vector<LineClass*> lines = Live<LineClass>();
            ASSERT_EQ(lines.size(), 1u);
            Pt3D a, b;
            lines[0]->GetPts(&a, 0);
            lines[0]->GetPts(&b, 1);
            EXPECT_NEAR(a.x, b.x, 1e-9) << "vertical";
            EXPECT_GT(std::abs(a.y - b.y), 100.0);
            ASSERT_NE(DocUndo()->TopUndoCmd(), nullptr);
            before = PixelOf(Pt3D(0, 0, 0));
        });
        // Top-left to bottom-right: the view zooms to the stroke's rectangle.
        Stroke(300, 150, 700, 450, true);
        driver().OnIdle([&] {
            const POINT now = PixelOf(Pt3D(0, 0, 0));
            EXPECT_TRUE(now.x != before.x || now.y != before.y) << "the view changed";
            EXPECT_EQ(Live<LineClass>().size(), 1u);
        });
        // Bottom-right to top-left: back to the view before.
        Stroke(700, 450, 300, 150, true);
        driver().OnIdle([&] {
            const POINT now = PixelOf(Pt3D(0, 0, 0));
            EXPECT_EQ(now.x, before.x);
            EXPECT_EQ(now.y, before.y);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
