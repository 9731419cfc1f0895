// The message line: the prompt strip in which tools show their prompts and messages, and the
// cursor coordinates.
#pragma once

#include <cstdint>

class ProgressSink;

// Shows a prompt (kind 1, remembered) or a message (kinds 2 and 4); kind 5 shows the remembered
// prompt again. The second argument is not read.
void MsgLine_Show(int16_t kind, int32_t unused, const char* text);
// The remembered prompt (empty at start).
const char* MsgLine_GetPrompt();
// The text shown last (prompt or message).
const char* MsgLine_GetShown();
// Empties both (start of a run, tests).
void MsgLine_Reset();

// Shows the cursor position in the current units (mode 2 redraws even when it did not change;
// x and y both 0 clear the fields). The message line does not exist yet, so nothing is drawn.
void MsgLine_ShowCoordinates(int16_t mode, int32_t x, int32_t y);

// Advances the message line's progress display. Kind 3 is the busy spinner: it moves to its
// next frame (15, 16, 17, 18, then 15 again) when more than 2 ticks passed since it last moved;
// the other arguments are not read. Nothing while progress is not allowed (the run state).
// Other kinds show nothing yet.
void MsgLine_Progress(int16_t kind, const char* text, int32_t total, int32_t step,
                      int32_t current);
// The spinner's current frame.
int16_t MsgLine_SpinnerFrame();
// The progress sink of the lower layers, advancing the message line; installed at start-up.
ProgressSink& MsgLine_ProgressSink();
// The message line's window across the top of the frame, and its object. The window comes
// with the message line's drawing; until then both only mark the line as made.
void MessageLine_CreateWindow();
void MessageLine_Create();
void MessageLine_Delete();
bool MessageLine_Exists();
