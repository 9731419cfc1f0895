// The interactive view tools on a document window: dynamic zoom and pan, the zoom window with its
// Ctrl and Shift keys, the typed zoom factor, the named user view and the spin.
#include "display/views/view_tools.h"
#include "shell/ui_text.h"

#include "display/doc_window.h"
#include "display/view_tools_fixture.h"
#include "input/entry_bar.h"
#include "input/point_input.h"
#include "input/tool_keys.h"
#include "math/matrix3d.h"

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

// ---- dynamic zoom -------------------------------------------------------------------------------

// Every event with horizontal motion is one step of 2.5 percent of the window on each side,
// whatever the number of pixels; vertical motion does nothing.
TEST_F(ViewTools, OneZoomStepIsTwoAndAHalfPercentWhateverTheMotion) {
    struct Case {
        int32_t dx;
        double factor;  // new width over old width
    };
    for (const Case& c : {Case{-1, 0.95}, Case{-50, 0.95}, Case{1, 1.05}, Case{30, 1.05}}) {
        SCOPED_TRACE(c.dx);
        TopWindow(10, 7.5);
        const double w = Width(gMainView), cx = (gMainView->viewMin.x + gMainView->viewMax.x) / 2;
        EXPECT_TRUE(ViewTool_ZoomStep(gMainView, c.dx));
        EXPECT_NEAR(Width(gMainView), w * c.factor, 1e-9);
        EXPECT_NEAR((gMainView->viewMin.x + gMainView->viewMax.x) / 2, cx, 1e-9);
    }
    TopWindow(10, 7.5);
    const Pt3D lo = gMainView->viewMin, hi = gMainView->viewMax;
    EXPECT_FALSE(ViewTool_ZoomStep(gMainView, 0));
    ExpectNear(gMainView->viewMin, lo, 0, "min");
    ExpectNear(gMainView->viewMax, hi, 0, "max");
}

TEST_F(ViewTools, DynamicZoomFollowsTheDragAndIgnoresVerticalMotion) {
    TopWindow(10, 7.5);
    const double w = Width(gMainView);
    // Straight down: nothing.
    driver().Drag(hwnd, 100, 50, 100, 120, 4, MouseButton::Left);
    ASSERT_TRUE(session.Run([] { ViewTool_DynZoom(0); }));
    EXPECT_NEAR(Width(gMainView), w, 1e-9);
    // Left by 1 pixel, then by 49: two equal steps in.
    driver().Press(hwnd, 140, 50).Move(hwnd, 139, 50).Move(hwnd, 90, 50).Release(hwnd, 90, 50);
    ASSERT_TRUE(session.Run([] { ViewTool_DynZoom(0); }));
    EXPECT_NEAR(Width(gMainView), w * 0.95 * 0.95, 1e-9);
    EXPECT_EQ(gBreakFlag, 0);
    EXPECT_STREQ(MsgLine_GetShown(), MsgLine_GetPrompt());  // the prompt is back
}

// ---- dynamic pan --------------------------------------------------------------------------------

TEST_F(ViewTools, DynamicPanKeepsTheModelPointUnderTheCursor) {
    TopWindow(10, 7.5);
    const double w = Width(gMainView);
    double mx = 0, my = 0, mz = 0;
    gMainView->PixelToModel(60, 40, &mx, &my, &mz);
    driver().Drag(hwnd, 60, 40, 173, 121, 5, MouseButton::Middle);
    ASSERT_TRUE(session.Run([] { ViewTool_DynPan(0); }));
    double px = 0, py = 0;
    gMainView->WorldToPixelF(mx, my, mz, &px, &py);
    EXPECT_NEAR(px, 173, 1.0);
    EXPECT_NEAR(py, 121, 1.0);
    EXPECT_NEAR(Width(gMainView), w, 1e-9);
}

