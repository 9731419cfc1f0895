// The program's table of 130 mouse cursors and the switch between them.
#pragma once

#include <cstdint>

constexpr int16_t kCursorCount = 130;
constexpr int16_t kCursorArrow = 0;
// Requests of Win_SetCursor other than a cursor number.
constexpr int16_t kCursorLoadTable = -1;
constexpr int16_t kCursorDestroyTable = -2;
constexpr int16_t kCursorRestore = -3;

// 0..129: shows that cursor, but only while the cursor-set flag is up (the mouse is over the
// client area of a program window) and when it differs from the one shown; the number is then
// remembered. -1 loads the table, -2 destroys the program's own cursors, -3 shows the
// remembered cursor again (the arrow before any). Answers 1 for these, 0 for other numbers.
int16_t Win_SetCursor(int16_t number);
// The flag the window procedures raise when they set the cursor for their client area.
void Win_SetCursorFlag(bool set);
bool Win_CursorFlag();
// The cursor number last remembered, -1 for none.
int16_t Win_CurrentCursor();
// The resource id (or system cursor id) behind a table entry; 0 for a bad number.
int Win_CursorResourceOf(int16_t number);
// Forgets the table, the remembered cursor and the flag (tests).
void Win_ResetCursors();
