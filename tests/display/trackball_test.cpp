// The view-rotation panel: its hit areas, the direction buttons and the spin switch, the
// trackball drag with and without an axis lock, the views pop-up, the stored angle step, the
// View menu's rotations and the panel's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/named_color_table.h"
#include "common/test_support.h"
#include "common/ui/session.h"
#include "display/analysis/analysis_display.h"
#include "display/views/saved_views.h"
#include "display/views/trackball.h"
#include "document/doc_extents.h"
#include "display/views/view_palette.h"
#include "display/views/view_rotate_tool.h"
#include "display/views/view_tools.h"
#include "display/view_tools_fixture.h"
#include "files/open_dispatcher.h"
#include "input/point_input.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/ui_text.h"
#include "shell/win_layer.h"
#include "toolkit/dialog_class.h"
#include "toolkit/popup_menu.h"
#include "toolkit/qen_dialog.h"
#include "views/saved_view_record.h"

namespace w32 {
void SetBitmapFolder(const std::string& folder);
}

namespace zdtest {
namespace {

using plat::MouseButton;

class TrackballTest : public ViewToolsTest {
protected:
    void SetUp() override {
        w32::SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
        ViewToolsTest::SetUp();
        NamedColorTable_Create();  // the axes' colours
        WinLayer_Reset();
        Trackball_ResetAxisLockDirection();
        Trackball_Create();
        ASSERT_TRUE(gTrackball);
        ASSERT_GT(gTrackball->windowId, 0);
        panel = Win_GetAppWindow(gTrackball->windowId);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(gAppContext->IsWindowSlotChecked(kTrackballSlot), 0);  // starts hidden
        gAppContext->SetWindowSlotChecked(kTrackballSlot, 1);
        SelectDrawWindow(gTrackball->windowId, 2);
        PumpAllPending();
        gMainView->SetStandardOrientation(7, 0);  // isometric: every axis shows
        gBreakFlag = 0;
    }
    void TearDown() override {
        Trackball_Delete();
        NamedColorTable_Delete();
        ViewToolsTest::TearDown();
        w32::SetBitmapFolder(std::string());
    }
    // The camera now, to compare later.
    struct Camera {
        Pt3D eye, ref, up;
    };
    static Camera Now() {
        const ViewClass* v = gCurrentView;
        return Camera{v->eyePt, v->refPt, v->upPt};
    }
    static void ExpectCamera(const Camera& c, const char* what, double tol = 1e-9) {
        ExpectNear(gCurrentView->eyePt, c.eye, tol, what);
        ExpectNear(gCurrentView->refPt, c.ref, tol, what);
        ExpectNear(gCurrentView->upPt, c.up, tol, what);
    }
    static void SetCamera(const Camera& c) { gCurrentView->SetCamera(c.eye, c.ref, c.up); }
    static std::string DialogsIni() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 1);
        return path;
    }
    // The camera a rotation of m about a view-space point gives (eye, ref and up taken into
    // view space, turned, and back).
    static Camera TurnedInViewSpace(const Camera& c, const Matrix3D& viewMatrix,
                                    const Matrix3D& viewInverse, const Matrix3D& m) {
        const Matrix3D a = Matrix3DMultiply(&viewMatrix, &m);
        const Matrix3D full = Matrix3DMultiply(&a, &viewInverse);
        Camera out{TransformPoint(&c.eye, &full), TransformPoint(&c.ref, &full), c.up};
        TransformVectors(1, &out.up, &full);
        return out;
    }

    // The event reader takes one press, as a tool's loop does: a press in the panel goes to it.
    static void ReadOnePress() {
        int16_t button = 0;
        do
            EVT_ReadInput(nullptr, nullptr, nullptr, &button, 0, nullptr);
        while (button == 0 && !gBreakFlag);
    }
    // The number of the views pop-up's last item (the save item).
    static int LastItem() {
        PopupMenu menu(kTrackballViewsMenu);
        Trackball_BuildViewsMenu(&menu);
        return menu.GetItemCount();
    }

