// The collection loop of a point set: press, click or drag, feedback, plane constraint.
#include <cstdlib>

#include "input/draft_asst.h"
#include "input/input_display.h"
#include "input/input_event.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "input/tool_keys.h"
#include "math/point_geometry.h"
#include "platform/plat/clock.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

void EVT_SetRedrawNotice(int16_t value);

namespace {
// A press becomes a drag after more than this many ticks and pixels.
constexpr uint32_t kDragTicks = 15;
constexpr int kDragPixels = 6;

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

void ToScreen(const Pt3D& p, int16_t* x, int16_t* y) {
    *x = *y = 0;
    if (gCurrentView)
        gCurrentView->WorldToScreen(p.x, p.y, p.z, x, y);
}

bool ConsumedByOthers() { return gAppContext && gAppContext->queueIdle; }
}  // namespace

int16_t InputEvent::ReadStep(Pt3D* out) {
    // The step after a typed point: its button is up at once (a typed point is never dragged).
    if (typedRelease_) {
        typedRelease_ = false;
        return 0;
    }
    DraftAsst::SetTrail(points, count);
    EVT_SetRedrawNotice(0);
    int16_t x = 0, y = 0, button = 0, window = -1;
    uint8_t key = kKeyNone;
    do {
        if (gAppContext)
            gAppContext->queueIdle = 0;
        EVT_ReadInput(&x, &y, &key, &button, 0, &window);
        // Enter ends the collection as a double-click does.
        if (key == 13)
            EVT_RequestEnter();
    } while ((ConsumedByOthers() || window != ActiveWindow() || window == -1) && !gBreakFlag &&
             !EVT_FinishRequested() && !EVT_TypedPointPending());
    // A point typed into "Input XYZ": the next point, as a click there (not snapped).
    Pt3D typed;
    if (!gBreakFlag && !EVT_FinishRequested() && EVT_TakeTypedPoint(&typed)) {
        if (out)
            *out = typed;
        typedRelease_ = true;
        return kButtonLeft;
    }
    if (rightClickFinishes && button != 0) {
        if ((button == kButtonLeft && EVT_GetStopRepeat() != 0) || button == kButtonRight) {
            EVT_RequestEnter();
            EVT_SetRedrawNotice(1);
        }
    }
    if (EVT_RedrawNoted() && feedback && userData && count > 0) {
        Pt3D last = points[count - 1];
        feedback(this, &last, 20);
    }
    Pt3D cursor;
    DraftAsst::GetCursorPoint(&cursor);
    if (planeState == -1 && button != 0) {
        Pt3D faceFrame[3];
        if (DraftAsst::GetFaceFrame(faceFrame))
            planeNormal = faceFrame[2];
        else if (gWorkPlane)
            gWorkPlane->GetNormal(&planeNormal);
        planeState = 1;
    } else if (planeState != 0 && points) {
        if (gWorkPlane)
            gWorkPlane->GetNormal(&planeNormal);
        if (out)
            *out = cursor;
        const Pt3D direction = gCurrentView ? gCurrentView->viewNorm : Pt3D(0, 0, 1);
        Pt3D held;
        if (LinePlaneIntersection(&held, &cursor, &direction, &planeNormal, &points[0]))
            cursor = held;
    }
    if (!gBreakFlag && !EVT_FinishRequested()) {
        if (out)
            *out = cursor;
        HighlightFace();
    }
    if (gBreakFlag && gAppContext && gAppContext->inputCells[kCellFinishOnBreak] &&
        count > minimum) {
        EVT_RequestEnter();
        gBreakFlag = 0;
    }
    return button;
}

void InputEvent::HighlightFace() {
    // Faces are reported by the assistant's entity snapping; while it reports none, a face
    // highlighted earlier is let go.
    if (DraftAsst::GetState() != 5 && highlightedFaceId != -1) {
        highlightedFaceId = -1;
        highlightedEntity = nullptr;
    }
}

void InputEvent::WaitForPress() {
    int16_t lastX = -1, lastY = -1;
    int16_t button = 0;
    while (button == 0 && !gBreakFlag && !EVT_FinishRequested()) {
        Pt3D* target = AccessPts(count);
        if (!target)
            target = points;
        button = ReadStep(target);
        if (feedback && target) {
            int16_t px = 0, py = 0;
            ToScreen(*target, &px, &py);
            if (px != lastX || py != lastY) {
                Pt3D copy = *target;
                feedback(this, &copy, button != 0 ? 1 : 0);
                lastX = px;
                lastY = py;
            }
        }
    }
    if (!gBreakFlag && !EVT_FinishRequested()) {
        GetPts(&pressPoint, count);
        ToScreen(pressPoint, &pressPixelX, &pressPixelY);
        pressSnapKind = DraftAsst::GetState();
        pressTarget = DraftAsst::GetHitTarget();
    }
}

