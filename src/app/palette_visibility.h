// Palette visibility: the toggle of one palette with its Window-menu mark, the switch that
// hides the whole interface, the reset of the palettes to their default places, and the
// start-up checks that keep the frame and the palettes on the monitors present.
#pragma once

#include <cstdint>
#include <string>

// Flips the visibility of window slot `slot` (1..24), its Window-menu mark and its palette.
void TogglePaletteVisibility(int16_t slot);
// Hides (non-zero) or restores (zero) the interface: pop-up palettes closed, the windows of
// slots 16 and 12 hidden, the Window menu's palette items greyed; restoring redraws and
// enables them again.
void App_SetUiHidden(int16_t hidden);
// Puts the palettes back to their default places.
void ResetPaletteLayout();
// How often the palettes were put back (tests).
int32_t ResetPaletteLayout_Count();
// At start-up: resets the palettes when fewer monitors are present than the settings file
// [Monitor] "CountMonitors" holds (0: never), then writes the present count; also moves the
// frame back onto a monitor when it lies outside every one. The settings file is the user's
// preferences file when none is given.
void EnsureFrameOnMonitor(const std::string& prefsPath = std::string());
// Back to the start state (tests).
void PaletteVisibility_Reset();

class WindowLayout;
// The program's window layout for the general preferences: the frame, the model window and the
// palettes in the user's settings, and the palettes' reset.
WindowLayout& App_WindowLayout();
