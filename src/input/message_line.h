// The message line: the prompt strip in which tools show their prompts and messages.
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
