// The view-rotation panel.
#include "display/views/trackball.h"
#include "shell/command_line.h"
#include "shell/ui_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "constraints/sketch_mode.h"
#include "display/analysis/analysis_display.h"
#include "display/gl/render_entity.h"
#include "display/render_options.h"
#include "display/views/saved_views.h"
#include "display/gl/sys_gl.h"
#include "display/views/view_commands.h"
#include "display/views/view_rotate_tool.h"
#include "display/views/view_rotation_dlg.h"
#include "display/views/view_tools.h"
#include "document/doc_extents.h"
#include "document/selection/select_set.h"
#include "drafting/drawing_views.h"
#include "input/draft_asst.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "solids/solid_drag_display.h"
#include "toolkit/cell_look.h"
#include "toolkit/popup_menu.h"
#include "toolkit/skin_pict.h"
#include "views/saved_view_record.h"
#include "views/view_class.h"

// Turns the current view from mouse presses on a small panel. Trackball_HandleWindowClick passes a
// press to HandleClick, which sorts it into the name strip, the two corner buttons or the disc; a
// disc press becomes either a Drag loop or, through ZoneAt and kButtons, a single step or a spin
// in RotateByZone. All these turns end the same way: the camera's eye, reference point and up
// direction go through one matrix, SetCamera stores them and DrawView redraws the drawing window.
// The panel and the drawing window share one 2D drawing target, so code that draws on the panel
// after a redraw must select the panel again. gCurrentView and gBreakFlag are shared with the rest
// of the program and can change while a drag or spin runs, so the loops test them anew.
Trackball* gTrackball = nullptr;

namespace {

constexpr int16_t kSettingsFolder = 2;
constexpr int16_t kDialogsIni = 1;
constexpr const char* kSection = "View Rotation Options";
constexpr const char* kAngleKey = "TBRotationAngle";
constexpr uint32_t kTextPanelTitle = 607;
constexpr uint32_t kTextNormalTo = 5312;
constexpr uint32_t kTextSaveView = 2113;
constexpr uint32_t kStandardViewTexts[8] = {4013, 566, 565, 4012, 4014, 2139, 567, 568};
constexpr int16_t kInterfaceFont = 0;
constexpr int16_t kNameFontHeight = 10;
constexpr int16_t kRoleWindowText = 3;
constexpr int16_t kLockStep = 5;  // pixels an axis-locked drag moves before it turns

// The run-long direction of the axis-locked drag: 0 until a move sets it.
int16_t gLockDirection = 0;

// Gives -1 without an application context, so callers that need a real window test the result for
// being above 0.
int16_t DrawingWindow() { return gAppContext ? gAppContext->activeWindow : -1; }
int16_t DynamicMode() { return gRenderOptions ? gRenderOptions->DynamicMode : 1; }

void RefreshDrawingWindowTitle() {
    const int16_t window = DrawingWindow();
    if (window > 0)
        UpdateWindowTitle(window);
}

void PumpAll() { Win_PumpUntilIdle(); }

// Codes 3, 4 and 5 all give Z, so the ring's codes 4 and 5 turn about the same axis. For any other
// code valid is false and the callers build no rotation from the direction.
Pt3D AxisDirection(int16_t code, bool* valid) {
    *valid = true;
    switch (code) {
    case 1: return Pt3D(1, 0, 0);
    case 2: return Pt3D(0, 1, 0);
    case 3:
    case 4:
    case 5: return Pt3D(0, 0, 1);
    default: *valid = false; return Pt3D(0, 0, 1);
    }
}

// The centre of the shown entities in model space (the origin when none counts).
Pt3D ModelCentre() {
    Pt3D c(0, 0, 0), lo, hi;
    ComputeListExtents(2, &c, &lo, &hi);
    // A box whose low x lies above its high x holds nothing. That case and a centre that is not
    // finite both fall back to the origin, so no NaN or infinity can reach the camera through the
    // rotation centre.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || lo.x > hi.x)
        return Pt3D(0, 0, 0);
    return c;
}

// Direction button b: the axis code it sets and its sense.
struct ButtonTurn {
    int16_t axis;
    int16_t sense;
};
// Indexed by ZoneAt's result. Entry 0 is the centre button, which switches the spin and turns
// nothing; HandleClick reads the table only for the other eight. Button 3, for example, gives axis
// 2 (Y) with a negative sense, and button 7 opposite it gives the same axis with a positive one.
constexpr ButtonTurn kButtons[9] = {{0, 0},  {1, 1},  {5, -1}, {2, -1}, {4, 1},
                                    {1, -1}, {5, -1}, {2, 1},  {4, 1}};

}  // namespace

