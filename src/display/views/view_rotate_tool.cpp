// The interactive view rotation tool (trackball and typed angles).
#include "display/views/view_rotate_tool.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/numeric_helpers.h"
#include "constraints/sketch_mode.h"
#include "display/gl/render_entity.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "display/views/trackball.h"
#include "display/views/view_tools.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "display/drawing_view_route.h"
#include "drafting/drawing_views.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "input/tool_keys.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

constexpr int kCellShiftState = 3;

int16_t DrawingWindow() { return gAppContext ? gAppContext->activeWindow : -1; }
bool ShiftHeld() { return gAppContext && gAppContext->inputCells[kCellShiftState] != 0; }
int16_t DynamicMode() { return gRenderOptions ? gRenderOptions->DynamicMode : 1; }

void StoreWindowState() {
    const int16_t window = DrawingWindow();
    if (window == -1)
        return;
    WindowCommand(window, 2);
    UpdateWindowTitle(window);
}

void RedrawStatic() {
    if (!gRenderOptions || !gCurrentView)
        return;
    SelectDrawWindow(DrawingWindow(), 0);
    ViewClass::DrawView(gCurrentView, gRenderOptions->StaticMode, 1, 1, nullptr);
}

void AngleHandler(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                  int16_t edited, int16_t reason) {
    ViewRotate_ApplyTypedAngles(texts, kinds, edited, reason);
}

}  // namespace

// ---- the trackball ------------------------------------------------------------------------------

void ViewRotate_PixelToSphere(int16_t px, int16_t py, int16_t cx, int16_t cy, int16_t radius,
                              Pt3D* out) {
    const double r = radius > 0 ? radius : 1;
    double x = (px - cx) / r;
    double y = (cy - py) / r;
    const double d = x * x + y * y;
    double z = 0.0;
    if (d >= 1.0) {
        const double s = SafeSqrt(d);
        x /= s;
        y /= s;
    } else {
        z = SafeSqrt(1.0 - d);
    }
    *out = Pt3D(x, y, z);
}

void ViewRotate_TrackballMatrix(int16_t ax, int16_t ay, int16_t bx, int16_t by, int16_t cx,
                                int16_t cy, int16_t radius, const Pt3D& centre, Matrix3D* out) {
    Pt3D sa, sb;
    ViewRotate_PixelToSphere(ax, ay, cx, cy, radius, &sa);
    ViewRotate_PixelToSphere(bx, by, cx, cy, radius, &sb);
    const Matrix3D turn(sa, sb);
    Matrix3D toOrigin, back;
    toOrigin.Translate(-centre.x, -centre.y, -centre.z);
    back.Translate(centre.x, centre.y, centre.z);
    const Matrix3D first = Matrix3DMultiply(&toOrigin, &turn);
    *out = Matrix3DMultiply(&first, &back);
}

void ViewRotate_DragCamera(const Pt3D& centre, int16_t prevX, int16_t prevY, int16_t curX,
                           int16_t curY, int16_t cx, int16_t cy, int16_t radius, Pt3D* eye,
                           Pt3D* ref, Pt3D* up) {
    const ViewClass* v = gCurrentView;
    if (!v)
        return;
    // The sphere point under the new cursor is turned back onto the one under the previous
    // cursor and the camera goes with it, so the model follows the cursor.
    Matrix3D m;
    ViewRotate_TrackballMatrix(curX, curY, prevX, prevY, cx, cy, radius, centre, &m);
    const Matrix3D a = Matrix3DMultiply(&v->viewMatrix, &m);
    const Matrix3D full = Matrix3DMultiply(&a, &v->viewInverse);
    *eye = TransformPoint(&v->eyePt, &full);
    *ref = TransformPoint(&v->refPt, &full);
    *up = v->upPt;
    TransformVectors(1, up, &full);
}

void ViewRotate_ApplyDrag(const Pt3D& centre, const Pt3D& eye, const Pt3D& ref, const Pt3D& up,
                          int16_t prevX, int16_t prevY, int16_t curX, int16_t curY, int16_t cx,
                          int16_t cy, int16_t radius) {
    ViewClass* v = gCurrentView;
    if (!v)
        return;
    // The camera given is the view's own; the step starts from it.
    v->eyePt = eye;
    v->refPt = ref;
    v->upPt = up;
    Pt3D e, r, u;
    ViewRotate_DragCamera(centre, prevX, prevY, curX, curY, cx, cy, radius, &e, &r, &u);
    v->SetCamera(e, r, u);
    W2D_SelectWindow(DrawingWindow());
    ViewClass::DrawView(v, DynamicMode(), 1, 1, nullptr);
}