bool InputEvent::TrackDrag() {
    if (count < 1)
        return false;
    const Pt3D last = points[count - 1];
    int16_t startX = 0, startY = 0;
    ToScreen(last, &startX, &startY);
    const uint32_t startTime = plat::Ticks();
    Pt3D current = last;
    bool drag = false;
    int16_t lastX = startX, lastY = startY;
    Pt3D step;
    while (ReadStep(&step) != 0 && !gBreakFlag) {
        if (!EVT_FinishRequested())
            current = step;
        int16_t px = 0, py = 0;
        ToScreen(current, &px, &py);
        if (!drag) {
            if (plat::Ticks() - startTime > kDragTicks &&
                (std::abs(px - startX) > kDragPixels || std::abs(py - startY) > kDragPixels)) {
                drag = true;
                DraftAsst::SetTrail(points, count == 1 ? 1 : count - 1);
            }
        }
        if (drag && feedback && (px != lastX || py != lastY)) {
            Pt3D copy = current;
            feedback(this, &copy, 2);
        }
        lastX = px;
        lastY = py;
    }
    if (drag) {
        if (continuation && count > 0) {
            points[count - 1] = current;
        } else if (!EVT_FinishRequested()) {
            Pt3D* slot = AccessPts(count);
            if (slot) {
                *slot = current;
                AddPoint();
            }
        }
    }
    return drag;
}

int16_t InputEvent::Step(int16_t* dragged) {
    if (dragged)
        *dragged = 0;
    WaitForPress();
    if (gBreakFlag || EVT_FinishRequested())
        return 0;
    Pt3D placed;
    GetPts(&placed, count);
    if (showMarks)
        Input_Display().MarkPoint(&placed, 2);
    DraftAsst::SetPreviousPoint(placed, 1);
    AddPoint();
    if (feedback && count > 0) {
        Pt3D copy = points[count - 1];
        feedback(this, &copy, 1);
    }
    const bool drag = TrackDrag();
    if (dragged)
        *dragged = drag ? 1 : 0;
    if (gBreakFlag || EVT_FinishRequested())
        return 1;
    if (count > 0 && feedback) {
        Pt3D copy = points[count - 1];
        feedback(this, &copy, drag ? 3 : 4);
    }
    if (!drag)
        DraftAsst::SetAlignLineFromHit();
    return 1;
}

int16_t InputEvent::Collect(int16_t mode) {
    const PointCollectHold collecting;
    const TypedPointTaker typing;
    if (mode == 2)
        while (Win_PeekAndDispatch() != 0) {
        }
    const int16_t savedTracking = DraftAsst::GetFlag(0);
    const int16_t savedCursor = gAppContext ? gAppContext->cursorId : 0;
    const int16_t savedFilter = DraftAsst::GetEntityFilter();
    const int16_t savedMark = DraftAsst::GetMarkBeforeLabel();
    DraftAsst::SetMarkBeforeLabel(1);
    if (snapToAllEntities)
        DraftAsst::SetEntityFilter(0);
    DraftAsst::ClearHits();

    SelectDrawWindow(ActiveWindow(), 0);
    EVT_Cursor(2, 0, ActiveWindow());
    AppHook16 savedHook5 = gAppContext ? gAppContext->GetCallback5() : nullptr;
    AppDocumentHook savedHook6 = gAppContext ? gAppContext->GetCallback6() : nullptr;
    if (gAppContext) {
        gAppContext->SetCallback5(EVT_NoteRedraw);
        gAppContext->SetCallback6(mode == 2 ? EVT_RequestEnter : nullptr);
    }
    DraftAsst::SetFlag(0, 1);
    DraftAsst::SetPreviousPoint(Pt3D(), 0);

    EVT_ClearFinishRequest();
    continuation = count != 0 ? 1 : 0;
    int16_t dragged = 0;
    while (!gBreakFlag) {
        Step(&dragged);
        DraftAsst::SetTrail(points, count);
        if (count >= maximum)
            break;
        if (EVT_FinishRequested() && mode == 2)
            break;
        if (mode == 1 && count >= minimum)
            break;
        if (mode == 3)
            break;
        // A finish request ends no step of the other modes; it ends the collection rather
        // than let the loop spin on it.
        if (EVT_FinishRequested())
            break;
    }

    DraftAsst::Reset(1);
    if (showMarks && points) {
        const int32_t marked = dragged ? count - 1 : count;
        for (int32_t i = 0; i < marked; ++i)
            Input_Display().MarkPoint(&points[i], 2);
    }
    while (!gBreakFlag && Win_PeekAndDispatch() != 0) {
    }
    if (gAppContext) {
        gAppContext->SetCallback5(savedHook5);
        gAppContext->SetCallback6(savedHook6);
    }
    DraftAsst::SetFlag(0, savedTracking);
    EVT_Cursor(1, savedCursor, ActiveWindow());
    DraftAsst::SetEntityFilter(savedFilter);
    DraftAsst::SetMarkBeforeLabel(savedMark);
    return EVT_FinishRequested();
}

int16_t InputEvent::CollectPlanePoints(int16_t mode) {
    if (maximum < 3)
        planeState = -1;
    const int16_t result = Collect(mode);
    FlattenOntoFirstPlane();
    return result;
}