// ---- the record ---------------------------------------------------------------------------------

Trackball::Trackball() {
    angleStep = Trackball_LoadAngle();
    int16_t id = 0;
    // On failure windowId stays 0, the value that Select, Draw, HandleClick and the face drawing
    // test before they touch the window. The record itself stays usable for its angle step and
    // centre.
    if (!CreateDrawWindow(100, 400, 200, 520, 9, nullptr, &id) || id <= 0)
        return;
    windowId = id;
    Win_SetAppWindowTitle(windowId, Menu_Text(kTextPanelTitle).c_str());
    // The window is registered in its slot but left unchecked, and Draw does nothing until the
    // slot is checked.
    if (gAppContext) {
        gAppContext->SetWindowInSlot(kTrackballSlot, windowId);
        gAppContext->UncheckWindowSlot(kTrackballSlot);
    }
}

Trackball::~Trackball() {
    if (gAppContext) {
        gAppContext->UncheckWindowSlot(kTrackballSlot);
        gAppContext->SetWindowInSlot(kTrackballSlot, 0);
    }
    // The step is written here and nowhere else in this code, so a step changed in the dialog
    // reaches the settings file when the record is destroyed.
    Trackball_SaveAngle(angleStep);
}

bool Trackball::Select() const {
    if (windowId <= 0)
        return false;
    SelectDrawWindow(windowId, 0);
    return true;
}

bool Trackball::GetCentre(Pt3D* out) const {
    if (out)
        *out = centre;
    return centreMode == 1;
}

bool Trackball::HitDisc(int16_t x, int16_t y) {
    // Doubling the coordinates keeps the centre (50, 52.5) in whole numbers; the radius is then
    // about 49.2 pixels. Pixel (50, 4) gives 0 + 97 * 97 = 9409 and hits, while (50, 3) gives 99 *
    // 99 = 9801 and misses. The corner buttons lie outside: (15, 15) gives 4900 + 5625 = 10525.
    const int dx = 2 * x - 100, dy = 2 * y - 105;
    return dx * dx + dy * dy < 9696;
}

int16_t Trackball::ZoneAt(int16_t x, int16_t y) {
    // The disc is cut into a 3 x 3 grid and the eight outer cells are numbered clockwise from the
    // top. Pixel (50, 20) falls in column 1, row 0 and gives button 1; (80, 80) falls in column 2,
    // row 2 and gives button 4. The function does not test the disc, so HandleClick calls HitDisc
    // first.
    const int column = x <= 35 ? 0 : (x <= 64 ? 1 : 2);
    const int row = y <= 37 ? 0 : (y <= 66 ? 1 : 2);
    static constexpr int16_t kGrid[3][3] = {{8, 1, 2}, {7, 0, 3}, {6, 5, 4}};
    return kGrid[row][column];
}

// ---- painting -----------------------------------------------------------------------------------

void Trackball::DrawPicture(int32_t picture, int16_t left, int16_t top, int16_t right,
                            int16_t bottom) {
    const bool skinned = PopUp_SkinOption(TRACKBALL);
    // With the skin option on but no such picture in the skin, the skin button call runs first and
    // the picture is then looked up again, so one that the call supplies is used at once. Select
    // follows so that the drawing below goes to the panel whatever window the call left selected.
    // If the skin still cannot draw it, the plain bitmap is used.
    if (skinned && !Skin_HasPict(picture, TRACKBALL)) {
        PopUp_DrawSkinButton(static_cast<int16_t>(picture), TRACKBALL, TRACKBALL, 3, -1, -1, 3);
        Select();
    }
    if (skinned && Skin_HasPict(picture, TRACKBALL) &&
        Skin_DrawPict(left, top, right, bottom, picture, TRACKBALL, false))
        return;
    W2D_DrawBitmap(1, left, top, right, bottom, picture, 0);
}

