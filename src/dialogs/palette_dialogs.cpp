// The modeless palettes as start-up and shut-down reach them that are not built yet: none of
// them is ever open, so the destroy commands find nothing to destroy. The snap filters palette
// has its own file (snap_filters_dlg.cpp).
#include "dialogs/palette_dialogs.h"

void SelectMaskDlg_Show(SelectSet*) {}
void SelectMaskDlg_Refresh(int16_t) {}
void SelectFontDlg_Create(SelectSet*) {}
void SelectDimFontDlg_Create(SelectSet*) {}
void CrossHatchDlg_Command(int16_t, int16_t) {}
void EquationDlg_Command(int16_t) {}
void RenderLibraryDlg_Destroy(int16_t) {}
