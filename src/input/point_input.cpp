// The point-input loop: the next event of a tool's loop and snapped model points.
#include "input/point_input.h"

#include "constraints/sketch_mode.h"

#include <cstdlib>

#include "base/document_units.h"
#include "curves/point_class.h"
#include "document/ent_data.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/input_display.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "input/tool_keys.h"
#include "input/work_plane_key.h"
#include "math/point_geometry.h"
#include "menus/popup_click.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "toolkit/input_str_dlg.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {
// Set by EVT_RequestEnter, this ends the wait in EVT_ReadInput even without a press. EVT_GetPoints
// turns it into a pending key 13 and clears it.
int16_t gFinishRequest = 0;
// The typed points: how many point readers take them, and the one typed and not yet taken.
int16_t gTypedTakers = 0;
bool gTypedPending = false;
Pt3D gTypedPoint;
int16_t gRedrawNotice = 0;
int32_t gStopRepeat = 0;
int16_t gLastClickX = -1, gLastClickY = -1;
Pt3D gLastPoint;

// A positive type is armed, a negative one is running and 0 is idle, so code that looks for an
// armed pick has to test for type > 0.
struct PendingPick {
    int32_t type = 0;
    InputFeedback callback = nullptr;
    int32_t value = 0;
    void* data = nullptr;
} gPick;

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

// Without an application context the caller gets a scratch cell that is set back to 0 on every
// call, so reads give 0 and writes are lost. The index is not checked.
int32_t& Cell(int index) {
    static int32_t none = 0;
    if (!gAppContext) {
        none = 0;
        return none;
    }
    return gAppContext->inputCells[index];
}

// Tests and clears a pending-input cell.
bool TakeCell(int index) {
    int32_t& cell = Cell(index);
    const bool set = cell != 0;
    cell = 0;
    return set;
}

// Handles messages already queued, so that an Escape waiting behind a click can raise the break
// flag before the click is turned into a point.
void PumpWhileNoBreak() {
    while (!gBreakFlag && Win_PeekAndDispatch() != 0) {
    }
}

EVT_DropTargetFinder gDropTargetFinder = nullptr;

EntData* DropTargetAt(int16_t x, int16_t y, int32_t* faceId, Pt3D* at) {
    if (faceId)
        *faceId = -1;
    return gDropTargetFinder ? gDropTargetFinder(x, y, faceId, at) : nullptr;
}

// One event of a drag: its pixel and window, and whether the left button is still held (read
// from the mouse message itself; other messages leave it as it was).
bool DragStep(int16_t* x, int16_t* y, int16_t* window, bool* held) {
    uint8_t key = kKeyNone;
    int16_t buttons = 0;
    if (Win_GetNextEvent(x, y, &key, &buttons, window, 0) < 0) {
        gBreakFlag = 1;
        return false;
    }
    const w32::MSG& m = gWinInput.lastMessage;
    if (m.message >= w32::WM_MOUSEFIRST && m.message <= w32::WM_MOUSELAST)
        *held = (m.wParam & w32::MK_LBUTTON) != 0;
    // Escape ends the drag, also when a dialog (the palette) took the key.
    if (key == 27 || Win_IsKeyDown(w32::VK_ESCAPE))
        gBreakFlag = 1;
    return !gBreakFlag;
}

void Highlight(EntData* e, uint8_t on) {
    if (!e)
        return;
    SelectDrawWindow(ActiveWindow(), 0);
    e->SetHighlighted(on);
    e->Draw(5);
}

