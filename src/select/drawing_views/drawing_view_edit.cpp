// Editing drawing views on the sheet: the drawing view being edited, its handles and their
// drags, the projected views dragged out of a drawing-type view, and the offer of a press.
#include "select/drawing_views/drawing_view_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "display/drawing_view_paint.h"
#include "display/drawing_view_route.h"
#include "display/views/view_redraw.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_views.h"
#include "input/draft_asst.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "platform/w32/user.h"
#include "select/drawing_views/drawing_view_edit_internal.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/win_cursors.h"
#include "shell/window_table.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// How squarely a sheet must face the viewer for its drawing views to be edited.
constexpr double kFacing = 0.99999;
constexpr int16_t kCtrlDragCursor = 20;
constexpr uint32_t kUndoMoveFrame = 3416;
constexpr uint32_t kUndoProjection = 3415;
// The side of a handle's square in pixels.
constexpr int16_t kHandleSide = 5;

// Window pixels with y growing downwards, so t is the smaller y.
struct PixelRect {
    int16_t l = 0, t = 0, r = 0, b = 0;
};

// False without an owned view. The rectangle is the one of the last viewport update, so callers
// that moved the frame call UpdateViewport first.
bool FrameRect(AuxViewClass* view, PixelRect* out) {
    return view && view->OwnedView() &&
           DrawingView_Views().PixelRect(view->OwnedView(), &out->l, &out->t, &out->r, &out->b);
}

ViewClass* OwnView(AuxViewClass* view) {
    return view ? dynamic_cast<ViewClass*>(view->OwnedView()) : nullptr;
}

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

// GetKeyState returns a negative value while the key is down.
bool CtrlHeld() { return w32::GetKeyState(w32::VK_CONTROL) < 0; }

// The frame outline in exclusive-or mode: drawn twice it leaves the picture as it was.
void XorFrame(const PixelRect& r) {
    W2D_SelectWindow(ActiveWindow());
    W2D_SetPen(2, 1, 1);
    W2D_FrameRect(r.l, r.t, r.r, r.b);
    // Puts the pen back to its ordinary mode, or later drawing would go on inverting the picture.
    W2D_SetPen(1, 1, 1);
}

// Ends the editing of the view edited now: the main view becomes current again.
void StopEditing() {
    // The view must be told before activeDrawingView is cleared, since EditedDrawingView reads
    // that very field.
    if (AuxViewClass* edited = EditedDrawingView())
        edited->SetCurrent(0);
    if (gDocument)
        gDocument->activeDrawingView = nullptr;
    View_SetDrawingViewEdit(2);
}

// Reads the pointer until the button comes up.
void WaitForRelease() {
    // A break or a failed event read ends the wait too, so it cannot hang on a release that does
    // not come.
    for (int16_t held = 1; held != 0 && !gBreakFlag;) {
        int16_t x = 0, y = 0, w = -1;
        uint8_t key = 0;
        if (Win_GetNextEvent(&x, &y, &key, &held, &w, 0) < 0)
            break;
    }
}

// The displacement from the press kept along its larger component.
void ConstrainToAxis(int16_t x0, int16_t y0, int16_t* x, int16_t* y) {
    // From a press at (100, 100), a pointer at (130, 110) is kept at (130, 100). When both
    // components are equal the drag runs vertically.
    if (std::abs(*y - y0) < std::abs(*x - x0))
        *y = y0;
    else
        *x = x0;
}

// Passes clicks and the drawing of marks on to the functions below, so that code which holds only
// the DrawingViewEditing interface reaches them.
class SheetEditing : public DrawingViewEditing {
public:
    int16_t HandleClick(int16_t x, int16_t y, int16_t window, int16_t button) override {
        return DrawingView_HandleSheetClick(x, y, window, button);
    }
    void DrawEditMarks() override { DrawingView_DrawHandles(EditedDrawingView()); }
};


}  // namespace

// ---- the drawing view being edited ----------------------------------------------------------------