    w32::HWND panel = nullptr;
};

// ---- hit areas ----------------------------------------------------------------------------------

TEST_F(TrackballTest, TheDiscAndTheButtonCellsHaveTheirEdgesWhereTheLayoutPutsThem) {
    EXPECT_TRUE(Trackball::HitDisc(50, 5));
    EXPECT_FALSE(Trackball::HitDisc(50, 2));
    EXPECT_TRUE(Trackball::HitDisc(50, 52));
    EXPECT_FALSE(Trackball::HitDisc(2, 2));
    struct Cell {
        int16_t x, y, button;
    };
    for (const Cell& c : {Cell{35, 50, 7}, Cell{36, 50, 0}, Cell{64, 50, 0}, Cell{65, 50, 3},
                          Cell{50, 37, 1}, Cell{50, 38, 0}, Cell{50, 66, 0}, Cell{50, 67, 5},
                          Cell{10, 10, 8}, Cell{90, 10, 2}, Cell{90, 90, 4}, Cell{10, 90, 6}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(Trackball::ZoneAt(c.x, c.y), c.button);
    }
}

// ---- direction buttons --------------------------------------------------------------------------

// Each press (spin off) turns exactly one step about the view axis of its button, through the
// centre of the model, and the ring picture comes back up.
TEST_F(TrackballTest, EachDirectionButtonTurnsOneStepAboutItsViewAxis) {
    gTrackball->state = 2;
    gTrackball->angleStep = 7.5;
    struct Press {
        int16_t x, y;
        int16_t axisCode;
        Pt3D axis;  // in view space
        double sense;
    };
    const Press presses[] = {
        {50, 10, 1, Pt3D(1, 0, 0), 1},  {75, 25, 5, Pt3D(0, 0, 1), -1},
        {90, 50, 2, Pt3D(0, 1, 0), -1}, {75, 80, 4, Pt3D(0, 0, 1), 1},
        {50, 90, 1, Pt3D(1, 0, 0), -1}, {25, 80, 5, Pt3D(0, 0, 1), -1},
        {10, 50, 2, Pt3D(0, 1, 0), 1},  {25, 25, 4, Pt3D(0, 0, 1), 1},
    };
    gTrackball->HandleClick(50, 10);  // makes the user view current
    for (const Press& p : presses) {
        SCOPED_TRACE(testing::Message() << "button at " << p.x << "," << p.y);
        gMainView->SetStandardOrientation(7, 0);
        gCurrentView->SetCamera(gMainView->eyePt, gMainView->refPt, gMainView->upPt);
        const Camera before = Now();
        const Matrix3D vm = gCurrentView->viewMatrix, vi = gCurrentView->viewInverse;
        gTrackball->HandleClick(p.x, p.y);
        EXPECT_EQ(gTrackball->axisCode, p.axisCode);
        EXPECT_EQ(gTrackball->facePicture, kPictRing);
        EXPECT_EQ(gBreakFlag, 0);
        // The empty document's centre is the origin.
        const Pt3D origin(0, 0, 0);
        const Pt3D q = TransformPoint(&origin, &vm);
        Matrix3D m;
        MakeAxisRotation(&q, p.axis, p.sense * 7.5, &m);
        ExpectCamera(TurnedInViewSpace(before, vm, vi, m), "camera", 1e-7);
        EXPECT_EQ(gCurrentView->name, Menu_Text(kTextUserView));
    }
}

TEST_F(TrackballTest, TheCentreButtonSwitchesTheSpinAndItsSwitchOffEndsARunningSpin) {
    gTrackball->state = 2;
    const Camera before = Now();
    gTrackball->HandleClick(50, 52);  // on
    EXPECT_EQ(gTrackball->spinOn, 1);
    EXPECT_EQ(gBreakFlag, 0);
    ExpectCamera(before, "switching on turns nothing", 0);
    // With the spin on, a press on button 1 spins until the centre is pressed again; while it
    // runs the pressed button shows.
    int32_t pictureWhileSpinning = 0;
    driver()
        .Advance(17)
        .Advance(17)
        .OnIdle([&] { pictureWhileSpinning = gTrackball->facePicture; })
        .Advance(17)
        .Advance(1000).Press(panel, 50, 52)
        .Release(panel, 50, 52);
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(50, 10); }));
    EXPECT_EQ(pictureWhileSpinning, kPictRing + 1);
    EXPECT_EQ(gTrackball->spinOn, 0);
    EXPECT_EQ(gBreakFlag, 1);  // the switch-off raised the break
    // The spin turned whole steps about the view's X axis.
    const Pt3D d0 = before.eye - before.ref, d1 = gCurrentView->eyePt - gCurrentView->refPt;
    const double turned = std::acos(std::clamp(d0.Dot(d1) / (d0.Length() * d1.Length()), -1.0, 1.0)) * 180 / M_PI;
    EXPECT_GE(turned, 4.99);
    EXPECT_NEAR(std::fmod(turned + 0.01, 5.0), 0.01, 1e-6);
    EXPECT_EQ(gTrackball->facePicture, kPictRing);
}

