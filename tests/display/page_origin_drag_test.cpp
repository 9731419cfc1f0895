// The grab of the sheet's origin mark: only within 3 pixels of it, and only while the window
// shows its pages.
#include "display/page_origin_drag.h"

#include "display/view_draw_fixture.h"
#include "drafting/page_setup_record.h"

namespace zdtest {
namespace {

class PageOriginDragTest : public ViewDrawFixture {
protected:
    void SetUp() override {
        ViewDrawFixture::SetUp();
        OpenDevice(200, 200);
        gCurrentView = &view_;
    }
    void TearDown() override {
        gCurrentPageSetup = nullptr;
        ViewDrawFixture::TearDown();
    }
};

TEST_F(PageOriginDragTest, OnlyAClickWithinThreePixelsOfTheMarkGrabsIt) {
    WindowPageSetup setup;
    setup.origin = Pt3D(0.5, -0.5, 0);
    setup.switches[0] = 1;
    gCurrentPageSetup = &setup;
    double ox = 0, oy = 0;
    view_.ViewToPixelF(0.5, -0.5, 0, &ox, &oy);
    const int16_t x = static_cast<int16_t>(std::lround(ox)), y = static_cast<int16_t>(std::lround(oy));
    const struct {
        int16_t dx, dy;
        bool grabs;
    } cases[] = {{0, 0, true},  {3, 0, true},  {0, -3, true}, {-3, 3, true},
                 {4, 0, false}, {0, 4, false}, {-4, 0, false}, {10, 10, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PageSetup_GrabsOrigin(x + c.dx, y + c.dy), c.grabs) << c.dx << ", " << c.dy;
        if (!c.grabs) {
            EXPECT_EQ(PageSetup_DragOrigin(x + c.dx, y + c.dy), 0) << c.dx << ", " << c.dy;
        }
    }
    // Without the page display, or without a page set-up, nothing is grabbed.
    setup.switches[0] = 0;
    EXPECT_FALSE(PageSetup_GrabsOrigin(x, y));
    gCurrentPageSetup = nullptr;
    EXPECT_FALSE(PageSetup_GrabsOrigin(x, y));
}

}  // namespace
}  // namespace zdtest
