// The view side of the 3D mouse: zoom, pan and rotation of the current view for one motion,
// the axis-key steps, and the end of the dynamic drawing when the cap is let go.
#include "display/views/space_mouse_view.h"

#include <algorithm>
#include <cmath>

#include "constraints/sketch_mode.h"
#include "display/render_options.h"
#include "display/views/view_rotate_tool.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "math/matrix3d.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

// Applies 3D mouse motions to the current view and draws the result. SpaceMouse_MoveView finds the
// rotation centre, then either makes a fixed step for a held axis key or zooms, pans and rotates
// by the motion, and draws in the dynamic mode. It raises InMotion in the render options;
// SpaceMouse_EndMotion clears that and draws once more in the static mode. DisplayView offers
// these functions through the SpaceMouseView interface.
constexpr double kAxisKeyStepDegrees = 5.0;
constexpr double kPi = 3.14159265358979323846;

int16_t DrawingWindowId() { return gAppContext ? gAppContext->activeWindow : -1; }

void DrawCurrent(bool dynamic) {
    ViewClass* view = gCurrentView ? gCurrentView : gMainView;
    const int16_t window = DrawingWindowId();
    if (!view || window == -1)
        return;
    SelectDrawWindow(window, 0);
    const int16_t mode = gRenderOptions ? (dynamic ? gRenderOptions->DynamicMode
                                                   : gRenderOptions->StaticMode)
                                        : 1;
    ViewClass::DrawView(view, mode, 1, 1, nullptr);
}

// Turns the camera by a rotation (view space) about the centre (view space).
void RotateCamera(ViewClass* v, const Pt3D& rotation, const Pt3D& centre) {
    // The vector's direction is the axis and its length the angle in radians: (0, 0, 0.1) turns
    // about 5.73 degrees around z. Tiny angles return before the division by the length.
    const double angle = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y +
                                   rotation.z * rotation.z);
    if (angle < 0.0001)
        return;
    const Pt3D axis(rotation.x / angle, rotation.y / angle, rotation.z / angle);
    Matrix3D turn;
    MakeAxisRotation(&centre, axis, angle * 180.0 / kPi, &turn);
    // The centre and axis are in view space but the camera points are in world space, so the
    // combined matrix goes from world to view, turns there and goes back.
    const Matrix3D a = Matrix3DMultiply(&v->viewMatrix, &turn);
    const Matrix3D full = Matrix3DMultiply(&a, &v->viewInverse);
    const Pt3D eye = TransformPoint(&v->eyePt, &full);
    const Pt3D ref = TransformPoint(&v->refPt, &full);
    // The up vector is a direction, so it is transformed as a vector and not as a point like the
    // eye and the reference.
    Pt3D up = v->upPt;
    TransformVectors(1, &up, &full);
    v->SetCamera(eye, ref, up);
}

class DisplayView final : public SpaceMouseView {
public:
    w32::HWND DrawingWindow() override {
        const int16_t id = DrawingWindowId();
        // Null tells the caller that there is no drawing window, either because no context exists
        // or because none is active.
        return id == -1 ? nullptr : Win_GetAppWindow(id);
    }
    bool Move(const SpaceMouseMotion& motion) override { return SpaceMouse_MoveView(motion); }
    void EndMotion() override { SpaceMouse_EndMotion(); }
    void Redraw() override { DrawCurrent(false); }
};

}  // namespace

void SpaceMouse_ZoomAndPanWindow(double factor, double panX, double panY, double* x1, double* y1,
                                 double* x2, double* y2) {
    // Scales about the middle of the window: factor 2 turns 0..10 into 2.5..7.5. A factor of 0 or
    // below is ignored, as it would divide by zero or swap the edges.
    if (factor != 1.0 && factor > 0.0) {
        const double cx = 0.5 * (*x1 + *x2), cy = 0.5 * (*y1 + *y2);
        const double hw = 0.5 * (*x2 - *x1) / factor, hh = 0.5 * (*y2 - *y1) / factor;
        *x1 = cx - hw;
        *x2 = cx + hw;
        *y1 = cy - hh;
        *y2 = cy + hh;
    }
    // Runs after the zoom, so a pan is measured in the zoomed window: 1 moves it by half its
    // width, taking 2.5..7.5 to 5..10. The size stays the same.
    if (panX != 0.0) {
        const double d = std::fabs(*x2 - *x1) * panX / 2.0;
        *x1 += d;
        *x2 += d;
    }
    if (panY != 0.0) {
        const double d = std::fabs(*y2 - *y1) * panY / 2.0;
        *y1 += d;
        *y2 += d;
    }
}