TEST_F(TrackballTest, WithTheSpinOnAPressedButtonStaysPressed) {
    gTrackball->state = 2;
    gTrackball->spinOn = 1;
    // A press elsewhere ends the spin; the spin stays switched on and the button down.
    driver().Advance(17).Advance(17).Press(hwnd, 100, 100).Release(hwnd, 100, 100);
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(90, 50); }));
    EXPECT_EQ(gTrackball->spinOn, 1);
    EXPECT_EQ(gTrackball->facePicture, kPictRing + 3);
}

// ---- the temporary display state ----------------------------------------------------------------

// While a spin runs the palettes are hidden and the open palettes of the toolkit greyed; the
// panel itself stays; when the spin ends all of it comes back. A press with the spin off leaves
// everything where it was.
TEST_F(TrackballTest, ASpinPutsThePalettesOutOfTheWayUntilItEnds) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    ViewPalette_Create();
    ASSERT_NE(gViewPalette, nullptr);
    PopUp_Command(kViewPaletteId, -1, -1, kPopUpOpen);
    const w32::HWND palette = Win_GetAppWindow(gViewPalette->WindowId);
    ASSERT_NE(palette, nullptr);
    qenDialog dialog(kIdDialog, "Modeless", Rect16{0, 0, 120, 80}, 0, 0, "SpinModeless");
    ASSERT_EQ(dialog.DoModal(), 1);
    struct Look {
        bool dynamic, paletteShown, dialogEnabled, panelShown;
    };
    const auto look = [&] {
        return Look{View_IsDynamicMode(), w32::IsWindowVisible(palette) != 0,
                    w32::IsWindowEnabled(dialog.GetSysObj()) != 0, w32::IsWindowVisible(panel) != 0};
    };
    gTrackball->state = 2;
    gTrackball->spinOn = 1;
    Look during{};
    driver().Advance(17).OnIdle([&] { during = look(); }).Advance(17).Press(hwnd, 100, 100).Release(hwnd, 100, 100);
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(90, 50); }));
    EXPECT_TRUE(during.dynamic);
    EXPECT_FALSE(during.paletteShown);
    EXPECT_FALSE(during.dialogEnabled);
    EXPECT_TRUE(during.panelShown);
    PumpAllPending();
    Look after = look();
    EXPECT_FALSE(after.dynamic);
    EXPECT_TRUE(after.paletteShown);
    EXPECT_TRUE(after.dialogEnabled);
    EXPECT_TRUE(after.panelShown);

    // One step with the spin off: nothing is put away.
    gTrackball->spinOn = 0;
    during = Look{};
    driver().OnIdle([&] { during = look(); });
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(90, 50); }));
    after = look();
    EXPECT_FALSE(after.dynamic);
    EXPECT_TRUE(after.paletteShown);
    EXPECT_TRUE(after.dialogEnabled);
}