void Trackball::DrawRing() {
    W2D_SetStdColor(0);
    DrawPicture(facePicture, 0, 2, 100, 102);
    // The centre button lies inside the ring's rectangle, so it must be drawn second or the ring
    // would cover it.
    DrawPicture(spinOn ? kPictCentreSpinOn : kPictCentreSpinOff, 35, 37, 65, 67);
}

void Trackball::Draw(int16_t mode) {
    if (windowId <= 0 || !gAppContext || !gAppContext->IsWindowSlotChecked(kTrackballSlot))
        return;
    // Painting is left to the window's own repaint, which makes this mode fit for use from the
    // middle of a drag or a command.
    if (mode != 0) {
        Win_InvalidateAppWindow(windowId, 0, 0, kTrackballWidth, kTrackballHeight);
        return;
    }
    SelectDrawWindow(windowId, 2);
    Win_SetAppWindowTitle(windowId, Menu_Text(kTextPanelTitle).c_str());
    W2D_SetPen(1, 1, 1);
    if (state == 1) {
        DrawPicture(kPictTrackballFace, 0, 0, 100, 105);
    } else {
        W2D_FillRect(-1, 0, 0, 100, 105, 0);
        DrawRing();
        DrawPicture(kPictOptionsButton, 2, 2, 16, 16);
        DrawPicture(kPictStateButton, 82, 2, 96, 16);
    }
    // The name strip.
    PopUp_DrawFrame(0, 105, 100, 120, 2);
    RGB8 colour{};
    W2D_SetColor(W2D_GetSysColor(kRoleWindowText, &colour));
    W2D_SelectFont(kInterfaceFont, kNameFontHeight, 0);
    if (gMainView)
        W2D_TextOut(3, 117, gMainView->name.c_str());
    // The axes go over the face picture, so they are drawn after it. The direction buttons show no
    // axes.
    if (state == 1)
        DrawAxes(1);
}

void Trackball::DrawAxes(int16_t mode) {
    const ViewClass* v = gCurrentView;
    if (!v || !Select())
        return;
    static constexpr int16_t kColours[3] = {2, 3, 4};
    const Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        Pt3D points[2] = {Pt3D(0, 0, 0), axes[i]};
        // The axes are turned as directions, so the position of the view has no effect and the
        // three lines start at the centre of the face.
        TransformVectors(2, points, &v->viewMatrix);
        W2D_SetStdColor(mode == 1 ? kColours[i] : 1);
        // Pixel y grows downwards while view y grows upwards, hence the minus sign. An axis end at
        // (0.5, 0.5) in view space lands at x = 50 + 20 = 70 and y = 52 - 21 = 31. The view's z is
        // dropped, so an axis that points straight at the viewer shrinks to a point.
        auto px = [](const Pt3D& p, int16_t* x, int16_t* y) {
            *x = static_cast<int16_t>(kTrackballCentreX + std::trunc(40.0 * p.x));
            *y = static_cast<int16_t>(kTrackballCentreY - std::trunc(42.0 * p.y));
        };
        int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        px(points[0], &x0, &y0);
        px(points[1], &x1, &y1);
        W2D_MoveTo(x0, y0);
        W2D_LineToPoint(x1, y1);
    }
}

void Trackball_DrawTrackballFace() {
    if (!gTrackball || IGESX_HasHideArg() || gTrackball->windowId <= 0)
        return;
    SelectDrawWindow(gTrackball->windowId, 0);
    W2D_DrawBitmap(1, 0, 0, 100, 105, kPictTrackballFace, 0);
}

void Trackball::ToggleState() {
    state = state == 1 ? 2 : 1;
    Draw(1);
}

// ---- presses ------------------------------------------------------------------------------------

