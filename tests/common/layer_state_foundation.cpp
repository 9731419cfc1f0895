// The reset of the foundation's single instances.
#include "common/layer_state.h"

#include "base/app_folders.h"
#include "base/istring.h"
#include "base/memory.h"
#include "base/progress_sink.h"
#include "base/run_state.h"
#include "base/win_memory.h"
#include "base/product_table.h"
#include "base/win_ticks.h"
#include "common/scripted_alerts.h"
#include "prefs/file_prefs_group.h"
#include "prefs/prefs_store.h"

namespace zdtest {

void ResetFoundationState() {
    delete gIString;
    gIString = nullptr;
    PREFS_DestroyStore();
    RunState_Reset();
    MemSetFailAfter(-1);
    MemoryWatchReset();
    FILE_ResetFolderState();
    PREFS_ResetFilePrefs();
    MSGBOX_Reset(true);
    Progress_Install(nullptr);
    Win_SetFreeMemorySource(nullptr);
    ProductTable::Reset();
    TickTimer_Reset();
}

}  // namespace zdtest