// Follows the cursor with a highlight and calls back once, at the end, unlike RunPointDrag, which
// also reports during the drag. The entity's own highlight value is read into `before` ahead of
// the change and put back when the cursor leaves it or the drag ends, so an entity that was
// already highlighted stays so.
void RunObjectDrop(const PendingPick& pick) {
    InputEvent event;
    event.feedback = pick.callback;
    event.userValue = pick.value;
    event.userData = pick.data;
    EntData* under = nullptr;
    uint8_t before = 0;
    bool held = true, inView = false;
    int16_t x = 0, y = 0, window = -1;
    EVT_Cursor(1, 114, ActiveWindow());
    while (held && DragStep(&x, &y, &window, &held)) {
        inView = window != -1 && window == ActiveWindow();
        EntData* now = nullptr;
        if (inView) {
            SelectDrawWindow(window, 0);
            now = DropTargetAt(x, y, nullptr, nullptr);
        }
        if (now != under) {
            if (under)
                Highlight(under, before);
            under = now;
            if (under) {
                before = under->Header.highlight;
                Highlight(under, 1);
            }
        }
    }
    if (under)
        Highlight(under, before);
    const bool dropped = inView && !gBreakFlag;
    if (!dropped)
        under = nullptr;
    else if (under && gSelect)
        gSelect->SelectEntity(under, 1, 1, 1);
    event.highlightedEntity = under;
    Pt3D point;
    if (dropped)
        DraftAsst::PixelPoint(x, y, &point);
    EVT_Cursor(2, 0, ActiveWindow());
    pick.callback(&event, &point, dropped ? 3 : 4);
}

void RunPointDrag(const PendingPick& pick) {
    InputEvent event(1, 1);
    event.showMarks = 0;
    event.feedback = pick.callback;
    event.userValue = pick.value;
    event.userData = pick.data;
    bool held = true, inView = false;
    int16_t x = 0, y = 0, window = -1;
    EVT_Cursor(1, 114, ActiveWindow());
    Pt3D point;
    while (held && DragStep(&x, &y, &window, &held)) {
        inView = window != -1 && window == ActiveWindow();
        // Outside the drawing window the point and the highlighted fields keep their last values,
        // so the closing call may carry the last position seen inside.
        if (!inView)
            continue;
        SelectDrawWindow(window, 0);
        int32_t face = -1;
        Pt3D hit;
        DraftAsst::PixelPoint(x, y, &point);
        event.highlightedEntity = DropTargetAt(x, y, &face, &hit);
        event.highlightedFaceId = event.highlightedEntity ? face : -1;
        if (event.highlightedEntity)
            point = hit;
        Pt3D copy = point;
        // The release event also passes here: a release inside the window gives code 1 and then
        // code 3 with the same point.
        pick.callback(&event, &copy, 1);
    }
    const bool dropped = inView && !gBreakFlag;
    EVT_Cursor(2, 0, ActiveWindow());
    Pt3D copy = point;
    pick.callback(&event, &copy, dropped ? 3 : 4);
}

// Runs an armed pick (its type is stored negated meanwhile, so a nested read does not start
// it again); answers whether one ran.
bool RunPendingPick() {
    if (gPick.type <= 0 || !gPick.callback)
        return false;
    const PendingPick pick = gPick;
    gPick.type = -pick.type;
    if (pick.type == 2)
        RunPointDrag(pick);
    else
        RunObjectDrop(pick);
    // The whole record is emptied, so a pick armed by the callback during the run is dropped as
    // well.
    gPick = PendingPick{};
    return true;
}
}  // namespace

