// The get-next-event function on which every tool, modal loop and the main loop read their
// input, the lighter pumps (one mouse message, drain the queue, take one key press) and the
// input state that the pumps and the window procedures keep together.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

// Program key codes of document windows.
constexpr uint8_t kKeyNone = 126;  // '~': no key
constexpr uint8_t kKeyTab = 9;
constexpr uint8_t kKeyDelete = 8;
constexpr uint8_t kKeyLeft = 128;
constexpr uint8_t kKeyRight = 129;
constexpr uint8_t kKeyUp = 130;
constexpr uint8_t kKeyDown = 131;
constexpr uint8_t kKeyF1 = 240;  // F1 .. F15 are 240 .. 254

// Button states.
constexpr int16_t kButtonNone = 0;
constexpr int16_t kButtonLeft = 1;
constexpr int16_t kButtonMiddle = 2;
constexpr int16_t kButtonRight = 3;

// Modes of Win_GetNextEvent.
constexpr int16_t kEventPeek = 2;  // any other value waits

// Program messages and commands.
constexpr w32::UINT kMsgWakeUp = w32::WM_USER;         // to the frame after a modifier gesture
constexpr w32::UINT kMsgShellOpen = 11023;             // to the frame: a record of another start
constexpr w32::WPARAM kCmdEditTab = 10998;             // Tab in an edit field
constexpr w32::WPARAM kCmdEditEnter = 10999;           // Enter in an edit field
constexpr w32::WPARAM kAcceleratorNotification = 65536;

// The Win32 layer's input state (one instance, UI thread only).
struct WinInputState {
    int16_t buttonState = kButtonNone;  // 0 none, 1 left, 2 middle, 3 right
    uint32_t lastButtonTime = 0;        // message time of the last message with a button held
    w32::HWND lastButtonWindow = nullptr;  // the window of the last press
    uint8_t keyCode = kKeyNone;         // program key code of the last key message
    bool tabPressed = false;            // Tab outside an edit field during the current call
    int32_t ctrlShortcutTaken = 0;      // a Ctrl chord went to a shortcut or an accelerator
    w32::MSG lastMessage;               // the last message dispatched by Win_GetNextEvent
    bool scrollStepBusy = false;        // a document window runs one scroll step
};
extern WinInputState gWinInput;

// The button held with a mouse message, read from the mouse keys (MK_*) the message carries:
// the state that went with that message, not the one of now (a release routed already while
// the last move still waits in the queue must not end the move's drag or hold early).
int16_t Win_ButtonOfMouseKeys(w32::WPARAM keys);

// The program's accelerator table (none until the menus load one).
extern w32::HACCEL gAccelerators;

class DrawWindow;

// The open dialogs see a key message before it is dispatched. The toolkit installs its route
// when it registers the dialog classes; the default takes no key.
class DialogKeyRoute {
public:
    virtual ~DialogKeyRoute() = default;
    // True when a dialog took the key.
    virtual bool RouteKey(w32::MSG* /*msg*/) { return false; }
};
// Installs a route (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
DialogKeyRoute* EventPump_InstallDialogKeys(DialogKeyRoute* route);

// What the windows of the interface do with their input beside the tools: the pointer over a
// program window tracks that window's tips, Tab moves to the next field of the value-entry bar
// and Enter commits what was typed there, and the message line tells whether it exists (the
// document windows draw once it does). The tool input installs them at start-up; the default
// ends every hover and has neither bar nor line.
class WindowInputRoutes {
public:
    virtual ~WindowInputRoutes() = default;
    // The pointer at screen point (x, y) over the window of a record.
    virtual void TrackHover(DrawWindow* record, int32_t x, int32_t y);
    virtual bool FieldBarExists() const { return false; }
    // The next field of the value-entry bar (the previous one with Shift).
    virtual void CycleFieldFocus() {}
    // What was typed in the bar goes to the running tool.
    virtual void CommitFields() {}
    // Whether the window is one of the bar's edit fields.
    virtual bool IsFieldBarEdit(w32::HWND) const { return false; }
    virtual bool MessageLineExists() const { return false; }
    // Shows a text on the message line (the name of the palette item under the pointer) until
    // the next prompt; null shows the prompt again.
    virtual void ShowOnMessageLine(const char* /*text*/) {}
};
// The installed routes (the default while none are).
WindowInputRoutes& EventPump_WindowRoutes();
// Installs the routes (null restores the default); the caller keeps them alive while
// installed. Answers the ones installed before.
WindowInputRoutes* EventPump_InstallWindowRoutes(WindowInputRoutes* routes);

