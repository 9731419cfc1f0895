// The modeless palettes as start-up and shut-down reach them. None of them is built yet, so
// none is ever open: the destroy commands find nothing to destroy.
#include "dialogs/palette_dialogs.h"

void SelectMaskDlg_Show(SelectSet*) {}
void SelectMaskDlg_Refresh(int16_t) {}
void SelectFontDlg_Create(SelectSet*) {}
void SelectDimFontDlg_Create(SelectSet*) {}
void CrossHatchDlg_Command(int16_t, int16_t) {}
void DraftAsstFilters_Command(int16_t) {}
void DraftAsstFilters_Refresh() {}
void EquationDlg_Command(int16_t) {}
void RenderLibraryDlg_Destroy(int16_t) {}