void EVT_ReadInput(int16_t* x, int16_t* y, uint8_t* key, int16_t* button, int16_t mode,
                   int16_t* window) {
    int16_t lx = 0, ly = 0, lb = 0, lw = -1;
    uint8_t lk = kKeyNone;
    bool done = mode != 1;
    do {
        lk = kKeyNone;
        lb = 0;
        if (Win_GetNextEvent(&lx, &ly, &lk, &lb, &lw, mode == 2 ? kEventPeek : 0) < 0)
            gBreakFlag = 1;  // the queue cannot be read: nothing more will come
        // The event just read only starts the drag. The break flag is raised afterwards so that
        // the tool whose loop made this read ends, and the out pointers receive the values of that
        // first event.
        if (gPick.type > 0 && gPick.callback) {
            RunPendingPick();
            gBreakFlag = 1;
            break;
        }
        if (lw != -1)
            EVT_Cursor(0, 0, lw);
        if (lb != 0 && lw != -1)
            EntryBar_CommitIfTyped();
        // A left press that belongs to no window is dropped. In mode 1 the wait goes on; in other
        // modes the test at the end of the loop sets done again and the call returns without a
        // button.
        if (lb == kButtonLeft && lw == -1) {
            lb = 0;
            done = false;
        }
        if (!gBreakFlag)
            EVT_HandleKey(&lk, lb);
        if (lw != -1 && !gBreakFlag) {
            SelectDrawWindow(lw, 0);
            EVT_ViewKeys(&lk, &lb);
            const bool active = lw == ActiveWindow();
            if (lb == kButtonLeft && !active) {
                // A press in another program window goes to the message line, then to the
                // status area (which hands the value-entry bar what it does not take), then to
                // the palette that owns the window. The press is read through while the button
                // stays down.
                if (!(gMsgLine && gMsgLine->HandleClick(lw, lx, ly)) &&
                    !Input_Display().StatusAreaClick(lw, lx, ly) &&
                    !Input_Display().PanelClick(lw, lx, ly))
                    PopUp_HandleWindowClick(lw, lx, ly);
                done = true;
                // A separate variable, so that lb still reports the left button together with the
                // other window's id; EVT_ReadSnappedPoint uses that id to drop the press. Reading
                // stops when the button is up, at a break or once an event comes from the drawing
                // window.
                int16_t held = lb;
                while (held == kButtonLeft && !gBreakFlag) {
                    int16_t wx = 0, wy = 0, ww = -1;
                    if (Win_GetNextEvent(&wx, &wy, nullptr, &held, &ww, kEventPeek) < 0)
                        break;
                    if (ww == ActiveWindow())
                        break;
                }
            } else if (lb == kButtonLeft) {
                gLastClickX = lx;
                gLastClickY = ly;
                // The finish-editing corner of symbol editing takes its own clicks.
                if (Win_LastMessageWasButtonDown() && Sketch_BadgeClickTest(lx, ly)) {
                    lb = 0;
                    done = true;
                } else if (Win_LastMessageWasButtonDown() && active && ClickLayerButton(lx, ly)) {
                    // A layer or hot button took the press: the tool sees no button and
                    // returns to the main loop.
                    lb = 0;
                    done = true;
                    gBreakFlag = 1;
                }
            }
            if (active) {
                // The last mouse position in the drawing window is where a later Paste goes.
                const w32::UINT message = gWinInput.lastMessage.message;
                if (gAppContext && message >= w32::WM_MOUSEFIRST && message <= w32::WM_MOUSELAST) {
                    gAppContext->pasteX = lx;
                    gAppContext->pasteY = ly;
                }
                // Tracking comes before the coordinates are shown, as mode 10 shows the drafting
                // assistant's point, and it still gets a key that EVT_WorkPlaneKey may then
                // consume.
                DraftAsst::Track(lx, ly, lb, lk);
                if (EVT_WorkPlaneKey(lk))
                    lk = kKeyNone;
                MsgLine_ShowCoordinates(DraftAsst::GetFlag(0) ? 10 : 1, lx, ly);
                // A right press opens the context menu of what lies under the cursor.
                if (lb == kButtonRight && Win_LastMessageWasButtonDown() &&
                    EVT_RightClickMenu(lx, ly)) {
                    lb = 0;
                    done = true;
                }
            }
            // In mode 1 a press ends the wait but an ordinary key does not: unless it is 13 or its
            // handling raises one of the flags tested below, it is forgotten at the next turn.
            if (lb != 0)
                done = true;
        }
        if (mode != 1)
            done = true;
        if (gBreakFlag)
            EntryBar_SetEntity(nullptr);
        // A finish request (a hook that ends the reading, as a Control release does) ends
        // the wait for a press too, so that no later click is taken to end it.
    } while (!done && !gBreakFlag && lk != 13 && !gFinishRequest && !gTypedPending);
    if (x)
        *x = lx;
    if (y)
        *y = ly;
    if (key)
        *key = lk;
    if (button)
        *button = lb;
    if (window)
        *window = lw;
}

