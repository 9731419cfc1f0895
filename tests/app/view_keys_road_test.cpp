// The view and work-plane commands from the keyboard in the running program on the headless
// host (a 1280 x 1024 screen, as the real checks use), through key and pointer events only: the
// Zoom Window key and a dragged box, and a Work Plane menu item chosen with Alt+P, the arrows
// and Return after the Front View key, with the next click reaching the drawing.
//
// tests/display/real_view_keys_road.sh drives the real program (Qt host under Xvfb) through the
// same roads and grabs its window.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/ui/program_road.h"
#include "document/selection/select_set.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "platform/w32/controls.h"
#include "shell/ui_text.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

using namespace w32;

class ViewKeysRoad : public OpenedDocumentRoad {
protected:
    // Prints a client point of the model window as the screen point the real check uses.
    static void Note(const char* what, int x, int y) {
        POINT p{x, y};
        ClientToScreen(ModelWindow(), &p);
        std::fprintf(stderr, "road: %s at %ld %ld\n", what, static_cast<long>(p.x),
                     static_cast<long>(p.y));
    }
};

TEST_F(ViewKeysRoad, TheZoomWindowKeyZoomsToTheDraggedBox) {
    const std::string document = RoadDocument("ZD_VIEWKEYS_REAL_DOC");
    double left = 0, bottom = 0, right = 0, top = 0;
    int16_t x0 = 0, y0 = 0;  // the box: 200 x 150 pixels over the block's right edge
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        driver().Key('E');  // Zoom All: the block fills the window
        driver().OnIdle([&] {
            int16_t cx = 0, cy = 0;
            gCurrentView->WorldToScreen(2, 0, 0.5, &cx, &cy);
            x0 = static_cast<int16_t>(cx - 180);
            y0 = static_cast<int16_t>(cy - 75);
            double z = 0;
            gMainView->PixelToView(x0, y0 + 150, &left, &bottom, &z);
            gMainView->PixelToView(x0 + 200, y0, &right, &top, &z);
            Note("box start", x0, y0);
            for (int i = 1; i <= 5; ++i)
                Note("box on the way", x0 + 200 * i / 6, y0 + 150 * i / 6);
            Note("box end", x0 + 200, y0 + 150);
            Note("pointer at rest", 1000, 600);
            driver().Key('W');
            driver().OnIdle([&] {
                EXPECT_EQ(std::string(MsgLine_GetShown()), Menu_Text(573))
                    << "the box is asked for";
                driver().Drag(ModelWindow(), x0, y0, x0 + 200, y0 + 150, 5);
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
                    driver().Move(ModelWindow(), 1000, 600);
                    driver().OnIdle([&] {
                        const plat::Image frame = FramePicture("view_keys_zoom.png");
                        if (const char* grab = std::getenv("ZD_VIEWKEYS_REAL_ZOOM"))
                            CompareWithRealGrab(frame, grab);
                        SetDocumentModified(false);
                        driver().Key(VK_ESCAPE).Quit();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

// The wheel zooms about the pointer: the model point under it stays under it. A forward turn
// widens the view window by 1 / 0.75, a turn back narrows it by 1 / 1.25. The real road: one
// turn forward and two back with the pointer at the printed point, then the pointer at rest.
TEST_F(ViewKeysRoad, TheWheelZoomsAboutThePointer) {
    const std::string document = RoadDocument("ZD_VIEWKEYS_REAL_DOC");
    struct Turn {
        int delta;
        double widthRatio;
    };
    static const Turn kTurns[] = {{120, 1 / 0.75}, {-120, 1 / 1.25}, {-120, 1 / 1.25}};
    const int px = 300, py = 200;  // well off the window's centre
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        Note("wheel pointer", px, py);
        driver().Key('E');
        driver().Move(ModelWindow(), px - 10, py).Move(ModelWindow(), px, py);
        for (const Turn& t : kTurns) {
            auto before = std::make_shared<std::array<double, 3>>();
            driver().OnIdle([&, before] {
                double z = 0;
                gMainView->PixelToView(px, py, &(*before)[0], &(*before)[1], &z);
                (*before)[2] = gMainView->viewMax.x - gMainView->viewMin.x;
            });
            driver().Wheel(ModelWindow(), px, py, t.delta);
            driver().OnIdle([&, before, t] {
                double x = 0, y = 0, z = 0;
                gMainView->PixelToView(px, py, &x, &y, &z);
                const double width = gMainView->viewMax.x - gMainView->viewMin.x;
                EXPECT_NEAR(width / (*before)[2], t.widthRatio, 1e-6) << "turn " << t.delta;
                const double tolerance = width * 1e-3;  // a pixel's rounding
                EXPECT_NEAR(x, (*before)[0], tolerance) << "turn " << t.delta;
                EXPECT_NEAR(y, (*before)[1], tolerance) << "turn " << t.delta;
            });
        }
        driver().Move(ModelWindow(), 1000, 600);
        driver().OnIdle([&] {
            const plat::Image frame = FramePicture("view_keys_wheel.png");
            if (const char* grab = std::getenv("ZD_VIEWKEYS_REAL_WHEEL"))
                CompareWithRealGrab(frame, grab);
            SetDocumentModified(false);
            driver().Key(VK_ESCAPE).Quit();
        });
    });
    EXPECT_EQ(Run(document), 0);
}

TEST_F(ViewKeysRoad, AWorkPlaneItemChosenByKeysAfterAViewKeyClosesTheMenu) {
    const std::string document = RoadDocument("ZD_VIEWKEYS_REAL_DOC");
    // The standard view keys leave Set Front, Set Side and Set Top grey by the view.
    struct Case {
        int key;
        const char* view;
        bool front, side, top;
    };
    const Case cases[] = {{'A', "right", false, true, false},
                          {'S', "front", true, false, false},
                          {'D', "top", false, false, true}};
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        for (const Case &c : cases) {
            driver().Key(c.key);
            driver().OnIdle([c] {
                SCOPED_TRACE(c.view);
                EXPECT_EQ(qenMenuBar::IsItemEnabled(133, 2), c.front);
                EXPECT_EQ(qenMenuBar::IsItemEnabled(133, 3), c.side);
                EXPECT_EQ(qenMenuBar::IsItemEnabled(133, 4), c.top);
            });
        }
        // Front View, then Work Plane > Set Front (the second item) by the keyboard.
        driver().Key('S').Key('P', ui::kAlt).Key(VK_DOWN).Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(TrackedPopupMenu(), nullptr) << "the menu closed";
            ASSERT_NE(gWorkPlane, nullptr);
            EXPECT_EQ(gWorkPlane->GetDisplayName(nullptr, 0), 2) << "the front plane";
            // The next click reaches the drawing: it picks the block's front face.
            int16_t x = 0, y = 0;
            gCurrentView->WorldToScreen(0.5, -1, 0.2, &x, &y);
            Note("the block's front face", x, y);
            driver().Move(ModelWindow(), x - 3, y - 3).Click(ModelWindow(), x, y);
            driver().Move(ModelWindow(), 1000, 600);
            driver().OnIdle([&] {
                EXPECT_EQ(Select_Count(1), 1) << "the click selected the block";
                const plat::Image frame = FramePicture("view_keys_work_plane.png");
                if (const char* grab = std::getenv("ZD_VIEWKEYS_REAL_PLANE"))
                    CompareWithRealGrab(frame, grab);
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

} // namespace
} // namespace zdtest
