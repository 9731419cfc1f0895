// Refreshes of the design explorer and the palettes that follow the document.
#include "dialogs/design_explorer.h"

namespace {
PaletteRefreshCounts gCounts;
}

void DesignExplorer_RefreshAll() { ++gCounts.explorer; }
void SelectMaskDlgNotify(int32_t, int16_t code) {
    if (code == 15)
        ++gCounts.selectMask;
}
void EquationDlg_Update(int16_t) { ++gCounts.equations; }
const PaletteRefreshCounts& Palette_RefreshCounts() { return gCounts; }
void Palette_ResetRefreshCounts() { gCounts = PaletteRefreshCounts(); }

void DesignExplorer_Command(int16_t, int16_t) {}