void EVT_ReadSnappedPoint(int16_t mode, int16_t* button, uint8_t* key, Pt3D* point) {
    int16_t x = 0, y = 0, b = 0, window = -1;
    uint8_t k = kKeyNone;
    EVT_ReadInput(&x, &y, &k, &b, mode, &window);
    if (key)
        *key = k;
    // A point typed into "Input XYZ" is the next point, as a click there.
    Pt3D typed;
    // The break flag is tested first, so a cancelled read leaves the typed point pending. The key
    // is reported as none because the dialog has already used it.
    if (!gBreakFlag && EVT_TakeTypedPoint(&typed)) {
        if (point)
            *point = typed;
        if (key)
            *key = kKeyNone;
        if (button)
            *button = kButtonLeft;
        return;
    }
    // Both tests are needed: without an application context ActiveWindow() is -1 too, and an event
    // without a window must not match it.
    if (window != ActiveWindow() || window == -1) {
        b = 0;
    } else if (!gBreakFlag && k != 13) {
        // Pixels at or below the view's minimum count as outside: with sMinX 40, x = 40 loses its
        // button and gives no point, while x = 41 passes.
        if (gCurrentView && (x <= gCurrentView->sMinX || y <= gCurrentView->sMinY)) {
            b = 0;
        } else {
            if (mode == 1 && b == kButtonLeft)
                PumpWhileNoBreak();
            if (!gBreakFlag && point) {
                if (DraftAsst::GetFlag(0))
                    DraftAsst::GetCursorPoint(point);
                else
                    DraftAsst::PixelPoint(x, y, point);
            }
        }
    }
    if (button)
        *button = b;
}

TypedPointTaker::TypedPointTaker() { ++gTypedTakers; }
TypedPointTaker::~TypedPointTaker() {
    if (--gTypedTakers == 0)
        gTypedPending = false;  // a point typed for a tool that ended goes with it
}

bool EVT_TypePoint(uint8_t key) {
    // The range from '+' (43) to '9' (57) also spans ',' (44) and '/' (47), which are taken out;
    // '+', '-', '.' and the digits remain, so '5' (53) passes and ',' does not.
    const bool numberKey = key >= '+' && key <= '9' && key != ',' && key != '/';
    if (gTypedTakers <= 0 || !numberKey || gTypedPending)
        return false;
    Pt3D start;
    DraftAsst::GetCursorPoint(&start);
    const int16_t unit = GetCurrentUnit();
    double x = InchesToUnits(start.x, unit), y = InchesToUnits(start.y, unit),
           z = InchesToUnits(start.z, unit);
    const char* prompt = MsgLine_GetPrompt();
    if (InputXYZDlg_Run(prompt ? prompt : "", &x, &y, &z, static_cast<char>(key)) == 1) {
        gTypedPoint = Pt3D(UnitsToInches(x, unit), UnitsToInches(y, unit), UnitsToInches(z, unit));
        gTypedPending = true;
    }
    return true;
}

bool EVT_TypedPointPending() { return gTypedPending; }

bool EVT_TakeTypedPoint(Pt3D* point) {
    if (!gTypedPending)
        return false;
    gTypedPending = false;
    if (point)
        *point = gTypedPoint;
    return true;
}

void EVT_GetPoints(int32_t* count, Pt3D* points, int16_t mode, int16_t* button, int32_t start,
                   void (*onPoint)(int32_t)) {
    // Lives for the whole call, so number keys can open the dialog during the reads below; if it
    // is the last taker, its end discards a typed point that was not taken.
    const TypedPointTaker typing;
    // Used as the index to reach, not as the number of clicks: with start 1 and a count of 3, two
    // clicks move the index to 3 and end the loop. A zero or negative count sets no end here.
    const int32_t wanted = count ? *count : 0;
    bool done = true;
    if (mode == 1) {
        done = false;
        // A finish left over from before must not end the new run at its first event.
        TakeCell(kCellFinish);
    }
    DraftAsst::SetTrail(points, start);
    int32_t index = start;
    int16_t b = 0;
    do {
        Pt3D local = gLastPoint;
        uint8_t key = kKeyNone;
        EVT_ReadSnappedPoint(mode, &b, &key, &local);
        bool stored = false;
        if (!gBreakFlag) {
            if (gFinishRequest) {
                while (Win_PeekAndDispatch() != 0) {
                }
                Cell(kCellPendingKey) = 13;
                done = true;
                gFinishRequest = 0;
            } else if (key == 13 || TakeCell(kCellFinish)) {
                Cell(kCellPendingKey) = 13;
                done = true;
            } else {
                // Written for an event that is neither a finish nor a break, even without a click,
                // so the array needs room at the current index before a click makes that point
                // count.
                points[index] = local;
                gLastPoint = local;
                stored = true;
            }
        }
        if (!gBreakFlag && !done && b != 0 && stored) {
            int16_t px = 0, py = 0;
            if (gCurrentView)
                gCurrentView->WorldToScreen(local.x, local.y, local.z, &px, &py);
            // The cross goes to the stored point's own pixel, which can differ from the clicked
            // one after snapping; inverting it there a second time at the end removes it.
            W2D_InvertCross(px, py);
            ++index;
            if (onPoint)
                onPoint(index);
            if (wanted > 0 && index >= wanted)
                done = true;
            DraftAsst::SetTrail(points, index);
        }
    } while (!done && !gBreakFlag);
    // When key 13 ended the loop the finish cell has not been read yet, so it is taken here and
    // does not end a later run.
    if (gBreakFlag || TakeCell(kCellFinish))
        DraftAsst::Reset(1);
    else if (mode == 1 && b != 0 && index >= std::abs(wanted))
        DraftAsst::Reset(1);
    if (count)
        *count = index;
    if (button)
        *button = b;
    if (mode == 1) {
        if (gBreakFlag)
            SelectDrawWindow(ActiveWindow(), 0);
        for (int32_t i = start; i < index; ++i) {
            int16_t px = 0, py = 0;
            if (gCurrentView)
                gCurrentView->WorldToScreen(points[i].x, points[i].y, points[i].z, &px, &py);
            W2D_InvertCross(px, py);
        }
    }
}

