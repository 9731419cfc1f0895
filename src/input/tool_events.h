// Small services of the tool loops: the idle loop that waits for a command and the tool
// cursor requests.
#pragma once

#include <cstdint>

// The prompt of the idle loop.
constexpr uint32_t kPromptIdle = 1583;

// Shows prompt 1583 and handles input until a command raises the break flag; answers the
// break flag.
int16_t EVT_IdleUntilCommand();
// Handles input until a command raises the break flag, leaving the message line as it is;
// answers the break flag.
int16_t EVT_WaitForCommand();
// Cursor requests: 1 sets the cursor number (remembered unless the window is -1), 2 applies
// the tool cursor, others restore the remembered cursor over the active drawing window and the
// arrow elsewhere.
void EVT_Cursor(int16_t request, int16_t number, int16_t window);
// The tool cursor (default 38).
int16_t EVT_ToolCursor();
// Sets the tool cursor: 20 and 22-129 are tool cursors (answer 1); any other number makes it
// 38 (answer 0). The cursor is applied either way.
int16_t EVT_SetToolCursor(int16_t number);
// Shows the tool cursor (cursor 1 while the ToolCursors preference is off) and remembers it.
void EVT_ApplyCurrentCursor();
// Pending-input flag i: 1 when set; flags other than the key states 2, 3 and 4 are cleared by
// the test. -1 clears every flag but the key states and answers 0.
int16_t EVT_TestInputFlag(int16_t i);
// A finish is pending: flag 7 set, or flag 6 holding 13.
bool EVT_FinishPending();
// Dispatches one pending message; answers whether there was one.
int16_t EVT_PumpMessage();
// Cancel poll of long operations: mode 10 takes the next key press and answers whether it
// was Escape; other modes dispatch one message first (modes 1 and 3 then empty the queue and
// answer 1), and modes 2 and 3 then take a key press as mode 10 does.
int16_t EVT_CheckCancel(int16_t mode);
// Drags a rubber-band rectangle in the active drawing window (mode 1: the queue is emptied
// first; mode 2: any event in the window starts it). A click becomes a pick-box square around
// it and sets clicked. Answers whether a rectangle was taken.
int16_t EVT_DragRectangle(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2, int16_t mode,
                          int16_t* clicked);
