// The document windows' window procedure: keys, buttons, cursor and close requests of the
// drawing windows, kept in the shared input state for the tools.
#pragma once

#include <cstdint>
#include <vector>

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

// The value a scroll code passes to the view's zoom step; false for SB_ENDSCROLL and unknown
// codes. The position is the unsigned high word of the message's wParam.
bool Win_ScrollStepValue(int code, unsigned position, double* value);
// The scroll steps run so far: direction (0 horizontal, 1 vertical) and value, and the double
// clicks reported (client points); with their reset (tests).
struct ViewScrollStep {
    int16_t direction = 0;
    double value = 0;
};
const std::vector<ViewScrollStep>& Win_ScrollStepsRun();
struct ViewDoubleClick {
    int16_t windowId = 0;
    int16_t x = 0, y = 0;
};
const std::vector<ViewDoubleClick>& Win_DoubleClicksReported();
void ViewWindow_Reset();
// The window whose next paint is swallowed (the drawing layer drew it itself).
void Win_SwallowNextPaint(w32::HWND hwnd);
