// The point-input loop of interactive tools: the next event of a tool's loop, snapped model
// points one at a time or up to a count, and the module state the loops share (finish request,
// redraw notice, last point, pending pick).
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class InputEvent;
using InputFeedback = void (*)(InputEvent* event, Pt3D* point, int16_t phase);

// Pending-input cells of the application context used here.
constexpr int kCellFinishOnBreak = 5;  // a break past the minimum count finishes instead
constexpr int kCellPendingKey = 6;     // the pending key code (13 after a finished point run)
constexpr int kCellFinish = 7;         // a finish request (Enter in a document window)

// Reads the next event of a tool's loop: the pixel, key (126 none), button (0 none, 1 left,
// 2 middle, 3 right) and window id (-1 none). Mode 1 waits until something usable arrives;
// other modes return after one event (mode 2 without waiting). Keys act as tool keys (Escape
// raises the break flag); presses outside the drawing window go to the message line, the
// status area or the palette that owns the window; moves in the drawing window are tracked and
// their coordinates shown. Any out pointer may be null.
void EVT_ReadInput(int16_t* x, int16_t* y, uint8_t* key, int16_t* button, int16_t mode,
                   int16_t* window);
// One event turned into a model point (left as it was when the event gives none).
void EVT_ReadSnappedPoint(int16_t mode, int16_t* button, uint8_t* key, Pt3D* point);
// Reads points into points[start ...]: in mode 1 until `count` clicks (0 or less: until Enter,
// a finish request or the break flag), each click marked by a cross that is removed at the end;
// other modes read one event and put the cursor point at points[start] without advancing.
// Count receives the index reached; onPoint (optional) hears each new count.
void EVT_GetPoints(int32_t* count, Pt3D* points, int16_t mode, int16_t* button, int32_t start,
                   void (*onPoint)(int32_t));
// EVT_GetPoints, then the points from index 1 on are moved onto the plane through the first
// point.
void EVT_GetPointsOnPlane(int32_t* count, Pt3D* points, int16_t mode, int16_t* button,
                          int32_t start, void (*onPoint)(int32_t));

// Typed points: while a tool takes points (InputEvent::Collect, EVT_GetPoints) and neither the
// value-entry bar nor the message line takes a number key ('+', '-', '.' or a digit), the key
// opens "Input XYZ" on the cursor's point (in the document's unit, the key begun in the X
// field); after OK the typed point is the tool's next point, as a click there (not snapped).
class TypedPointTaker {
public:
    TypedPointTaker();
    ~TypedPointTaker();
    TypedPointTaker(const TypedPointTaker&) = delete;
    TypedPointTaker& operator=(const TypedPointTaker&) = delete;
};
// The key handling's part: answers whether the key was taken (the prompt was shown).
bool EVT_TypePoint(uint8_t key);
// Whether a typed point waits to be taken; the reader takes it (in inches) once.
bool EVT_TypedPointPending();
bool EVT_TakeTypedPoint(Pt3D* point);

// The finish request (a tool's Enter, a finishing click, a double click in mode 2).
int16_t EVT_RequestEnter(intptr_t unused = 0);
int16_t EVT_FinishRequested();
void EVT_ClearFinishRequest();
// The redraw hook a collection installs: notes that the view was drawn again; answers 1.
int16_t EVT_NoteRedraw(int16_t unused);
int16_t EVT_RedrawNoted();
// While non-zero, a left click also finishes a point set whose right click finishes.
void EVT_SetStopRepeat(int32_t value);
int32_t EVT_GetStopRepeat();
// The pixel of the last left press in the active drawing window.
void EVT_GetLastClick(int16_t* x, int16_t* y);
// The point the next EVT_GetPoints read starts from.
const Pt3D& EVT_LastPoint();

// A deferred pick that a dialog arms and the next EVT_ReadInput runs (a drag out of a palette
// onto the model, the left button held). Type 1 drops onto an object: while the button is held
// the solid, surface, mesh, plane or group under the cursor in the active drawing window is
// highlighted (cursor 114); at the release that entity is selected and the callback hears code
// 3 with it as the event's highlighted entity (none over empty space), or code 4 when the
// release was outside the drawing window or Escape (the break flag) ended the drag. Type 2
// follows the cursor: code 1 for every move in the drawing window (the entity and face under
// the cursor in the event's highlighted fields, the point hit on it as the point), then 3 for a release there, or 4 for any
// other end. The value goes to the event's userValue, the data to its userData. Answers
// non-zero only for type 1 or 2 with a callback.
int16_t EVT_SetPendingPick(int32_t type, InputFeedback callback, int32_t value, void* data = nullptr);
void EVT_ClearPendingPick();
// What a drag asks for the entity under a pixel of the active drawing window (and the face hit
// there, -1 none, with the model point hit); the selection installs it at start-up. Without one
// a drag finds nothing.
class EntData;
using EVT_DropTargetFinder = EntData* (*)(int16_t x, int16_t y, int32_t* faceId, Pt3D* at);
void EVT_SetDropTargetFinder(EVT_DropTargetFinder finder);
int32_t EVT_GetPendingPick();

// Back to the start state (tests, start of a run).
void EVT_ResetPointInput();