TEST_F(ViewTools, DynamicPanInModeTwoGoesOnWhileShiftIsHeld) {
    TopWindow(10, 7.5);
    const Pt3D start = gMainView->viewMin;
    // A drag with Shift held, then a move without a button (still panning from a new start
    // while Shift is held), then Shift released: the tool ends.
    driver()
        .KeyDown(w32::VK_SHIFT)
        .Drag(hwnd, 50, 50, 70, 50, 2, MouseButton::Left)
        .Move(hwnd, 90, 50)
        .Press(hwnd, 90, 50)
        .Move(hwnd, 110, 50)
        .Release(hwnd, 110, 50)
        .KeyUp(w32::VK_SHIFT)
        .Move(hwnd, 120, 50);
    ASSERT_TRUE(session.Run([] { ViewTool_DynPan(kViewToolShiftRepeats); }));
    // Two drags of 20 pixels each moved the window; the move between them did not.
    double a = 0, b = 0, z = 0, c = 0, d = 0;
    gMainView->PixelToView(0, 0, &a, &b, &z);
    gMainView->PixelToView(40, 0, &c, &d, &z);
    EXPECT_NEAR(start.x - gMainView->viewMin.x, c - a, 1e-6);
}

// ---- the zoom window ----------------------------------------------------------------------------

TEST_F(ViewTools, AZoomWindowClickCentresAndZoomsByTwoOrAHalf) {
    struct Case {
        int16_t direction;
        int x1, y1, x2, y2;  // a click when both ends are equal; small drags act as clicks
        double factor;
    };
    for (const Case& c : {Case{1, 80, 60, 80, 60, 0.5}, Case{0, 80, 60, 80, 60, 2.0},
                          Case{1, 80, 60, 83, 90, 0.5}, Case{1, 80, 60, 120, 64, 0.5}}) {
        SCOPED_TRACE(c.direction);
        TopWindow(10, 7.5);
        const double w = Width(gMainView);
        double cx = 0, cy = 0, cz = 0;
        gMainView->PixelToViewF((c.x1 + c.x2) / 2.0, (c.y1 + c.y2) / 2.0, &cx, &cy, &cz);
        driver().Advance(1000);  // no double click with the last case's click
        if (c.x1 == c.x2)
            driver().Click(hwnd, c.x1, c.y1);
        else
            driver().Drag(hwnd, c.x1, c.y1, c.x2, c.y2, 3);
        ASSERT_TRUE(session.Run([&c] { ViewTool_ZoomWindow(c.direction); }));
        EXPECT_NEAR(Width(gMainView), w * c.factor, 1e-6);
        EXPECT_NEAR((gMainView->viewMin.x + gMainView->viewMax.x) / 2, cx, Width(gMainView) / 100);
        EXPECT_NEAR((gMainView->viewMin.y + gMainView->viewMax.y) / 2, cy, Width(gMainView) / 100);
        EXPECT_EQ(ViewTool_ZoomWindowOut(), c.direction == 1 ? 0 : 1);
    }
}