bool SpaceMouse_RotateByAxisKey(ViewClass* view, const Pt3D& centre, const Pt3D& lastRotation) {
    int16_t axis = 0;
    double angle = 0.0;
    // With several keys down X wins over Y and Y over Z. The step is always 5 degrees and the last
    // rotation gives only its sign: for X, a negative x turns by +5, zero or a positive x by -5.
    if (Win_IsKeyDown('X')) {
        axis = 1;
        angle = lastRotation.x < 0.0 ? kAxisKeyStepDegrees : -kAxisKeyStepDegrees;
    } else if (Win_IsKeyDown('Y')) {
        axis = 2;
        angle = lastRotation.z < 0.0 ? kAxisKeyStepDegrees : -kAxisKeyStepDegrees;
    } else if (Win_IsKeyDown('Z')) {
        axis = 3;
        angle = lastRotation.y < 0.0 ? -kAxisKeyStepDegrees : kAxisKeyStepDegrees;
    }
    if (!axis || !view)
        return false;
    Pt3D through;
    // The centre arrives in view space, while the rotation is given a world point.
    view->ViewToWorld(centre.x, centre.y, centre.z, &through);
    view->RotateAboutViewAxis(axis, through, angle);
    return true;
}

bool SpaceMouse_MoveView(const SpaceMouseMotion& motion) {
    const int16_t window = DrawingWindowId();
    if (!gMainView || window == -1 || gBreakFlag)
        return false;
    Pt3D centre;
    int16_t cx = 0, cy = 0, radius = 1;
    // Every exit from here on sets the DraftAsst flag, the failing ones included.
    if (!ViewRotate_Setup(&centre, &cx, &cy, &radius)) {
        DraftAsst::SetFlag(0, 1);
        return false;
    }
    ViewClass* v = gCurrentView;
    if (!v) {
        DraftAsst::SetFlag(0, 1);
        return false;
    }
    // Raised only once the setup has succeeded, so SpaceMouse_EndMotion does not redraw for
    // motions that never started.
    if (gRenderOptions)
        gRenderOptions->InMotion = 1;
    // A held axis key replaces the whole motion: its zoom, pan and rotation are all skipped.
    if (!SpaceMouse_RotateByAxisKey(v, centre, motion.lastRotation)) {
        // The edges are sorted first, so the zoom and pan work on a window whose low edge comes
        // first even if the view stores it reversed.
        double x1 = std::min(v->viewMin.x, v->viewMax.x), x2 = std::max(v->viewMin.x, v->viewMax.x);
        double y1 = std::min(v->viewMin.y, v->viewMax.y), y2 = std::max(v->viewMin.y, v->viewMax.y);
        // A pure rotation leaves the window alone instead of fitting it again to the same box.
        if (motion.zoomFactor != 1.0 || motion.panX != 0.0 || motion.panY != 0.0) {
            SpaceMouse_ZoomAndPanWindow(motion.zoomFactor, motion.panX, motion.panY, &x1, &y1,
                                        &x2, &y2);
            v->FitWindowToBox(x1, y1, v->viewMin.z, x2, y2, v->viewMax.z, 0);
        }
        RotateCamera(v, motion.rotation, centre);
    }
    WindowCommand(window, 2);
    W2D_SelectWindow(window);
    ViewClass::DrawView(v, gRenderOptions ? gRenderOptions->DynamicMode : 1, 1, 1, nullptr);
    // The dynamic drawing goes on until the cap is let go; the rest is put back.
    Sketch_DrawModeBadge();
    DraftAsst::SetFlag(0, 1);
    W2D_SetPen(1, 1, 1);
    MsgLine_Show(5, 0, "");
    return true;
}

void SpaceMouse_EndMotion() {
    DraftAsst::SetFlag(0, 1);
    W2D_SetPen(1, 1, 1);
    // Read before the flag is cleared. The static drawing comes last, when InMotion is down and
    // the facet levels have been reset; ending without a motion draws nothing.
    const bool wasMoving = gRenderOptions && gRenderOptions->InMotion;
    if (gRenderOptions)
        gRenderOptions->InMotion = 0;
    ViewRotate_ResetFacetLevels();
    if (wasMoving)
        DrawCurrent(false);
}

SpaceMouseView& SpaceMouse_DisplayView() {
    // Built on the first call and shared by all callers, so the reference stays valid until the
    // program's static objects are destroyed.
    static DisplayView view;
    return view;
}