int16_t ViewRotate_Setup(Pt3D* centre, int16_t* centreX, int16_t* centreY, int16_t* radius) {
    gCurrentView = View_SaveAsNamedView();
    DraftAsst::SetFlag(0, 0);
    if (DynamicMode() != 1 && !FacetAllVisibleEntities())
        return 0;
    ViewClass* v = gCurrentView;
    if (!v)
        return 0;
    Pt3D lo, hi, c(0, 0, 0);
    ComputeListExtents(4, &c, &lo, &hi);
    Pt3D panelCentre;
    if (gTrackball && Trackball_GetRotationCentre(&panelCentre) == 1) {
        c = panelCentre;
        v->ProjectPoints(1, &c, 0);
    }
    *centre = c;
    const double r = 0.45 * (v->viewMax.x - v->viewMin.x);
    v->ViewToPixel(c.x, c.y, 0.0, centreX, centreY);
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    v->ViewToPixel(0.0, 0.0, 0.0, &x0, &y0);
    v->ViewToPixel(r, 0.0, 0.0, &x1, &y1);
    const double d = std::hypot(double(x1 - x0), double(y1 - y0));
    *radius = static_cast<int16_t>(std::min(d, 32000.0));
    if (*radius <= 0)
        *radius = 1;
    return 1;
}

// ---- typed angles -------------------------------------------------------------------------------

void ViewRotate_ShowAngleFields() {
    const std::string x = Menu_Text(kTextAngleX), y = Menu_Text(kTextAngleY),
                      z = Menu_Text(kTextAngleZ);
    const char* labels[3] = {x.c_str(), y.c_str(), z.c_str()};
    const double values[3] = {0.0, 0.0, 0.0};
    EntryBar_SetFields(3, labels, values, nullptr);
    EntryBar_SetHandler(AngleHandler, 1);
}

Matrix3D ViewRotate_TypedAnglesMatrix(double ax, double ay, double az, const Pt3D& through) {
    // Each non-zero angle turns about its model axis through the point; they compose in the
    // order X, Y, Z.
    Matrix3D m;
    const double angles[3] = {ax, ay, az};
    const Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        if (angles[i] == 0.0)
            continue;
        Matrix3D r;
        MakeAxisRotation(&through, axes[i], angles[i], &r);
        m = Matrix3DMultiply(&m, &r);
    }
    return m;
}

void ViewRotate_ApplyTypedAngles(char texts[kEntryBarTextSize * kEntryBarFields],
                                 const uint8_t* /*kinds*/, int16_t /*edited*/, int16_t reason) {
    if (reason != 0 || !texts)
        return;
    ViewClass* v = gCurrentView;
    if (!v)
        return;
    Pt3D eye = v->eyePt, up = v->upPt;
    const Pt3D ref = v->refPt;
    double a[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (!ViewTool_ReadNumber(texts + i * kEntryBarTextSize, &a[i]) || !std::isfinite(a[i]))
            a[i] = 0.0;
    const Matrix3D m = ViewRotate_TypedAnglesMatrix(a[0], a[1], a[2], ref);
    TransformPoints(1, &eye, &m);
    TransformVectors(1, &up, &m);
    v->SetCamera(eye, ref, up);
    W2D_SelectWindow(DrawingWindow());
    ViewClass::DrawView(v, DynamicMode(), 1, 1, nullptr);
}

// ---- the tool -----------------------------------------------------------------------------------

int16_t ViewRotate_EventHook(int32_t, int32_t, int32_t code) {
    gCurrentView = View_SaveAsNamedView();
    UpdateAllExtents(1);
    if (code == 0)
        StoreWindowState();
    return 1;
}

void ViewRotate_End() {
    DraftAsst::SetFlag(0, 1);
    W2D_SetPen(1, 1, 1);
}

void ViewRotate_ResetFacetLevels() {
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node;
         node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e)
            continue;
        if (e->Header.typeCode == QEN_SOLID)
            static_cast<SolidClass*>(e)->DisplayFacetLevel = 255;
        else if (e->Header.typeCode == QEN_ASURFACE)
            static_cast<ASurfClass*>(e)->DisplayFacetLevel = -1;
    }
}