TEST_F(ViewTools, AZoomWindowDragZoomsToTheRectangleOrOutByTheEdges) {
    TopWindow(10, 7.5);
    double l, b, r, t, z;
    gMainView->PixelToView(40, 100, &l, &b, &z);
    gMainView->PixelToView(120, 40, &r, &t, &z);
    driver().Drag(hwnd, 40, 40, 120, 100, 4);
    ASSERT_TRUE(session.Run([] { ViewTool_ZoomWindow(1); }));
    // The window holds the rectangle (one scale both ways: the other side widens).
    EXPECT_LE(gMainView->viewMin.x, l + 1e-9);
    EXPECT_GE(gMainView->viewMax.x, r - 1e-9);
    EXPECT_LE(gMainView->viewMin.y, b + 1e-9);
    EXPECT_GE(gMainView->viewMax.y, t - 1e-9);
    EXPECT_TRUE(std::fabs(Width(gMainView) - (r - l)) < 1e-6 ||
                std::fabs(Height(gMainView) - (t - b)) < 1e-6);

    TopWindow(10, 7.5);
    const double x1 = gMainView->viewMin.x, x2 = gMainView->viewMax.x;
    const double y1 = gMainView->viewMin.y, y2 = gMainView->viewMax.y;
    gMainView->PixelToView(40, 100, &l, &b, &z);
    gMainView->PixelToView(120, 40, &r, &t, &z);
    driver().Drag(hwnd, 40, 40, 120, 100, 4);
    ASSERT_TRUE(session.Run([] { ViewTool_ZoomWindow(0); }));
    // Each edge moved out by its distance from the rectangle's (the window then keeps the
    // window's proportions, so one of the two sizes is exact).
    const double expectedWidth = (x2 + (x2 - r)) - (x1 + (x1 - l));
    const double expectedHeight = (y2 + (y2 - t)) - (y1 + (y1 - b));
    const double pixel = Width(gMainView) / 100;  // the rubber band's corners are pixels
    EXPECT_TRUE(std::fabs(Width(gMainView) - expectedWidth) < pixel ||
                std::fabs(Height(gMainView) - expectedHeight) < pixel)
        << Width(gMainView) << " " << expectedWidth << " " << Height(gMainView) << " "
        << expectedHeight;
    EXPECT_GE(Width(gMainView), expectedWidth - pixel);
    EXPECT_GE(Height(gMainView), expectedHeight - pixel);
}

TEST_F(ViewTools, CtrlSwitchesTheZoomWindowOutAndBackIn) {
    const std::string outPrompt = Menu_Text(kTextZoomOutPrompt), inText = Menu_Text(kTextZoomInMsg);
    ASSERT_FALSE(outPrompt.empty());
    TopWindow(10, 7.5);
    const double w = Width(gMainView);
    std::string pressed, released;
    int16_t outPressed = -1, outReleased = -1;
    driver()
        .KeyDown(w32::VK_CONTROL)
        .OnIdle([&] {
            pressed = MsgLine_GetShown();
            outPressed = ViewTool_ZoomWindowOut();
        })
        .KeyUp(w32::VK_CONTROL)
        .OnIdle([&] {
            released = MsgLine_GetShown();
            outReleased = ViewTool_ZoomWindowOut();
        })
        .Click(hwnd, 80, 60);
    ASSERT_TRUE(session.Run([] { ViewTool_ZoomWindow(1); }));
    // Pressing Ctrl turned the zoom in into a zoom out with prompt 584...
    EXPECT_EQ(pressed, outPrompt);
    EXPECT_EQ(outPressed, 1);
    // ...releasing it went back to zooming in with text 583, and the click zoomed in.
    EXPECT_EQ(released, inText);
    EXPECT_EQ(outReleased, 0);
    EXPECT_NEAR(Width(gMainView), w / 2, 1e-6);
    EXPECT_EQ(gAppContext->GetCallback2(), nullptr);
}

TEST_F(ViewTools, ReleasingShiftEndsAZoomWindowSeriesWithoutABreak) {
    TopWindow(10, 7.5);
    const double w = Width(gMainView);
    AppHook16 before = [](int16_t) -> int16_t { return 0; };
    gAppContext->SetCallback1(before);
    driver()
        .KeyDown(w32::VK_SHIFT)
        .Click(hwnd, 80, 60)
        .Advance(1000)
        .Click(hwnd, 80, 60)
        .KeyUp(w32::VK_SHIFT)
        .Move(hwnd, 81, 60);
    ASSERT_TRUE(session.Run([] { ViewTool_ZoomWindow(1); }));
    EXPECT_NEAR(Width(gMainView), w / 4, 1e-6);
    EXPECT_EQ(gBreakFlag, 0);
    EXPECT_EQ(gAppContext->GetCallback1(), before);
}