AuxViewClass* EditedDrawingView() {
    // The active entity is stored as plain EntData; one of another type counts as no edited view.
    EntData* e = gDocument ? gDocument->activeDrawingView : nullptr;
    return e && e->IsType(QEN_DRAWINGVIEW) ? dynamic_cast<AuxViewClass*>(e) : nullptr;
}

// The former view is always let go first, so passing null just ends the editing.
void SetEditedDrawingView(AuxViewClass* view) {
    StopEditing();
    if (!view)
        return;
    view->UpdateViewport();
    view->SetCurrent(1);
    View_SetDrawingViewEdit(1);
    // Without this flag the next sheet click would end the editing again at once.
    if (gAppContext)
        gAppContext->drawingViewsDrawn = 1;
}

// Null counts as valid: there is nothing stale to drop. For a deleted view only the document's
// pointer is cleared, without a call on the view itself, and the result is false.
bool ValidateCurrentDrawingView(AuxViewClass* view) {
    if (!view)
        return true;
    if (view->IsDeleted(255) == 0)
        return true;
    if (EditedDrawingView() == view && gDocument)
        gDocument->activeDrawingView = nullptr;
    return false;
}

// ---- handles ----------------------------------------------------------------------------------------

void DrawingView_DrawHandles(AuxViewClass* view) {
    PixelRect r;
    if (!view || !gAppContext || !FrameRect(view, &r))
        return;
    const int16_t mx = static_cast<int16_t>((r.l + r.r) / 2), my = static_cast<int16_t>((r.t + r.b) / 2);
    // The order matches the handle codes: entry 0 is code 1. The corners run from left top around
    // to left bottom (1 to 4), then come the middles of the top, right, bottom and left sides (5
    // to 8).
    const int16_t at[8][2] = {{r.l, r.t}, {r.r, r.t}, {r.r, r.b}, {r.l, r.b},
                              {mx, r.t},  {r.r, my},  {mx, r.b},  {r.l, my}};
    // Half is 2, so a square runs from 2 before the point to 3 past it, which is 5 wide.
    const int16_t half = kHandleSide / 2;
    W2D_SetStdColor(0);
    W2D_SetPen(1, 1, 1);
    W2D_FrameRect(r.l, r.t, r.r, r.b);
    for (const auto& p : at)
        W2D_FillRect(2, static_cast<int16_t>(p[0] - half), static_cast<int16_t>(p[1] - half),
                     static_cast<int16_t>(p[0] + half + 1), static_cast<int16_t>(p[1] + half + 1), 0);
}

void DrawingView_SetHandleCursor(int16_t code, int16_t button) {
    // Indexed by handle code. Opposite handles share a cursor, as 1 and 3 do. Code 13 has no entry
    // and leaves the cursor alone.
    static constexpr int16_t kCursors[13] = {0, 117, 120, 117, 120, 118, 119,
                                             118, 119, 115, 116, 115, 116};
    if (CtrlHeld() && button != 0) {
        Win_SetCursor(kCtrlDragCursor);
        return;
    }
    if (code >= 1 && code <= 12)
        Win_SetCursor(kCursors[code]);
}

// Runs its own event loop while the pointer hovers over a handle. It returns the handle code once
// a button is down, and 0 with the former cursor restored when the pointer leaves the handles. The
// caller's button is updated by the events read here, so it must be tested again afterwards.
int16_t DrawingView_TrackHandles(int16_t* button, int16_t x, int16_t y) {
    AuxViewClass* edited = EditedDrawingView();
    if (!edited || !button)
        return 0;
    int16_t code = edited->HandleAt(x, y);
    if (code == 0)
        return 0;
    const int16_t remembered = Win_CurrentCursor();
    for (;;) {
        DrawingView_SetHandleCursor(code, *button);
        if (*button != 0)
            return code;
        int16_t w = -1;
        uint8_t key = 0;
        if (Win_GetNextEvent(&x, &y, &key, button, &w, 0) < 0 || gBreakFlag)
            break;
        code = edited->HandleAt(x, y);
        if (code == 0)
            break;
    }
    Win_SetCursor(remembered);
    return 0;
}