int16_t Trackball::HandleClick(int16_t x, int16_t y) {
    if (windowId <= 0)
        return 0;
    // The strip is tested first because it lies below the disc and has a menu of its own. A press
    // there returns before any drag, zone or dynamic mode code runs.
    if (y >= 106 && y <= 119) {
        int16_t sx = x, sy = y;
        Win_ClientToScreen16(windowId, &sx, &sy);
        PopupMenu menu(kTrackballViewsMenu);
        Trackball_BuildViewsMenu(&menu);
        const int16_t n = menu.GetItemCount();
        int16_t chosenMenu = 0;
        const int16_t item =
            static_cast<int16_t>(menu.TrackAtWindow(windowId, sx, sy, 0, &chosenMenu) & 0xFF);
        if (item == 1) {
            View_NormalToWorkPlaneCommand();
        } else if (item >= 2 && item <= n - 2) {
            char text[256] = {};
            menu.GetItemText(item, text, sizeof text);
            View_ActivateByName(text, 1);
        } else if (item == n && n > 0) {
            Trackball_SaveUserView();
        }
        Draw(1);
        return 1;
    }
    if (!HitDisc(x, y)) {
        if (x >= 0 && x < 16 && y < 16) {
            // The options button borrows the double click's dialog branch: this point is off the
            // disc and left of x = 85, so OnDoubleClick reaches its last branch.
            OnDoubleClick(x, y);
        } else if (x >= 85 && x <= 100 && y < 16) {
            ToggleState();
            PumpAll();
        }
        return 1;
    }
    // A spin keeps the palettes out of the way while it runs; the state is left whatever the
    // press did.
    if (spinOn)
        View_SetDynamicMode(1, 0);
    if (state == 1) {
        // The capture keeps mouse moves coming to the panel when the pointer leaves it. Drag
        // ignores moves of other windows, so without it the turning would stop at the panel's
        // edge.
        Win_SetCapture(windowId, 1);
        Drag(x, y);
        Win_SetCapture(windowId, 0);
        View_SetDynamicMode(0, 0);
        return 1;
    }
    const int16_t b = ZoneAt(x, y);
    if (b == 0) {
        spinOn = spinOn ? 0 : 1;
        facePicture = kPictRing;
    } else {
        facePicture = kPictRing + b;
    }
    // Turns work on the user view. If the current view does not bear that name,
    // View_SaveAsNamedView supplies the one to turn, and the window title and the panel's strip
    // are brought up to date with it.
    if (b != 0 && (!gCurrentView || gCurrentView->name != Menu_Text(kTextUserView))) {
        gCurrentView = View_SaveAsNamedView();
        RefreshDrawingWindowTitle();
        Draw(0);
    }
    if (Select())
        DrawRing();
    if (b != 0) {
        axisCode = kButtons[b].axis;
        // Packs the sense and the spin switch into RotateByZone's kind. Button 3 has a negative
        // sense, so it gives kind 3, one step of -angleStep, with the spin off and kind 0, a spin
        // of -angleStep, with it on.
        const int16_t kind = kButtons[b].sense > 0 ? (spinOn ? 2 : 4) : (spinOn ? 0 : 3);
        RotateByZone(kind);
    }
    if (Select()) {
        // The spin switch is read again here because a centre press handled during the spin can
        // have turned it off. While it is on, the pressed button's picture stays; otherwise the
        // ring goes back to its unpressed picture.
        if (b != 0 && spinOn == 0) {
            facePicture = kPictRing;
            DrawRing();
        }
        DrawPicture(kPictOptionsButton, 2, 2, 16, 16);
        DrawPicture(kPictStateButton, 82, 2, 96, 16);
    }
    PumpAll();
    if (b == 0 && spinOn == 0)
        gBreakFlag = 1;  // ends a spin that is running
    View_SetDynamicMode(0, 0);
    return 1;
}