// Entering hides slot 12 only when asked; leaving shows again only what entering hid and what
// is still meant to show, and answers 0 when the state was not on.
TEST_F(TrackballTest, TheTemporaryDisplayStateHidesAndGivesBackTheSlotWindows) {
    EXPECT_EQ(View_SetDynamicMode(0, 0), 0);
    const bool shown = w32::IsWindowVisible(panel) != 0;
    ASSERT_TRUE(shown);
    View_SetDynamicMode(1, 0);
    EXPECT_TRUE(w32::IsWindowVisible(panel));
    EXPECT_EQ(View_SetDynamicMode(0, 0), 1);

    View_SetDynamicMode(1, 1);
    EXPECT_FALSE(w32::IsWindowVisible(panel));
    EXPECT_EQ(View_SetDynamicMode(0, 1), 1);
    EXPECT_TRUE(w32::IsWindowVisible(panel));
    EXPECT_EQ(View_SetDynamicMode(0, 1), 0);

    // The panel closed from its menu meanwhile stays closed.
    View_SetDynamicMode(1, 1);
    gAppContext->SetWindowSlotChecked(kTrackballSlot, 0);
    View_SetDynamicMode(0, 1);
    EXPECT_FALSE(w32::IsWindowVisible(panel));
}

// ---- the drag -----------------------------------------------------------------------------------

TEST_F(TrackballTest, ADragFollowsTheTrackballOfThePanelWithoutAmplification) {
    gTrackball->centreMode = 1;
    gTrackball->centre = Pt3D(1, 2, 3);
    // One or two pixels along x alone do not turn.
    gCurrentView = View_SaveAsNamedView();
    Camera before = Now();
    driver().Advance(1000).Press(panel, 50, 52).Move(panel, 51, 52).Move(panel, 52, 52).Release(panel, 52, 52);
    ASSERT_TRUE(session.Run(ReadOnePress));
    ExpectCamera(before, "two pixels along x", 0);
    // One pixel in y turns, by the sphere points of the panel's own trackball.
    before = Now();
    const Matrix3D vm = gCurrentView->viewMatrix, vi = gCurrentView->viewInverse;
    driver().Advance(1000).Press(panel, 50, 52).Move(panel, 50, 53).Release(panel, 50, 53);
    ASSERT_TRUE(session.Run(ReadOnePress));
    const Pt3D c(1, 2, 3);
    Matrix3D m;
    ViewRotate_TrackballMatrix(50, 53, 50, 52, 50, 52, 50, TransformPoint(&c, &vm), &m);
    ExpectCamera(TurnedInViewSpace(before, vm, vi, m), "one pixel in y", 1e-7);
    EXPECT_FALSE(std::abs(gCurrentView->eyePt.x - before.eye.x) < 1e-12 &&
                 std::abs(gCurrentView->eyePt.y - before.eye.y) < 1e-12 &&
                 std::abs(gCurrentView->eyePt.z - before.eye.z) < 1e-12);
}

