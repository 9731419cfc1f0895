// The Edit Object palette.
#include "dialogs/ent_edit_dlg.h"

void EntEditDlg_Update(int16_t) {}

void EntEditDlg_Command(int16_t) {}
