// The tooltip window of the palettes and the message line: one line of text near the cursor.
#pragma once

#include <cstdint>
#include <string>

#include "platform/w32/types.h"

// Commands of Win_ToolTipCommand.
constexpr int16_t kToolTipHide = 0;
constexpr int16_t kToolTipShow = 1;
constexpr int16_t kToolTipCreate = 2;
constexpr int16_t kToolTipDestroy = 3;
// The longest text shown.
constexpr size_t kToolTipTextMax = 255;

// 0 hides the tooltip, 1 shows the text at (x, y) (nothing for a missing or empty text; cut to
// 255 characters), 2 creates the window, 3 destroys it; other commands do nothing and answer
// the command. 1 when done.
int16_t Win_ToolTipCommand(int16_t command, int16_t x = 0, int16_t y = 0,
                           const char* text = nullptr);
// The tooltip window and the text it shows (tests).
w32::HWND Win_ToolTipWindow();
const std::string& Win_ToolTipText();
// Places the tooltip's rectangle for the point: below and right of it, kept on the screen.
void Win_PlaceToolTip(int16_t x, int16_t y, w32::RECT* rect);
w32::LRESULT ToolTipWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam);