// Changes only the frame points and window limits of the view; the caller updates the viewport and
// redraws. The pixel rectangle read at the start must be current, because the new edges are
// computed from it.
void DrawingView_ApplyHandleDrag(AuxViewClass* view, int16_t x0, int16_t y0, int16_t x1,
                                 int16_t y1, int16_t code) {
    ViewClass* own = OwnView(view);
    PixelRect r;
    if (!view || !gMainView || !own || view->NumDefPts < 2 || !FrameRect(view, &r))
        return;
    int16_t dx = static_cast<int16_t>(x1 - x0), dy = static_cast<int16_t>(y1 - y0);
    if (code >= 1 && code <= 8) {
        // Each edge follows the corner handles at its ends and its own middle handle. Code 2, the
        // right top corner, moves r and t; code 7 moves b alone.
        if (code == 1 || code == 4 || code == 8)
            r.l = static_cast<int16_t>(r.l + dx);
        if (code == 2 || code == 3 || code == 6)
            r.r = static_cast<int16_t>(r.r + dx);
        if (code == 1 || code == 2 || code == 5)
            r.t = static_cast<int16_t>(r.t + dy);
        if (code == 3 || code == 4 || code == 7)
            r.b = static_cast<int16_t>(r.b + dy);
        // The same two pixel corners are converted twice: through the main view into points on the
        // sheet, and through the view's own camera into window limits. Resizing therefore shows
        // more or less of the model.
        Pt3D a, b;
        gMainView->PixelToModelF(r.l, r.t, &a.x, &a.y, &a.z);
        gMainView->PixelToModelF(r.r, r.b, &b.x, &b.y, &b.z);
        Pt3D lt, rb;
        own->PixelToViewF(r.l, r.t, &lt);
        own->PixelToViewF(r.r, r.b, &rb);
        view->Pts[0] = a;
        view->Pts[1] = b;
        AuxViewSettings& s = view->settings;
        // Pixel y grows downwards while view y grows upwards, so the left top corner supplies the
        // smallest x and the largest y.
        s.windowMinX = lt.x;
        s.windowMaxY = lt.y;
        s.windowMaxX = rb.x;
        s.windowMinY = rb.y;
        // The window is scaled about its centre. With scale 2, limits 10 and 30 have centre 20 and
        // half width 10 * 2 = 20, and become 0 and 40.
        if (s.scale != 1.0) {
            const double cx = (s.windowMinX + s.windowMaxX) / 2, cy = (s.windowMinY + s.windowMaxY) / 2;
            const double hw = (s.windowMaxX - s.windowMinX) / 2 * s.scale;
            const double hh = (s.windowMaxY - s.windowMinY) / 2 * s.scale;
            s.windowMinX = cx - hw;
            s.windowMaxX = cx + hw;
            s.windowMinY = cy - hh;
            s.windowMaxY = cy + hh;
        }
        return;
    }
    // Codes 9 and 11 move the frame vertically only, 10 and 12 horizontally only, and 13 freely.
    if (code == 9 || code == 11)
        dx = 0;
    if (code == 10 || code == 12)
        dy = 0;
    if (code < 9 || code > 13)
        return;
    Pt3D from, to;
    gMainView->PixelToModelF(x0, y0, &from.x, &from.y, &from.z);
    gMainView->PixelToModelF(x0 + dx, y0 + dy, &to.x, &to.y, &to.z);
    // The move is taken as the difference of two sheet points, so it follows the zoom of the main
    // view. The window limits stay as they are, and the contents travel with the frame.
    const Pt3D move = to - from;
    view->Pts[0] = view->Pts[0] + move;
    view->Pts[1] = view->Pts[1] + move;
}

