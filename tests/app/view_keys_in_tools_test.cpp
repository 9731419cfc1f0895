// The view keys while a tool reads its input: the drags with Alt, Shift and Ctrl and the middle
// button pan, zoom and turn the main view through the program's key actions.
#include "display/views/view_tools.h"

#include "display/doc_window.h"
#include "display/view_tools_fixture.h"
#include "input/entry_bar.h"
#include "input/point_input.h"
#include "input/tool_keys.h"
#include "math/matrix3d.h"
#include "shell/ui_text.h"

namespace zdtest {
namespace {

using plat::MouseButton;

class ViewTools : public ViewToolsTest {
protected:
    std::string Title() {
        DrawWindow* w = nullptr;
        FindWindowById(window, &w);
        return w ? DrawWindow_Title(w) : std::string();
    }
};

// A tool reading its input sees none of the view gestures: the middle button and Shift with the
// right button pan, Ctrl with the right button zooms, a left drag with the space bar held pans;
// a plain right press changes nothing. Afterwards a click reaches the tool again.
TEST_F(ViewTools, ViewKeysActWhileAToolReadsItsInput) {
    enum Effect { kPan, kZoom, kTurn, kNone };
    struct Case {
        const char* name;
        int modifier;  // virtual key held around the drag, 0 for none
        MouseButton button;
        Effect effect;
    };
    for (const Case& c : {Case{"middle", 0, MouseButton::Middle, kPan},
                          Case{"shift-right", w32::VK_SHIFT, MouseButton::Right, kPan},
                          Case{"ctrl-right", w32::VK_CONTROL, MouseButton::Right, kZoom},
                          Case{"space-left", w32::VK_SPACE, MouseButton::Left, kPan},
                          Case{"alt-right", w32::VK_MENU, MouseButton::Right, kTurn},
                          Case{"right", 0, MouseButton::Right, kNone}}) {
        SCOPED_TRACE(c.name);
        TopWindow(10, 7.5);
        gBreakFlag = 0;
        const double w = Width(gMainView);
        const Pt3D lo = gMainView->viewMin;
        const Pt3D up = gMainView->upPt - gMainView->eyePt;
        driver().Advance(1000).Move(hwnd, 60, 40);
        if (c.modifier == w32::VK_SPACE)
            driver().KeyDown(w32::VK_SPACE, " ");
        else if (c.modifier)
            driver().KeyDown(c.modifier);
        driver().Drag(hwnd, 60, 40, 140, 40, 4, c.button);
        if (c.modifier)
            driver().KeyUp(c.modifier);
        driver().Advance(1000).Click(hwnd, 30, 30);
        int16_t lastButton = 0;
        int clicks = 0;
        ASSERT_TRUE(session.Run([&] {
            while (driver().Pending() > 0 && !gBreakFlag) {
                uint8_t key = kKeyNone;
                int16_t b = 0;
                EVT_ReadInput(nullptr, nullptr, &key, &b, 0, nullptr);
                if (b != 0) {
                    lastButton = b;
                    clicks += b == kButtonLeft;
                }
            }
        }));
        EXPECT_EQ(EVT_ViewKeysActive(), 0);
        EXPECT_EQ(lastButton, kButtonLeft);  // the tool's own click came through
        EXPECT_EQ(clicks, 1);  // the left press of the space-bar drag went to the view
        switch (c.effect) {
        case kPan:
            EXPECT_NEAR(Width(gMainView), w, 1e-9);
            EXPECT_LT(gMainView->viewMin.x, lo.x - w / 100);  // dragged right: the window moved left
            break;
        case kZoom: EXPECT_GT(Width(gMainView), w * 1.01); break;
        case kTurn: {
            // The turn goes to the current view (the window's user view): a drag across the
            // top of the trackball turns about the viewing axis, so the up direction moved.
            ASSERT_NE(gCurrentView, nullptr);
            EXPECT_GT((gCurrentView->upPt - gCurrentView->eyePt - up).Length(), 1e-3);
            break;
        }
        case kNone:
            EXPECT_NEAR(Width(gMainView), w, 1e-12);
            ExpectNear(gMainView->viewMin, lo, 1e-12, "min");
            break;
        }
    }
}

}  // namespace
}  // namespace zdtest