TEST_F(TrackballTest, AnAxisLockTurnsWholeStepsAboutTheModelAxisOnceFivePixelsAddUp) {
    gTrackball->centre = Pt3D(0, 0, 0);
    gCurrentView = View_SaveAsNamedView();
    const Camera before = Now();
    // X held: four pixels to the right turn nothing; the fifth turns one step, rightwards -1.
    driver().KeyDown('X').Advance(1000).Press(panel, 50, 52).Move(panel, 52, 52).Move(panel, 54, 52);
    Camera afterFour{};
    driver().OnIdle([&] { afterFour = Now(); });
    driver().Move(panel, 55, 52).Release(panel, 55, 52).KeyUp('X');
    ASSERT_TRUE(session.Run(ReadOnePress));
    EXPECT_NEAR(afterFour.eye.x, before.eye.x, 0);
    EXPECT_NEAR(afterFour.eye.y, before.eye.y, 0);
    EXPECT_NEAR(afterFour.eye.z, before.eye.z, 0);
    EXPECT_EQ(Trackball_AxisLockDirection(), -1);
    Matrix3D m;
    const Pt3D origin(0, 0, 0);
    MakeAxisRotation(&origin, Pt3D(1, 0, 0), -5.0, &m);
    Camera expected{TransformPoint(&before.eye, &m), TransformPoint(&before.ref, &m), before.up};
    TransformVectors(1, &expected.up, &m);
    ExpectCamera(expected, "one step about X", 1e-7);
    // X and Y held together lock to X; moving up gives +1.
    const Camera second = Now();
    driver().KeyDown('Y').KeyDown('X').Advance(1000).Press(panel, 50, 52).Move(panel, 50, 46).Release(panel, 50, 46).KeyUp('X').KeyUp('Y');
    ASSERT_TRUE(session.Run(ReadOnePress));
    EXPECT_EQ(Trackball_AxisLockDirection(), 1);
    Matrix3D back;
    MakeAxisRotation(&origin, Pt3D(1, 0, 0), 5.0, &back);
    Camera expected2{TransformPoint(&second.eye, &back), TransformPoint(&second.ref, &back),
                     second.up};
    TransformVectors(1, &expected2.up, &back);
    ExpectCamera(expected2, "X wins over Y", 1e-7);
}

// A diagonal first step of the run gives no direction: nothing turns until a move sets one.
TEST_F(TrackballTest, ADiagonalFirstLockedStepWaitsForAMoveThatGivesADirection) {
    gCurrentView = View_SaveAsNamedView();
    const Camera before = Now();
    Camera afterDiagonal{};
    driver().KeyDown('Z').Advance(1000).Press(panel, 50, 52).Move(panel, 55, 57).OnIdle([&] { afterDiagonal = Now(); });
    driver().Move(panel, 56, 57).Release(panel, 56, 57).KeyUp('Z');
    ASSERT_TRUE(session.Run(ReadOnePress));
    ExpectNear(afterDiagonal.eye, before.eye, 0, "diagonal");
    EXPECT_EQ(Trackball_AxisLockDirection(), -1);  // from (50,52) to (56,57): dx -6, dy -5
    const Pt3D d0 = before.eye - before.ref, d1 = gCurrentView->eyePt - gCurrentView->refPt;
    EXPECT_NEAR(std::atan2(d1.y, d1.x) - std::atan2(d0.y, d0.x), -5.0 * M_PI / 180, 1e-9);
}

// ---- the options dialog -------------------------------------------------------------------------

TEST_F(TrackballTest, TheOptionsCornerOpensTheDialogWhoseOkTakesItsValuesAndCancelNothing) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    gTrackball->state = 2;
    gTrackball->angleStep = 7.5;
    gTrackball->centre = Pt3D(1, 2, 3);
    // Cancel changes nothing.
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(5, 5); }));
    EXPECT_DOUBLE_EQ(gTrackball->angleStep, 7.5);
    EXPECT_EQ(gTrackball->axisFrame, 2);
    // OK takes the values shown: in the model-centre mode the fields show the centre of the
    // model's box, which comes back in inches.
    driver().Key(w32::VK_RETURN);
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(5, 5); }));
    EXPECT_DOUBLE_EQ(gTrackball->angleStep, 7.5);
    EXPECT_EQ(gTrackball->axisFrame, 2);
    EXPECT_EQ(gTrackball->centreMode, 2);
    Pt3D centre(0, 0, 0), lo, hi;
    ComputeListExtents(2, &centre, &lo, &hi);
    if (!(lo.x <= hi.x))
        centre = Pt3D(0, 0, 0);
    ExpectNear(gTrackball->centre, centre, 1e-6, "centre");
    EXPECT_EQ(gTrackball->state, 2);
}

// ---- the views pop-up ---------------------------------------------------------------------------

