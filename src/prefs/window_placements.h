// What start-up asks of the general preferences: the placement of the frame and the palettes
// and the axis and triad shown.
#pragma once

#include <cstdint>

// Restores the placement of the frame and the palettes. Saved placements come with the general
// preferences group; until then the frame is shown maximised on the work area.
void PREFS_LoadWindowPlacements(int16_t flag);
// Applies the saved axis and triad visibility again.
void PREFS_ApplyAxisAndTriad();