int16_t Trackball::OnDoubleClick(int16_t x, int16_t y) {
    // A second double click that arrives while the dialog, the drag or a spin started from here is
    // still running is dropped with 0. The flag is cleared on the one way out at the end, so a new
    // early return must clear it too.
    if (inDoubleClick_)
        return 0;
    inDoubleClick_ = true;
    if (HitDisc(x, y)) {
        HandleClick(x, y);
    } else if (x >= 85 && x <= 100 && y <= 15) {
        ToggleState();
        PumpAll();
    } else {
        qenViewRotationDlgC dlg(axisFrame, centreMode, centre, angleStep, state, kDlgModal);
        // The settings are taken over only when the dialog answers 1. The centre is converted
        // because the dialog gives it in document units and the panel keeps it in inches.
        if (dlg.GetSysObj() && dlg.DoModal() == 1) {
            axisFrame = dlg.rotationKind;
            centreMode = dlg.centreMode;
            angleStep = dlg.stepAngle;
            centre = Pt3D(UnitsToInches(dlg.centre.x, -1), UnitsToInches(dlg.centre.y, -1),
                          UnitsToInches(dlg.centre.z, -1));
        }
    }
    inDoubleClick_ = false;
    return 1;
}

// ---- turning ------------------------------------------------------------------------------------

void Trackball::RotateByZone(int16_t kind) {
    // In centre mode 2 the centre is measured afresh for each press. A spin receives it once and
    // keeps it for all its steps.
    const Pt3D q = centreMode == 2 ? ModelCentre() : centre;
    switch (kind) {
    case 3: Trackball_RotateStep(nullptr, axisFrame, -angleStep, axisCode, q); break;
    case 4: Trackball_RotateStep(nullptr, axisFrame, angleStep, axisCode, q); break;
    case 0: Trackball_Spin(axisFrame, -angleStep, axisCode, q); break;
    case 2: Trackball_Spin(axisFrame, angleStep, axisCode, q); break;
    default: break;
    }
    SetExtentsStale(1);
}

// The eye and the reference point are moved as points and the up vector as a direction, so the
// shift that comes from turning about q does not reach it. With an axis code outside 1 to 5 the
// matrix keeps its constructed value.
void Trackball_RotateAboutModelAxis(ViewClass* v, int16_t axisCode, double angle,
                                    const Pt3D& q) {
    if (!v)
        return;
    bool valid = false;
    const Pt3D d = AxisDirection(axisCode, &valid);
    Matrix3D m;
    if (valid)
        MakeAxisRotation(&q, d, angle, &m);
    const Pt3D eye = TransformPoint(&v->eyePt, &m);
    const Pt3D ref = TransformPoint(&v->refPt, &m);
    Pt3D up = v->upPt;
    TransformVectors(1, &up, &m);
    v->SetCamera(eye, ref, up);
}

void Trackball_RotateAboutViewAxis(ViewClass* v, int16_t axisCode, double angle, const Pt3D& q) {
    if (!v)
        return;
    // The axis is one of the screen's axes, so the rotation is built in view space and the
    // model-space centre q has to be taken there first.
    const Pt3D qv = TransformPoint(&q, &v->viewMatrix);
    bool valid = false;
    const Pt3D d = AxisDirection(axisCode, &valid);
    Matrix3D m;
    if (valid)
        MakeAxisRotation(&qv, d, angle, &m);
    // The product takes a model point into view space, turns it there and brings it back, which
    // gives a model-space matrix for the camera. The order of the factors matters: swapping the
    // view matrix and its inverse would turn about other axes.
    const Matrix3D a = Matrix3DMultiply(&v->viewMatrix, &m);
    const Matrix3D full = Matrix3DMultiply(&a, &v->viewInverse);
    const Pt3D eye = TransformPoint(&v->eyePt, &full);
    const Pt3D ref = TransformPoint(&v->refPt, &full);
    Pt3D up = v->upPt;
    TransformVectors(1, &up, &full);
    v->SetCamera(eye, ref, up);
}

void Trackball_RotateStep(ViewClass* view, int16_t frame, double angle, int16_t axisCode,
                          const Pt3D& q) {
    ViewClass* v = view ? view : View_SaveAsNamedView();
    if (!v)
        return;
    // A frame other than 1 or 2 turns nothing, yet the view is still redrawn.
    if (frame == 1)
        Trackball_RotateAboutModelAxis(v, axisCode, angle, q);
    else if (frame == 2)
        Trackball_RotateAboutViewAxis(v, axisCode, angle, q);
    W2D_SelectWindow(DrawingWindow());
    ViewClass::DrawView(v, DynamicMode(), 1, 1, nullptr);
}