void ViewRotateTool(int16_t mode) {
    // From inside an input loop the press that started the tool is the start of its drag.
    bool pressTaken = mode == kViewToolFromInput && Win_LastMessageWasButtonDown();
    const w32::MSG press = gWinInput.lastMessage;
    const int16_t pressButtons = gWinInput.buttonState;
    ViewKeysHold hold;
    bool moved = false, anyMoved = false, started = false;
    // Whether the still picture was drawn after the last drag.
    bool stillDrawn = true;
    if (gAppContext)
        gAppContext->SetCallback4(ViewRotate_EventHook);
    MsgLine_Show(4, 0, Menu_Text(kTextRotatePrompt).c_str());
    Pt3D centre;
    int16_t cx = 0, cy = 0, radius = 1;
    if (!ViewRotate_Setup(&centre, &cx, &cy, &radius)) {
        if (gAppContext)
            gAppContext->SetCallback4(nullptr);
        DraftAsst::SetFlag(0, 1);
        return;
    }
    ViewClass* v0 = gCurrentView;
    gCurrentView = View_SaveAsNamedView();
    StoreWindowState();
    ViewRotate_ShowAngleFields();
    if (gRenderOptions)
        gRenderOptions->InMotion = 1;

    bool again = false;
    do {
        again = false;
        // Wait for a press (or, after the first pass, for the end of the Shift series).
        int16_t x = 0, y = 0, button = 0, window = -1;
        if (pressTaken) {
            x = static_cast<int16_t>(press.lParam & 0xFFFF);
            y = static_cast<int16_t>((press.lParam >> 16) & 0xFFFF);
            button = pressButtons;
            window = DrawingWindow();
            pressTaken = false;
        }
        for (; button == 0 || window != DrawingWindow();) {
            uint8_t key = kKeyNone;
            EVT_ReadInput(&x, &y, &key, &button, 0, &window);
            EVT_Cursor(1, button != 0 ? kCursorRotateHeld : kCursorRotate, 0);
            if (button != 0)
                DrawingView_HandleClick(x, y, window, button);
            if ((button != 0 && window == DrawingWindow()) || gBreakFlag)
                break;
            if (started && button == 0 && !ShiftHeld())
                break;
        }
        if (gBreakFlag || button == 0)
            break;
        RegenerateDrawingViews();
        SYS_3DCommand(4, nullptr, 0);
        int16_t px = x, py = y;
        while (button != 0 && !gBreakFlag) {
            int16_t nx = px, ny = py, held = 0, w = -1;
            uint8_t key = kKeyNone;
            if (Win_GetNextEvent(&nx, &ny, &key, &held, &w, 0) < 0) {
                gBreakFlag = 1;
                break;
            }
            button = held;
            EVT_Cursor(1, held != 0 ? kCursorRotateHeld : kCursorRotate, 0);
            if (w != DrawingWindow() || held == 0 || gBreakFlag)
                continue;
            const int dx = nx - px, dy = ny - py;
            if (std::abs(dx) <= 2 && dy == 0)
                continue;  // a jitter of a pixel or two along x does not turn
            if (gCurrentView != v0) {
                gCurrentView = View_SaveAsNamedView();
                v0 = gCurrentView;
            }
            const int16_t ax = static_cast<int16_t>(px + kRotateAmplification * dx);
            const int16_t ay = static_cast<int16_t>(py + kRotateAmplification * dy);
            if (gCurrentView)
                ViewRotate_ApplyDrag(centre, gCurrentView->eyePt, gCurrentView->refPt,
                                     gCurrentView->upPt, px, py, ax, ay, cx, cy, radius);
            moved = anyMoved = true;
            stillDrawn = false;
            px = nx;
            py = ny;
        }
        SYS_3DCommand(5, nullptr, 0);
        Sketch_DrawModeBadge();
        if (moved) {
            if (gTrackball && gAppContext && gAppContext->IsWindowSlotChecked(12))
                gTrackball->Draw(1);
            moved = false;
            // The still picture after the drag: the fine triangles and the silhouettes that
            // the moving frames left out. Where the draw modes differ and no other drag
            // follows, the tool's end draws it, once.
            again = ShiftHeld();
            const bool coarse = RENDER_TakeCoarseDrawn();
            const bool deferred = SolidClass::TakeSilhouettesDeferred();
            if (!stillDrawn && (again || !DrawModeChanged()) &&
                (deferred || coarse || DrawModeChanged())) {
                if (gRenderOptions)
                    gRenderOptions->InMotion = 0;
                RedrawStatic();
                stillDrawn = true;
                if (gRenderOptions)
                    gRenderOptions->InMotion = 1;
            }
        } else {
            again = ShiftHeld();
        }
        started = true;
    } while (!gBreakFlag && again);

    if (gAppContext)
        gAppContext->SetCallback4(nullptr);
    ViewRotate_End();
    if (gRenderOptions)
        gRenderOptions->InMotion = 0;
    ViewRotate_ResetFacetLevels();
    UpdateAllExtents(1);
    if (anyMoved && !stillDrawn && DrawModeChanged())
        RedrawStatic();
    EVT_Cursor(2, 0, 0);
    MsgLine_Show(5, 0, "");
    EntryBar_SetHandler(nullptr, 1);
}
