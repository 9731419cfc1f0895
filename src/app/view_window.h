// The document windows' window procedure: keys, buttons, cursor and close requests of the
// drawing windows, kept in the shared input state for the tools.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

w32::LRESULT ViewWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam);

// Turns a key press into the program key code, stored in the input state and in the
// application context's last key code; true when a code came out. Arrows and Delete count
// also when auto-repeated, F1 to F15 only on their first press.
bool Win_TranslateViewKey(int vk, w32::LPARAM keyFlags);
// The same test, leaving the stored key codes as they were (the frame forwards such keys).
bool Win_TranslateViewKeyKeepingState(int vk, w32::LPARAM keyFlags);
// Activates the drawing window of a native window when it is not the active one.
void Win_ActivateDrawWindowOf(w32::HWND hwnd);