TEST_F(TrackballTest, TheViewsPopUpListsTheStandardAndNamedViewsAndSavesUserViews) {
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        View_CreateNamedView(gMainView->eyePt, gMainView->refPt, gMainView->upPt,
                             VIEW_SUBTYPE_NAMED, name);
    {
        PopupMenu menu(kTrackballViewsMenu);
        Trackball_BuildViewsMenu(&menu);
        ASSERT_EQ(menu.GetItemCount(), 14);
        char text[64] = {};
        menu.GetItemText(1, text, sizeof text);
        EXPECT_STREQ(text, Menu_Text(5312).c_str());
        menu.GetItemText(4, text, sizeof text);
        EXPECT_STREQ(text, "Top");
        menu.GetItemText(12, text, sizeof text);
        EXPECT_STREQ(text, "Gamma");
        menu.GetItemText(14, text, sizeof text);
        EXPECT_STREQ(text, Menu_Text(2113).c_str());
        // The main view ("Gamma", made last) is checked.
        EXPECT_TRUE(menu.GetMenu()->GetItemAt(12)->IsChecked());
        EXPECT_FALSE(menu.GetMenu()->GetItemAt(11)->IsChecked());
    }
    // Item 10 makes "Alpha" the main view.
    driver().Menu(kTrackballViewsMenu * 256 + 10);
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(20, 112); }));
    ASSERT_TRUE(gMainView);
    EXPECT_EQ(gMainView->name, "Alpha");
    // The last item saves the current view under the next "UserView" name, every time.
    const size_t views = gSavedViews.size();
    driver().Menu(kTrackballViewsMenu * 256 + LastItem());
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(20, 112); }));
    driver().Menu(kTrackballViewsMenu * 256 + LastItem());
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(20, 112); }));
    ASSERT_EQ(gSavedViews.size(), views + 2);
    EXPECT_EQ(gSavedViews[views]->name, "UserView1");
    EXPECT_EQ(gSavedViews[views + 1]->name, "UserView2");
    EXPECT_EQ(gSavedViews[views + 1]->Header.subtype, VIEW_SUBTYPE_NAMED);
    // A dismissed menu does nothing.
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(20, 112); }));
    EXPECT_EQ(gSavedViews.size(), views + 2);
}

// ---- the stored step ----------------------------------------------------------------------------

TEST_F(TrackballTest, TheStoredStepIsReadWithinAFullTurnAndWrittenBackAtShutDown) {
    struct Case {
        const char* stored;
        double step;
    };
    for (const Case& c : {Case{"400", 5.0}, Case{"-360", -360.0}, Case{"360", 360.0},
                          Case{"-361", 5.0}, Case{"12.5", 12.5}, Case{"banana", 5.0}}) {
        SCOPED_TRACE(c.stored);
        {
            IniFile ini(DialogsIni());
            ini.SetString("View Rotation Options", "TBRotationAngle", c.stored);
        }
        EXPECT_DOUBLE_EQ(Trackball_LoadAngle(), c.step);
    }
    gTrackball->angleStep = 22.5;
    Trackball_Delete();
    EXPECT_EQ(gAppContext->GetWindowInSlot(kTrackballSlot), 0);
    IniFile ini(DialogsIni(), false);
    EXPECT_DOUBLE_EQ(ini.GetDFLOAT("View Rotation Options", "TBRotationAngle", 0.0), 22.5);
    Trackball_Create();
}

// ---- the View menu ------------------------------------------------------------------------------

