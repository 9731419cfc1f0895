// The message line: the prompt strip in which tools show their prompts and messages, and the
// cursor coordinates.
#pragma once

#include <cstdint>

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

// The message line's window across the top of the frame, and its object. The window comes
// with the message line's drawing; until then both only mark the line as made.
void MessageLine_CreateWindow();
void MessageLine_Create();
void MessageLine_Delete();
bool MessageLine_Exists();
