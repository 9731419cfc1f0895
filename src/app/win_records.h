// The native windows of drawing-window records: creation in the first free slot of the
// application window table by the record's kind, destruction, the record bound to a native
// window, the client rectangle on the screen, the screen's resolution and the scroll bars.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

class DrawWindow;

// Creates the native window of a record in the first free slot 0..99 and binds the record to
// it; the slot becomes the record's id. 0 when no slot is free or the kind has no window.
int16_t Win_CreateAppWindow(DrawWindow* record);
// Unbinds the record and destroys the window of a slot (a document window through the MDI
// client); the slot is emptied.
void Win_DestroyAppWindow(int16_t index);
// The record bound to a native window (its magic checked), or null.
DrawWindow* Win_GetWindowRecord(w32::HWND hwnd);
// Below 100: the client rectangle placed at the screen position of the client origin; 100 and
// 101 the window rectangle. 0 for an invalid index. Each output may be null.
int16_t Win_GetWindowRect16(int16_t index, int16_t* left, int16_t* top, int16_t* right,
                            int16_t* bottom);
// Horizontal pixels per inch of the screen (the host's; 96 headless). A value above 0 given to
// Win_SetScreenDpiOverride is answered instead (tests); 0 restores the host's.
double Win_GetScreenDpi();
void Win_SetScreenDpiOverride(double dpi);
// Sets a scroll bar's position (bar 1 horizontal, 2 vertical) of a slot's window.
int16_t Win_SetScrollPosition(int16_t index, int16_t bar, int16_t position);
