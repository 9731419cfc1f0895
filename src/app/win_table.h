// The application window table: the native windows of the program addressed by index, 0..99
// the windows of the window records, 100 the main frame and 101 its MDI client.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

constexpr int16_t APP_WINDOW_SLOTS = 100;  // slots of window records
constexpr int16_t APP_FRAME_SLOT = 100;
constexpr int16_t APP_MDI_CLIENT_SLOT = 101;
constexpr int16_t APP_TABLE_SLOTS = 102;

// Empties every slot; the windows are not destroyed.
void Win_ClearWindowTable();
// True for 0..101 with a live window in the slot.
bool Win_IsValidWindowIndex(int16_t index);
// The native window of an index, or null (a bad index, an empty slot or a window that is gone).
w32::HWND Win_GetAppWindow(int16_t index);
// 1 and the handle into *out when the index is valid and its slot used; else 0.
int16_t Win_GetAppWindowHandle(int16_t index, w32::HWND* out);
// Enters the main frame and its MDI client (slots 100 and 101; null empties them).
void Win_SetFrameWindows(w32::HWND frame, w32::HWND mdiClient);
// Puts a native window into a slot (null empties it).
void Win_SetAppWindow(int16_t index, w32::HWND hwnd);
// The index of a native window, -1 when it has none.
int16_t Win_GetWindowIndex(w32::HWND hwnd);
// Shows (modes 2, 3 and 5), hides (4) or only selects (0) the window of an index; 0 when it
// does not exist.
int16_t Win_SelectAppWindow(int16_t index, int16_t mode);
