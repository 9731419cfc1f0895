// The Render Library palette: not built yet, so showing it says it is not available.
#include "dialogs/render_library_dlg.h"

#include "base/alert_sink.h"

namespace {
int32_t gToggleCount = 0;
}  // namespace

int16_t RenderLibraryDlg_Command(int16_t command, int16_t) {
    if (command == 0) {
        ++gToggleCount;
        Alerts_NotAvailable("The Render Library palette");
    }
    return 1;
}

int32_t RenderLibraryDlg_ToggleCount() { return gToggleCount; }
void RenderLibraryDlg_ResetCount() { gToggleCount = 0; }