// Returns 1 when the press is used up and 0 when the pointer never moved, so that the caller can
// go on with the press. With Ctrl held the press is used up in any case, though only a
// drawing-type view gives a projection.
int16_t DrawingView_DragHandle(AuxViewClass* view, int16_t x, int16_t y, int16_t code) {
    if (!view)
        return 0;
    if (CtrlHeld()) {
        if (view->IsSubType(AUXVIEW_DRAWING))
            DrawingView_DragOutProjection(view, x, y);
        return 1;
    }
    // Recorded before the loop, because each drag step writes straight into the view's points and
    // settings.
    if (UndoList* undo = DocUndo()) {
        undo->InitList(Menu_Text(kUndoMoveFrame).c_str(), 1);
        DrawingView_RecordUndo(view, UNDO_MISC_DATA, 0);
        undo->CloseList();
    }
    const int16_t window = ActiveWindow();
    int16_t px = x, py = y;
    bool moved = false;
    for (int16_t held = 1; held != 0 && !gBreakFlag;) {
        int16_t nx = px, ny = py, w = -1;
        uint8_t key = 0;
        if (Win_GetNextEvent(&nx, &ny, &key, &held, &w, 0) < 0)
            break;
        // Movement in other windows and events without movement are passed over. The button state
        // has been read by then, so a release still ends the loop.
        if (w != window || (nx == px && ny == py))
            continue;
        // The outline is inverted at the old place before the view changes and at the new place
        // after its viewport is updated; in any other order traces of it would stay on the screen.
        PixelRect r;
        if (FrameRect(view, &r))
            XorFrame(r);
        DrawingView_ApplyHandleDrag(view, px, py, nx, ny, code);
        view->UpdateViewport();
        if (FrameRect(view, &r))
            XorFrame(r);
        // Each step is applied to the frame left by the previous one, so the start point has to
        // move along, or earlier displacements would be added again.
        px = nx;
        py = ny;
        moved = true;
    }
    if (!moved)
        return 0;
    // Only display modes 17 to 19 are rebuilt after the drag; for the others refreshing the
    // extents and redrawing is enough.
    const int16_t mode = view->settings.displayMode;
    if (mode >= 17 && mode <= 19)
        view->Changed();
    AuxViewClass::RefreshExtentsAndSnaps(view);
    DrawingView_RedrawWindow();
    return 1;
}

// ---- projected views ---------------------------------------------------------------------------------

int16_t DrawingView_DragOutProjection(AuxViewClass* source, int16_t x, int16_t y) {
    PixelRect start;
    if (!source || !FrameRect(source, &start) || !DocEntities())
        return 0;
    const int16_t window = ActiveWindow();
    PixelRect shown = start;
    XorFrame(shown);
    int16_t fx = x, fy = y;
    for (int16_t held = 1; held != 0;) {
        int16_t nx = fx, ny = fy, w = -1;
        uint8_t key = 0;
        // A failed read is turned into a break, so both leave through the same exit, which erases
        // the outline and creates nothing.
        if (Win_GetNextEvent(&nx, &ny, &key, &held, &w, 0) < 0)
            gBreakFlag = 1;
        if (gBreakFlag) {
            XorFrame(shown);
            return 0;
        }
        // The position of the release itself is not used; the copy goes where the last outline was
        // shown.
        if (w != window || held == 0)
            continue;
        ConstrainToAxis(x, y, &nx, &ny);
        XorFrame(shown);
        // Always offset from the starting frame, unlike the handle drag, so no displacement adds
        // up.
        shown = PixelRect{static_cast<int16_t>(start.l + nx - x), static_cast<int16_t>(start.t + ny - y),
                          static_cast<int16_t>(start.r + nx - x), static_cast<int16_t>(start.b + ny - y)};
        XorFrame(shown);
        fx = nx;
        fy = ny;
    }
    XorFrame(shown);
    Matrix3D identity;
    auto* copy = dynamic_cast<AuxViewClass*>(source->CloneTransformed(&identity));
    if (!copy)
        return 0;
    ConstrainToAxis(x, y, &fx, &fy);
    source->UpdateViewport();
    // The copy needs a view of its own: without one neither the move below nor the later
    // orientation would do anything. Ownership passes to the copy.
    if (!copy->OwnedView())
        copy->SetOwnedView(std::unique_ptr<EntData>(DrawingView_Views().CopyAsOwnedView(source->OwnedView())));
    copy->UpdateViewport();
    // Code 13 applies both components; the drag has already been held to one axis.
    DrawingView_ApplyHandleDrag(copy, x, y, fx, fy, 13);
    SetEditedDrawingView(copy);
    DocEntities()->Add(copy);
    AuxViewClass::RefreshExtentsAndSnaps(copy);
    copy->UpdateViewport();
    if (UndoList* undo = DocUndo()) {
        undo->InitList(Menu_Text(kUndoProjection).c_str(), 1);
        DrawingView_RecordUndo(copy, UNDO_REMOVE, 0);
        undo->CloseList();
    }
    // The side of the projection is read from where the copy now lies, so the move has to come
    // first. Centring follows the new orientation, and alignment with the source comes last, on
    // the final window.
    DrawingView_OrientProjection(source, copy);
    copy->CenterWindowOnMembers(0);
    copy->AlignWith(*source);
    DrawingView_RedrawWindow();
    return 1;
}