TEST_F(TrackballTest, TheMenuRotationsTurnAboutTheViewAxesThroughThePanelCentre) {
    gTrackball->centre = Pt3D(2, -1, 0.5);
    gTrackball->centreMode = 2;  // the model's centre is not used by the menu
    gTrackball->angleStep = 10;
    struct Case {
        int16_t type;
        Pt3D axis;
        double angle;
    };
    for (const Case& c : {Case{0, Pt3D(1, 0, 0), -10}, Case{1, Pt3D(1, 0, 0), 10},
                          Case{2, Pt3D(0, 1, 0), -10}, Case{3, Pt3D(0, 1, 0), 10}}) {
        SCOPED_TRACE(c.type);
        Trackball_MenuRotate(0);  // makes the user view current
        const Camera before = Now();
        const Matrix3D vm = gCurrentView->viewMatrix, vi = gCurrentView->viewInverse;
        EXPECT_EQ(Trackball_MenuRotate(c.type), 1);
        const Pt3D q = TransformPoint(&gTrackball->centre, &vm);
        Matrix3D m;
        MakeAxisRotation(&q, c.axis, c.angle, &m);
        ExpectCamera(TurnedInViewSpace(before, vm, vi, m), "menu rotation", 1e-7);
    }
    const Camera before = Now();
    EXPECT_EQ(Trackball_MenuRotate(4), 1);
    ExpectCamera(before, "type 4", 0);
}

TEST_F(TrackballTest, TheRotationCentreIsThePanelsPointOnlyInCentreMode1) {
    Pt3D p;
    gTrackball->centre = Pt3D(1, 2, 3);
    EXPECT_EQ(Trackball_GetRotationCentre(&p), 0);
    gTrackball->centreMode = 1;
    EXPECT_EQ(Trackball_GetRotationCentre(&p), 1);
    ExpectNear(p, Pt3D(1, 2, 3), 0, "centre");
    Trackball_Delete();
    EXPECT_EQ(Trackball_GetRotationCentre(&p), 0);
    Trackball_Create();
}

// ---- the real program -----------------------------------------------------------------------------

// The real check of a drag on the panel (tests/app/real_trackball_road.sh drives the program under
// Xvfb: a block in an isometric view, the panel shown from the Window menu and moved by its
// caption, the document saved, ten moves of (3, 2) pixels from the face's centre, the screen
// grabbed and the document saved again). The same moves here turn the view saved before the
// drag into the view saved after it.
TEST_F(TrackballTest, REAL_ARealDragTurnsTheModelWindowsViewAsTheSameDragHeadless) {
    const char* before = std::getenv("ZD_TRACKBALL_REAL_BEFORE");
    const char* after = std::getenv("ZD_TRACKBALL_REAL_AFTER");
    if (!before || !after)
        GTEST_SKIP() << "run by tests/app/real_trackball_road.sh";
    auto mainViewOf = [](const char* path, ViewClass* out) {
        FileSpec spec(path);
        ASSERT_EQ(FILE_OpenNativeDocument(&spec, 1, 101), 1) << path;
        // The document's window view (the kept record when there is no window).
        const ViewClass* main = gMainView ? gMainView : View_MainViewRecord();
        ASSERT_NE(main, nullptr) << path;
        out->CopyFields(*main);
        ASSERT_GT((out->eyePt - out->refPt).Length(), 0.0) << path;
    };
    ViewClass start, turned;
    mainViewOf(before, &start);
    mainViewOf(after, &turned);
    ASSERT_NE(gMainView, nullptr);
    gMainView->CopyFields(start);
    gCurrentView = gMainView;
    driver().Advance(1000).Press(panel, 50, 52);
    for (int i = 1; i <= 10; ++i)
        driver().Move(panel, 50 + 3 * i, 52 + 2 * i);
    driver().Release(panel, 80, 72);
    ASSERT_TRUE(session.Run(ReadOnePress));
    const double size = (start.eyePt - start.refPt).Length();
    ASSERT_GT((SquareUp(start.eyePt, start.refPt, start.upPt) -
               SquareUp(turned.eyePt, turned.refPt, turned.upPt)).Length(), 0.01)
        << "the real drag turned the view";
    ExpectNear(gCurrentView->eyePt, turned.eyePt, 1e-6 * size, "eye");
    ExpectNear(gCurrentView->refPt, turned.refPt, 1e-6 * size, "reference point");
    ExpectNear(SquareUp(gCurrentView->eyePt, gCurrentView->refPt, gCurrentView->upPt),
               SquareUp(turned.eyePt, turned.refPt, turned.upPt), 1e-6, "up");

}

