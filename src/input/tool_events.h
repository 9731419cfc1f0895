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