// Posts the frame a message that does nothing but end a wait for the next event, so that a
// tool loop reading its input looks at what a window's handling asked of it.
void Win_PostWakeUp();
// Reads, filters and dispatches one message (or, in peek mode, finds none) and reports the
// cursor in the message window's client coordinates, the key code, the button state and the
// program window id (-1 for none). Every out pointer may be null. A WM_QUIT that reaches it
// (the display went away, no input can come) becomes a request to close everything: the
// application context's close request 2 with the break flag raised. Answers -1 when reading
// the queue fails, else 0.
int16_t Win_GetNextEvent(int16_t* x, int16_t* y, uint8_t* key, int16_t* buttons,
                         int16_t* windowId, int16_t mode);
// The heap a large piece of work leaves free (an open, a command, the first drawing of a large
// document) goes back to the system once the program rests: when Win_GetNextEvent's waits
// find that it worked (spent time out of them) at least kHeapReturnWorkMs since the heap
// last went back, a thread timer looks every kHeapReturnRestMs for a rest of that long
// without a message other than a timer's, and then gives the allocator's free pages back.
// Answers whether it did. Nothing is given back during a drag or while messages come.
constexpr double kHeapReturnWorkMs = 250.0;
constexpr double kHeapReturnRestMs = 500.0;
bool Win_GiveBackHeapIfRested(double nowMs);
// Forgets the work and the last message and stops the timer (tests).
void Win_ResetHeapReturn();
// Dispatches at most one pending mouse message; answers the button state after it.
int16_t Win_PeekAndDispatch();
// Handles messages without waiting until the queue reports nothing.
void Win_PumpUntilIdle();
// Takes one pending key press from the queue without dispatching it; answers its virtual key
// (low byte) or 126 when none was pending.
int16_t Win_TestKeyPressed();
// Takes one pending key press; 1 (and the Escape flag set) when it was Escape.
int16_t Win_PeekEscape();
// Non-zero while the key is held.
int16_t Win_IsKeyDown(int vk);
// 1 when the last message dispatched was a left, right or middle button press.
int16_t Win_LastMessageWasButtonDown();

// The parts of one call, for the window procedures and the tests.
// The modifier-gesture tracker: keeps the Ctrl, Shift, Ctrl+Shift and Alt states of the
// application context and calls the event hooks.
void Win_TrackModifierKeys();
// Ctrl+F4, Ctrl+[ and Ctrl+] post their menu commands to the frame; 1 when one was posted.
int16_t Win_CheckCtrlShortcut(w32::MSG* msg);
// Tab and Enter in an edit field post commands 10998 and 10999 to the active drawing window;
// Tab elsewhere marks the Tab key. 1 when the message is not to be translated.
int16_t Win_FilterEditKeys(const w32::MSG* msg);

struct JournalRecord;
// A journal record as the message it replays: the window of its window id, its point (the
// screen cursor is moved there when the record carries a message). False when the record
// names a window that is not open.
bool Win_JournalToMessage(const JournalRecord& record, w32::MSG* out);
// The journal record of a message taken by the pumps (its point in client coordinates): only
// input of program windows; any other message gives an empty record.
JournalRecord Win_MessageToJournal(const w32::MSG& msg);

// Back to the state at program start (tests).
void WinInput_Reset();
