// The modeless palettes as start-up and shut-down reach them: the selection-mask, text-font
// and dimension-font palettes, Cross Hatch, the snap filters, the equations and the Render
// Library. Each is made when first shown; shut-down destroys those that exist.
#pragma once

#include <cstdint>

class SelectSet;

// With a selection set: shows or hides the selection-mask palette; with none: destroys it.
void SelectMaskDlg_Show(SelectSet* selection);
// Refreshes the selection-mask palette (every turn of the main loop with a window active).
void SelectMaskDlg_Refresh(int16_t flag);
// With none: destroy the text-font and dimension-font palettes.
void SelectFontDlg_Create(SelectSet* selection);
void SelectDimFontDlg_Create(SelectSet* selection);
// (0, 0) shows the Cross Hatch palette, (1, 0) applies its pattern, scale and rotation to the
// selection, (99, 99) destroys it.
void CrossHatchDlg_Command(int16_t command, int16_t argument);
// 0 destroys the snap-filter palette, -2 toggles it.
void DraftAsstFilters_Command(int16_t command);
// Shows the assistant's flags and snap kinds again in the snap-filter palette (nothing while
// the palette is not open).
void DraftAsstFilters_Refresh();
// 0 destroys the equations palette.
void EquationDlg_Command(int16_t command);
// Destroys the Render Library palette.
void RenderLibraryDlg_Destroy(int16_t flag);