TEST_F(ViewTools, ATypedZoomFactorIsTakenByItsSize) {
    EntryBar_SetExists(true);
    struct Case {
        const char* text;
        double percent;  // 0: asked again, the scale unchanged
    };
    for (const Case& c : {Case{"2", 200}, Case{"-2", 200}, Case{"0.5", 50}, Case{"0", 0},
                          Case{"abc", 0}, Case{"1e-9", 0}}) {
        SCOPED_TRACE(c.text);
        TopWindow(10, 7.5);
        const double before = gMainView->GetScreenScalePercent();
        EntryBar_SetHandler(nullptr, 1);
        ViewTool_ZoomFactorTyped(c.text);
        if (c.percent > 0) {
            EXPECT_NEAR(gMainView->GetScreenScalePercent(), c.percent, 1e-6);
        } else {
            EXPECT_NEAR(gMainView->GetScreenScalePercent(), before, 1e-9);
            EXPECT_EQ(EntryBar_FieldCount(), 1);
        }
    }
    EntryBar_SetHandler(nullptr, 1);
}

// ---- the named user view ------------------------------------------------------------------------

TEST_F(ViewTools, TheUserViewKeepsTheMainViewsCameraAndWindow) {
    TopWindow(10, 7.5);
    ViewClass* top = gMainView;
    const Pt3D lo = top->viewMin, hi = top->viewMax;
    const std::string name = Menu_Text(kTextUserView);
    ASSERT_EQ(View_FindSavedViewByName(name.c_str()), nullptr);
    ViewClass* user = View_SaveAsNamedView();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user, View_FindSavedViewByName(name.c_str()));
    EXPECT_EQ(gMainView, user);
    EXPECT_NE(user, top);
    ExpectNear(user->eyePt, top->eyePt, 1e-12, "eye");
    ExpectNear(user->viewMin, lo, 1e-9, "window");
    EXPECT_NEAR(user->viewMax.x, hi.x, 1e-9);
    EXPECT_NE(Title(), std::string());
    // Once made it is reused.
    const size_t views = gSavedViews.size();
    EXPECT_EQ(View_SaveAsNamedView(), user);
    EXPECT_EQ(gSavedViews.size(), views);
    // The window title names it.
    EXPECT_NE(Title().find(name), std::string::npos) << Title();
}

// ---- the spin -----------------------------------------------------------------------------------

TEST_F(ViewTools, ASpinTurnsAboutModelZThroughTheOriginUntilAPress) {
    ASSERT_EQ(DocEntities()->Count(), 0);
    gMainView->SetStandardOrientation(7, 0);
    const Pt3D eye = gMainView->eyePt, ref = gMainView->refPt;
    // Three ticks of the thread timer, then a press.
    driver().Advance(17).Advance(17).Advance(17).Press(hwnd, 50, 50).Release(hwnd, 50, 50);
    ASSERT_TRUE(session.Run([] { View_StartSpin(); }));
    const int steps = static_cast<int>(std::lround(
        (std::atan2(gMainView->eyePt.y - gMainView->refPt.y, gMainView->eyePt.x - gMainView->refPt.x) -
         std::atan2(eye.y - ref.y, eye.x - ref.x)) * 180 / M_PI / kSpinStepDegrees));
    EXPECT_GE(steps, 1);
    // The turn is about Z through the origin: heights and distances from the axis stay.
    EXPECT_NEAR(gMainView->eyePt.z, eye.z, 1e-9);
    EXPECT_NEAR(std::hypot(gMainView->eyePt.x, gMainView->eyePt.y), std::hypot(eye.x, eye.y), 1e-9);
    Pt3D expected = eye;
    Matrix3D turn;
    const Pt3D origin(0, 0, 0);
    MakeAxisRotation(&origin, Pt3D(0, 0, 1), steps * kSpinStepDegrees, &turn);
    expected = TransformPoint(&expected, &turn);
    ExpectNear(gMainView->eyePt, expected, 1e-9, "eye");
    EXPECT_EQ(gRenderOptions->DynamicMode, 3);
    EXPECT_EQ(gMainView->name, Menu_Text(kTextUserView));
}

// ---- the view keys while a tool reads its input -------------------------------------------------

}  // namespace
}  // namespace zdtest
