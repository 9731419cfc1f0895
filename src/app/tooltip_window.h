// The tooltip window of the palettes and the message line.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

// Commands of Win_ToolTipCommand.
constexpr int16_t kToolTipHide = 0;
constexpr int16_t kToolTipCreate = 2;
constexpr int16_t kToolTipDestroy = 3;

// Hides (0), creates (2) or destroys (3) the tooltip window; 1 when done.
int16_t Win_ToolTipCommand(int16_t command);
w32::LRESULT ToolTipWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam);