void Trackball_Spin(int16_t frame, double angle, int16_t axisCode, const Pt3D& q) {
    ViewClass* v = View_SaveAsNamedView();
    // The drafting assistant is switched off for the length of the spin and comes back only if it
    // was on before. An early return added between the two places would leave it off.
    const bool assistant = DraftAsst::GetFlag(0) != 0;
    if (assistant)
        DraftAsst::SetFlag(0, 0);
    // Another view made current meanwhile is turned from then on, and the panel names it.
    auto follow = [&v] {
        if (gCurrentView == v)
            return;
        v = View_SaveAsNamedView();
        if (gTrackball) {
            RefreshDrawingWindowTitle();
            gTrackball->Draw(0);
        }
    };
    // The step closure uses v by reference, so a view that follow() picks up is the one turned in
    // that same step.
    View_RunPacedSpin([&] {
        follow();
        Trackball_RotateStep(v, frame, angle, axisCode, q);
    });
    // Catches a view change that came after the last step, so that the title and the panel still
    // name the right view.
    follow();
    if (assistant)
        DraftAsst::SetFlag(0, 1);
}

int16_t Trackball_MenuRotate(int16_t type) {
    if (type < 0 || type > 3)
        return 1;
    // The menu commands also work without a panel, by 5 degrees about the origin. Type 2 with a
    // step of 5 turns by -5 degrees about the view's Y axis.
    const double step = gTrackball ? gTrackball->angleStep : 5.0;
    const Pt3D centre = gTrackball ? gTrackball->centre : Pt3D(0, 0, 0);
    const double angle = (type == 0 || type == 2) ? -step : step;
    const int16_t axis = type <= 1 ? 1 : 2;
    Trackball_RotateStep(nullptr, 2, angle, axis, centre);
    if (gTrackball)
        gTrackball->Draw(1);
    return 1;
}

// ---- the drag -----------------------------------------------------------------------------------

Matrix3D Trackball_DragMatrix(int16_t curX, int16_t curY, int16_t prevX, int16_t prevY,
                              const Pt3D& centre) {
    Matrix3D m;
    ViewRotate_TrackballMatrix(curX, curY, prevX, prevY, kTrackballCentreX, kTrackballCentreY,
                               kTrackballRadius, centre, &m);
    return m;
}

void Trackball_ApplyDrag(const Matrix3D& m) {
    ViewClass* v = gCurrentView;
    if (!v)
        return;
    // The drag matrix is already in view space, centre included, so it is wrapped between the view
    // matrix and its inverse just as in Trackball_RotateAboutViewAxis.
    const Matrix3D a = Matrix3DMultiply(&v->viewMatrix, &m);
    const Matrix3D full = Matrix3DMultiply(&a, &v->viewInverse);
    const Pt3D eye = TransformPoint(&v->eyePt, &full);
    const Pt3D ref = TransformPoint(&v->refPt, &full);
    Pt3D up = v->upPt;
    TransformVectors(1, &up, &full);
    v->SetCamera(eye, ref, up);
    W2D_SelectWindow(DrawingWindow());
    ViewClass::DrawView(v, DynamicMode(), 1, 1, nullptr);
}

int16_t Trackball_AxisLockDirection() { return gLockDirection; }
void Trackball_ResetAxisLockDirection() { gLockDirection = 0; }

bool Trackball::AxisLockedDrag(int16_t* prevX, int16_t* prevY, int16_t curX, int16_t curY) {
    int16_t axis = 0;
    if (Win_IsKeyDown('X'))
        axis = 1;
    else if (Win_IsKeyDown('Y'))
        axis = 2;
    else if (Win_IsKeyDown('Z'))
        axis = 3;
    if (axis == 0)
        return false;
    // The differences run from the current pixel back to the previous one, so a move to the left
    // or upwards is positive. From (50, 50) to (44, 48) dx is 6 and dy is 2: the larger one
    // decides, the direction is 1 and the view turns by +angleStep. Each accepted move turns by
    // one step, however long it was.
    const int dx = *prevX - curX, dy = *prevY - curY;
    if (std::abs(dx) < kLockStep && std::abs(dy) < kLockStep)
        return true;  // small moves add up until one reaches a whole step
    // When both differences are equally large neither branch runs and the last direction stays in
    // force, even one set in an earlier drag, because gLockDirection outlives the drag.
    if (std::abs(dx) > std::abs(dy))
        gLockDirection = dx < 0 ? -1 : 1;
    else if (std::abs(dy) > std::abs(dx))
        gLockDirection = dy < 0 ? -1 : 1;
    if (gLockDirection == 0)
        return true;  // a diagonal first move gives no direction yet: wait for one that does
    Trackball_RotateStep(gCurrentView, 1, gLockDirection * angleStep, axis, centre);
    // The redraw left the drawing window selected. Drawing the face selects the panel again and
    // wipes the old axes, so it must come before DrawAxes.
    Trackball_DrawTrackballFace();
    DrawAxes(1);
    *prevX = curX;
    *prevY = curY;
    return true;
}

