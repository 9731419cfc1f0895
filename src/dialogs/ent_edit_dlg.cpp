// The Edit Object palette.
#include "dialogs/ent_edit_dlg.h"

void EntEditDlg_Update(int16_t) {}
