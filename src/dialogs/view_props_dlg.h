// The "View Properties" dialog as the view commands reach it.
#pragma once

#include <cstdint>

class ViewClass;

// Runs the dialog for a view (flag 0 from the view-properties action, 1 from view command 150);
// non-zero when the user accepted changes. The dialog is not built yet: it answers 0 (nothing
// changed) and writes a line to the log.
int16_t ViewPropsDlg_Run(int16_t flag, ViewClass* view);