void EVT_GetPointsOnPlane(int32_t* count, Pt3D* points, int16_t mode, int16_t* button,
                          int32_t start, void (*onPoint)(int32_t)) {
    // Read before EVT_GetPoints, which overwrites the count with the index it reached.
    const int32_t requested = count ? *count : 0;
    EVT_GetPoints(count, points, mode, button, start, onPoint);
    if (gBreakFlag)
        return;
    Pt3D normal(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&normal);
    const Pt3D view = gCurrentView ? gCurrentView->viewNorm : Pt3D(0, 0, 1);
    // points[0] fixes the plane and is not moved: a request of 3 from start 0 handles indexes 1
    // and 2. The sign of the request is ignored.
    for (int32_t i = 1; i <= std::abs(requested) + start - 1; ++i) {
        const Pt3D p = points[i];
        // With the drafting assistant's state non-zero the point moves along the plane's normal;
        // otherwise it slides along the view direction and so keeps its place as seen in the view.
        if (DraftAsst::GetState() != 0)
            ProjectPointToPlane(&points[i], &p, &normal, &points[0]);
        else
            LinePlaneIntersection(&points[i], &p, &view, &normal, &points[0]);
    }
}

int16_t EVT_RequestEnter(intptr_t) {
    gFinishRequest = 1;
    return 1;
}
int16_t EVT_FinishRequested() { return gFinishRequest; }
void EVT_ClearFinishRequest() { gFinishRequest = 0; }
int16_t EVT_NoteRedraw(int16_t) {
    gRedrawNotice = 1;
    return 1;
}
int16_t EVT_RedrawNoted() { return gRedrawNotice; }
void EVT_SetRedrawNotice(int16_t value) { gRedrawNotice = value; }
void EVT_SetStopRepeat(int32_t value) { gStopRepeat = value; }
int32_t EVT_GetStopRepeat() { return gStopRepeat; }
void EVT_GetLastClick(int16_t* x, int16_t* y) {
    if (x)
        *x = gLastClickX;
    if (y)
        *y = gLastClickY;
}
const Pt3D& EVT_LastPoint() { return gLastPoint; }

// The data pointer is stored as it is and handed back, so what it points to has to outlive the
// drag. A new call replaces a pick that has not run yet.
int16_t EVT_SetPendingPick(int32_t type, InputFeedback callback, int32_t value, void* data) {
    gPick.type = type;
    gPick.callback = callback;
    gPick.value = value;
    gPick.data = data;
    return (type == 1 || type == 2) && callback ? 1 : 0;
}
void EVT_ClearPendingPick() { gPick.type = 0; }
void EVT_SetDropTargetFinder(EVT_DropTargetFinder finder) { gDropTargetFinder = finder; }
int32_t EVT_GetPendingPick() { return gPick.type; }

// The typed-point state and the drop-target finder are kept: the taker count follows objects that
// may still be alive, and the finder is installed at start-up.
void EVT_ResetPointInput() {
    gFinishRequest = 0;
    gRedrawNotice = 0;
    gStopRepeat = 0;
    gLastClickX = gLastClickY = -1;
    gLastPoint = Pt3D();
    gPick = PendingPick{};
}
