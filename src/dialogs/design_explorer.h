// The design explorer and the selection-mask palette: refreshes after the document changed.
#pragma once

#include <cstdint>

// Refreshes both trees of the design explorer.
void DesignExplorer_RefreshAll();
// Tells the selection-mask palette the document was replaced or extended (code 15).
void SelectMaskDlgNotify(int32_t argument, int16_t code);
// Refreshes the equations palette from the model.
void EquationDlg_Update(int16_t flag);
// How often each was called (status and tests).
struct PaletteRefreshCounts {
    int32_t explorer = 0;
    int32_t selectMask = 0;
    int32_t equations = 0;
};
const PaletteRefreshCounts& Palette_RefreshCounts();
void Palette_ResetRefreshCounts();
// Commands of the design explorer: (0, 0) destroys it, (-2, 0) toggles it, (1, page) shows a
// page. It does not exist yet, so there is nothing to destroy or show.
void DesignExplorer_Command(int16_t command, int16_t page);
