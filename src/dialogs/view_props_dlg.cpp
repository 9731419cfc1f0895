// The "View Properties" dialog as the view commands reach it.
#include "dialogs/view_props_dlg.h"

#include "base/log.h"

int16_t ViewPropsDlg_Run(int16_t /*flag*/, ViewClass* /*view*/) {
    LOGGER_TraceIn("Views", "The View Properties dialog is not available yet", nullptr, 0);
    return 0;
}
