// The hidden interface and keeping the frame on a monitor.
#pragma once

#include <cstdint>

// Moves the frame back onto the work area of a monitor when it lies outside every one.
void EnsureFrameOnMonitor();
// Hides (1) or shows (0) the interface: the frame and the palettes.
void App_SetUiHidden(int16_t hidden);
bool App_IsUiHidden();