// Prepares the view and the rotation centre, then reads events itself until the button is released
// or the break flag rises. The loop is left by break rather than return, so the code after it
// closes the solids' drag display, restores the assistant and repaints the panel even when reading
// an event fails.
void Trackball::Drag(int16_t x, int16_t y) {
    int16_t px = x, py = y;
    RegenerateDrawingViews();
    gCurrentView = View_SaveAsNamedView();
    const int16_t drawing = DrawingWindow();
    if (drawing > 0) {
        WindowCommand(drawing, 2);
        UpdateWindowTitle(drawing);
    }
    const bool assistant = DraftAsst::GetFlag(0) != 0;
    if (assistant)
        DraftAsst::SetFlag(0, 0);
    // The facets are built once before the loop when the dynamic mode is not 1, so the loop itself
    // has only to redraw.
    if (DynamicMode() != 1)
        FacetAllVisibleEntities();
    // The rotation centre in view space.
    Pt3D p = centre;
    // The centre is needed in view space and is found once. In mode 2 it comes from the extents,
    // of the selection if there is one, with perspective switched off for the measuring and back
    // on if it was on. In the other mode the stored model point is taken through the view matrix.
    // A turn about p leaves p where it is on the screen, so it can serve for the whole drag.
    if (centreMode == 2) {
        ViewClass* main = gMainView;
        const int16_t perspective = main ? main->IsPerspective() : 0;
        if (perspective)
            main->SetPerspective(0);
        Pt3D lo, hi;
        p = Pt3D(0, 0, 0);
        ComputeListExtents(Select_Count(1) > 0 ? 10 : 20, &p, &lo, &hi);
        if (perspective)
            main->SetPerspective(1);
    } else if (gCurrentView) {
        TransformPoints(1, &p, &gCurrentView->viewMatrix);
    }
    ViewClass* v0 = gCurrentView;
    Draw(1);
    SYS_3DCommand(4, nullptr, 0);
    SolidDisplay_BeginViewDrag();
    int16_t held = kButtonLeft;
    while (held == kButtonLeft && !gBreakFlag) {
        int16_t cx = px, cy = py, w = -1;
        if (Win_GetNextEvent(&cx, &cy, nullptr, &held, &w, 0) < 0) {
            gBreakFlag = 1;
            break;
        }
        // An event of another window does not turn the view, but it has already updated held, so
        // the loop's condition still ends the drag when that event reports the button up.
        if (w != windowId)
            continue;
        if (gBreakFlag || held != kButtonLeft)
            break;
        // The previous pixel is not moved on here, so slow sideways moves add up: from x = 50, 51
        // and 52 are skipped and 53 turns the view. Any change in y passes at once.
        if (std::abs(px - cx) <= 2 && py == cy)
            continue;  // too small a move
        if (AxisLockedDrag(&px, &py, cx, cy))
            continue;
        if (gCurrentView != v0)
            gCurrentView = View_SaveAsNamedView();
        Trackball_ApplyDrag(Trackball_DragMatrix(cx, cy, px, py, p));
        Select();
        Trackball_DrawTrackballFace();
        DrawAxes(1);
        // Each matrix covers just the way from the previous pixel to this one. Without moving the
        // previous pixel on, the next turn would count this move again.
        px = cx;
        py = cy;
        SYS_3DCommand(5, nullptr, 0);
    }
    SYS_3DCommand(5, nullptr, 0);
    SolidDisplay_EndViewDrag();
    if (DrawingWindow() > 0)
        SelectDrawWindow(DrawingWindow(), 0);
    Sketch_DrawModeBadge();
    // The loop drew in the dynamic mode; the view is drawn once more in the static mode when the
    // two differ.
    if (DrawModeChanged() && gCurrentView && gRenderOptions) {
        SelectDrawWindow(DrawingWindow(), 0);
        ViewClass::DrawView(gCurrentView, gRenderOptions->StaticMode, 1, 1, nullptr);
    }
    SetExtentsStale(1);
    if (assistant)
        DraftAsst::SetFlag(0, 1);
    W2D_SetPen(1, 1, 1);
    Draw(1);
}

