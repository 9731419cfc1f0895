// The application window table: the native windows of the program addressed by index, 0..99
// the windows of the window records, 100 the main frame and 101 its MDI client.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

constexpr int16_t kAppWindowRecords = 100;
constexpr int16_t kAppWindowFrame = 100;
constexpr int16_t kAppWindowMdiClient = 101;
constexpr int16_t kAppWindowSlots = 102;

// The native window of an index, or null (a bad index, an empty slot or a window that is gone).
w32::HWND Win_GetAppWindow(int16_t index);
// 1 and the handle into *out when the index is valid and its slot used; else 0.
int16_t Win_GetAppWindowHandle(int16_t index, w32::HWND* out);
// Puts a native window into a slot (null empties it).
void Win_SetAppWindow(int16_t index, w32::HWND hwnd);
// The index of a native window, -1 when it has none.
int16_t Win_FindAppWindowIndex(w32::HWND hwnd);
// Empties every slot.
void Win_ClearWindowTable();
// Shows (modes 2, 3 and 5), hides (4) or only selects (0) the window of an index; 1 when it
// exists.
int16_t Win_SelectAppWindow(int16_t index, int16_t mode);