void DrawingView_OrientProjection(AuxViewClass* source, AuxViewClass* copy) {
    ViewClass* from = OwnView(source);
    ViewClass* to = OwnView(copy);
    PixelRect s, c;
    if (source)
        source->UpdateViewport();
    if (copy)
        copy->UpdateViewport();
    if (!from || !to || !FrameRect(source, &s) || !FrameRect(copy, &c))
        return;
    // The y difference is negated because pixels count downwards. A copy 200 pixels straight above
    // its source has dx 0 and dy 200, which gives 90 degrees.
    const double dx = c.l - s.l, dy = -(c.t - s.t);
    double angle = std::atan2(dy, dx) * 180.0 / M_PI;
    if (angle < 0)
        angle += 360.0;
    // The source view's own x and y axes in model space. Subtracting the transformed origin
    // removes the translation and leaves pure directions.
    const Pt3D origin(0, 0, 0), ux(1, 0, 0), uy(0, 1, 0);
    const Pt3D o = TransformPoint(&origin, &from->viewInverse);
    Pt3D X = TransformPoint(&ux, &from->viewInverse) - o;
    Pt3D Y = TransformPoint(&uy, &from->viewInverse) - o;
    Pt3D axis;
    double turn = 0;
    // The sectors stand for right, left, above and below. To the right or left the view turns
    // about the source's y axis, above or below about its x axis. An angle between the sectors,
    // such as 45, gives no turn, and the copy keeps the source's directions.
    if (angle <= 30 || angle >= 330) {
        axis = Y;
        turn = 90;
    } else if (angle >= 150 && angle <= 210) {
        axis = Y;
        turn = -90;
    } else if (angle >= 60 && angle <= 120) {
        axis = X;
        turn = -90;
    } else if (angle >= 240 && angle <= 310) {
        axis = X;
        turn = 90;
    }
    if (turn != 0) {
        Matrix3D rotation;
        MakeAxisRotation(&origin, axis, turn, &rotation);
        Pt3D vectors[2] = {X, Y};
        TransformVectors(2, vectors, &rotation);
        X = vectors[0];
        Y = vectors[1];
    }
    Pt3D n = X.Cross(Y);
    const double length = n.Length();
    // Written this way round, the test also turns down a length that is not a number.
    if (!(length > 0))
        return;
    // The normal becomes the eye point, 500 from the origin the camera looks at.
    n = n * (500.0 / length);
    to->SetCamera(n, origin, Y);
    // The flag is off during the rebuild and on afterwards, whatever the copy had before.
    copy->settings.keepMemberAttributes = 0;
    copy->Changed();
    copy->settings.keepMemberAttributes = 1;
}

// ---- presses ------------------------------------------------------------------------------------------