// ---- the views pop-up ---------------------------------------------------------------------------

void Trackball_BuildViewsMenu(PopupMenu* menu) {
    if (!menu)
        return;
    int32_t n = 0;
    menu->AddItem(++n, Menu_Text(kTextNormalTo).c_str());
    for (uint32_t text : kStandardViewTexts)
        menu->AddItem(++n, Menu_Text(text).c_str());
    for (const auto& v : gSavedViews)
        if (v && View_IsLiveSavedView(*v) && v->Header.subtype == VIEW_SUBTYPE_NAMED)
            menu->AddItem(++n, v->name.c_str());
    if (gMainView) {
        for (int32_t i = 1; i <= n; ++i) {
            char text[256] = {};
            menu->GetItemText(i, text, sizeof text);
            if (gMainView->name == text) {
                menu->CheckItem(i, 1);
                break;
            }
        }
    }
    // The separator takes a number of its own, and HandleClick relies on that. With two named
    // views the separator is item 12 and the save item 13.
    menu->AppendSeparator(++n);
    menu->AddItem(++n, Menu_Text(kTextSaveView).c_str());
}

void Trackball_SaveUserView() {
    char name[64] = {};
    View_NextUserViewName(name, sizeof name);
    ViewClass* source = gCurrentView;
    ViewClass* clone = source ? source->Clone() : nullptr;
    if (!clone)
        return;
    clone->name = name;
    // The list takes ownership of the clone here, so it must not be deleted elsewhere. The current
    // view itself stays as it is.
    gSavedViews.emplace_back(clone);
    UpdateViewsMenu();
}

// ---- the stored step ----------------------------------------------------------------------------

double Trackball_LoadAngle() {
    std::string path;
    if (!FILE_GetIniFilePath(path, kSettingsFolder, kDialogsIni) || path.empty())
        return 5.0;
    IniFile file(path, false);
    const double angle = file.GetDFLOAT(kSection, kAngleKey, 5.0);
    // The stored value comes from a file that can be edited, so a NaN, an infinity or a value
    // beyond a full turn either way falls back to 5. A negative step is accepted and reverses the
    // turns.
    if (!std::isfinite(angle) || angle > 360.0 || angle < -360.0)
        return 5.0;
    return angle;
}

void Trackball_SaveAngle(double angle) {
    std::string path;
    if (!FILE_GetIniFilePath(path, kSettingsFolder, kDialogsIni) || path.empty())
        return;
    IniFile file(path);
    file.SetFLOAT(kSection, kAngleKey, static_cast<float>(angle));
}

// ---- the program's hooks ------------------------------------------------------------------------

int16_t Trackball_HandleWindowClick(int16_t windowId, int16_t x, int16_t y) {
    if (!gTrackball || windowId <= 0 || gTrackball->windowId != windowId)
        return 0;
    gTrackball->HandleClick(x, y);
    return 1;
}

int16_t Trackball_GetRotationCentre(Pt3D* out) {
    if (!gTrackball)
        return 0;
    return gTrackball->GetCentre(out) ? 1 : 0;
}

// The old record must go first. Its destructor stores the step that the new constructor then
// reads, and it sets the window slot to 0, which in the other order would wipe out the new
// window's entry.
void Trackball_Create() {
    delete gTrackball;
    gTrackball = new Trackball();
}

void Trackball_Delete() {
    delete gTrackball;
    gTrackball = nullptr;
}