// ---- pictures -----------------------------------------------------------------------------------

class TrackballPictures : public TrackballTest {
protected:
    plat::Image Picture() {
        gTrackball->Draw(1);
        PumpAllPending();
        return ui::SnapshotClient(panel);
    }
    // The face (above the name strip) must equal the golden exactly; the strip with its text
    // within a tolerance.
    void ExpectGolden(const plat::Image& img, const char* name) {
        if (const char* out = std::getenv("ZD_DISPLAY_PICTURES_OUT"))
            img.SavePng((std::filesystem::path(out) / name).string());
        const plat::Image golden =
            plat::Image::Load(zdtest::FixturesDir() + "/display/" + name);
        ASSERT_FALSE(golden.IsNull()) << "no golden picture; run tools/remake_display_goldens.sh";
        ASSERT_EQ(img.Width(), golden.Width());
        ASSERT_EQ(img.Height(), golden.Height());
        int faceDifferences = 0;
        for (int y = 0; y < 105 && y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                faceDifferences += img.Pixel(x, y) != golden.Pixel(x, y);
        EXPECT_EQ(faceDifferences, 0) << name;
        EXPECT_EQ(ui::CompareImagesWithin(img, golden, 40, 60), "") << name;
    }
};

TEST_F(TrackballPictures, ThePanelAfterAPressADragAndAStateSwitchMatchesItsGoldenPictures) {
    const plat::Image start = Picture();
    ASSERT_EQ(start.Width(), kTrackballWidth);
    ASSERT_EQ(start.Height(), kTrackballHeight);
    // A drag turns the view, and the axes over the face with it.
    driver().Advance(1000).Press(panel, 50, 52).Move(panel, 60, 52).Move(panel, 70, 60).Release(panel, 70, 60);
    ASSERT_TRUE(session.Run(ReadOnePress));
    const plat::Image dragged = Picture();
    EXPECT_GT(ui::CountDifferences(start, dragged), 0);
    ExpectGolden(dragged, "trackball_drag.png");
    // The state button shows the direction buttons.
    driver().Release(panel, 90, 8);
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(90, 8); }));
    EXPECT_EQ(gTrackball->state, 2);
    ExpectGolden(Picture(), "trackball_buttons.png");
    // With the spin on, a press leaves its button down (the spin ended by a press elsewhere).
    gTrackball->spinOn = 1;
    driver().Advance(17).Press(hwnd, 100, 100).Release(hwnd, 100, 100);
    ASSERT_TRUE(session.Run([] { gTrackball->HandleClick(75, 80); }));
    EXPECT_EQ(gTrackball->facePicture, kPictRing + 4);
    ExpectGolden(Picture(), "trackball_pressed.png");
}

// The program's own panel under X, grabbed after a real drag from the centre of the face ten
// moves of (3, 2) pixels each on a top view: the same moves here give the same picture.
TEST_F(TrackballPictures, ARealDragInTheProgramLooksAsTheSameDragHeadless) {
    gMainView->SetStandardOrientation(3, 0);
    driver().Advance(1000).Press(panel, 50, 52);
    for (int i = 1; i <= 10; ++i)
        driver().Move(panel, 50 + 3 * i, 52 + 2 * i);
    driver().Release(panel, 80, 72);
    ASSERT_TRUE(session.Run(ReadOnePress));
    const plat::Image headless = Picture();
    if (const char* out = std::getenv("ZD_DISPLAY_PICTURES_OUT"))
        headless.SavePng((std::filesystem::path(out) / "trackball_real_drag_headless.png").string());
    const plat::Image real =
        plat::Image::Load(zdtest::FixturesDir() + "/display/trackball_real_drag.png");
    ASSERT_FALSE(real.IsNull());
    EXPECT_EQ(ui::CompareImagesWithin(headless, real, 40, 80), "");
}

}  // namespace
}  // namespace zdtest
