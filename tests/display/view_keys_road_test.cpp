// The view and work-plane commands from the keyboard in the running program on the headless
// host (a 1280 x 1024 screen, as the real checks use), through key and pointer events only: the
// Zoom Window key and a dragged box, and a Work Plane menu item chosen with Alt+P, the arrows
// and Return after the Front View key, with the next click reaching the drawing.
//
// tests/display/real_view_keys_road.sh drives the real program (Qt host under Xvfb) through the
// same roads and grabs its window.
#include <gtest/gtest.h>

#include <string>

#include "display/program_road.h"
#include "entities/cp_class.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "platform/w32/controls.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class ViewKeysRoad : public ProgramRoad {};

TEST_F(ViewKeysRoad, TheZoomWindowKeyZoomsToTheDraggedBox) {
    const std::string document = RoadDocument("ZD_VIEWKEYS_REAL_DOC");
    double left = 0, bottom = 0, right = 0, top = 0;
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        double z = 0;
        gMainView->PixelToView(300, 350, &left, &bottom, &z);
        gMainView->PixelToView(500, 200, &right, &top, &z);
        driver().Key('W');
        driver().OnIdle([&] {
            EXPECT_EQ(std::string(MsgLine_GetShown()), Menu_Text(573)) << "the box is asked for";
            driver().Drag(ModelWindow(), 300, 200, 500, 350, 5);
            driver().OnIdle([&] {
                // The window is the box, widened one way to the window's proportions.
                const ViewClass* v = gMainView;
                EXPECT_LE(v->viewMin.x, left + 1e-9);
                EXPECT_GE(v->viewMax.x, right - 1e-9);
                EXPECT_LE(v->viewMin.y, bottom + 1e-9);
                EXPECT_GE(v->viewMax.y, top - 1e-9);
                EXPECT_TRUE(std::fabs((v->viewMax.x - v->viewMin.x) - (right - left)) < 1e-6 ||
                            std::fabs((v->viewMax.y - v->viewMin.y) - (top - bottom)) < 1e-6)
                    << "zoomed in to the box";
                EXPECT_NE(std::string(MsgLine_GetShown()), Menu_Text(573)) << "the prompt goes";
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