bool DrawingView_HitPixel(AuxViewClass* view, int16_t x, int16_t y) {
    PixelRect r;
    if (!view || !gMainView)
        return false;
    // Only a main view looking exactly along z can give a hit; the slightest tilt gives none.
    const double z = gMainView->ViewDirection().z;
    if (z != 1.0 && z != -1.0)
        return false;
    view->UpdateViewport();
    if (!FrameRect(view, &r))
        return false;
    // The edges belong to the frame, so a pixel on its outline is a hit.
    return x >= r.l && x <= r.r && y >= r.t && y <= r.b;
}

AuxViewClass* FindDrawingViewAtPixel(int16_t x, int16_t y) {
    AuxViewClass* found = nullptr;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsType(QEN_DRAWINGVIEW) || e->IsDeleted(255) != 0 || !e->IsDisplayable())
            continue;
        auto* view = dynamic_cast<AuxViewClass*>(e);
        // The search does not stop at the first hit: where frames overlap, the view latest in the
        // entity list wins.
        if (view && DrawingView_HitPixel(view, x, y))
            found = view;
    }
    return found;
}

// Returns 1 when the press was used up here and 0 when other handling may have it. It runs for
// hovering too, with button 0, which is how the handle cursors appear.
int16_t DrawingView_HandleSheetClick(int16_t x, int16_t y, int16_t window, int16_t button) {
    if (!gAppContext || !gDocument)
        return 0;
    AuxViewClass* edited = EditedDrawingView();
    if (!gAppContext->drawingViewsDrawn) {
        if (edited)
            StopEditing();
        return 0;
    }
    // Once the sheet no longer faces the viewer, as after the main view was turned, editing ends
    // before the click is looked at.
    if (edited && edited->MainViewFacing() < kFacing) {
        StopEditing();
        DraftAsst::Reset(2);
        return 0;
    }
    if (window != ActiveWindow())
        return 0;
    const int16_t handle = DrawingView_TrackHandles(&button, x, y);
    // The tracking may have read events for some time, in which the edited view can have been
    // deleted or changed, so it is checked and then fetched again.
    if (!ValidateCurrentDrawingView(EditedDrawingView()))
        return 0;
    edited = EditedDrawingView();
    if (button != 0 && edited) {
        if (DrawingView_ContextMenuAt(edited, x, y))
            return 1;
        if (handle != 0 && DrawingView_DragHandle(edited, x, y, handle))
            return 1;
    }
    if (edited)
        View_SetDrawingViewEdit(1);
    if (button == 0)
        return 0;
    // The edited view is tried first, so a view overlapping it cannot take the press. Others are
    // searched only if the selection filter lets drawing views through or there is no selection
    // object.
    AuxViewClass* hit = nullptr;
    if (edited && DrawingView_HitPixel(edited, x, y))
        hit = edited;
    else if (!gSelect || gSelect->filter.typeFlags[QEN_DRAWINGVIEW])
        hit = FindDrawingViewAtPixel(x, y);
    // A press inside the edited view, or on empty sheet with none edited, changes nothing here and
    // is passed on.
    if ((!hit && !edited) || hit == edited)
        return 0;
    if (gSelect)
        gSelect->DeselectAll(1);
    // The release is read here as part of the press, before the current view changes.
    WaitForRelease();
    if (edited) {
        // The axes are taken away while the old view is still current.
        DrawingView_DrawAxes(edited, 0);
        edited->SetCurrent(0);
    }
    if (hit && hit->MainViewFacing() >= kFacing) {
        SetEditedDrawingView(hit);
        DrawingView_DrawAxes(hit, 1);
        UpdateAllExtents(1);
    } else {
        // Outside every drawing view, or on one whose sheet does not face the viewer: back to
        // the main view.
        StopEditing();
        DraftAsst::Reset(2);
    }
    CPClass::UpdateMenu(gWorkPlane, 0);
    DrawingView_RedrawWindow();
    return 1;
}

DrawingViewEditing& Select_DrawingViewEditing() {
    // Created at the first call and kept until the program ends, so the reference stays valid.
    static SheetEditing editing;
    return editing;
}
