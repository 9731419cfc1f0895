// The general preferences as start-up and shut-down use them: the placement of the frame and
// the palettes, the axis and triad shown, and applying every group at the quit.
#pragma once

#include <cstdint>

class qenGeneralPrefsGroup {
public:
    // Restores the placement of the frame and the palettes. Saved placements come with the
    // general preferences; until then the frame is shown maximised on the work area.
    static void LoadWindowPlacements(int16_t flag);
    // Applies the saved axis and triad visibility again.
    static void ApplyAxisAndTriad();
};

// Lets every preferences group apply itself (the quit's post-command step).
void PREFS_ApplyAll();
