// The reset of the foundation's single instances.
#include "common/layer_state.h"

#ifdef ZD_TEST_HAS_BASE
#include "base/app_folders.h"
#include "base/istring.h"
#include "base/memory.h"
#include "base/named_color_table.h"
#include "base/product_table.h"
#include "base/progress_sink.h"
#include "base/run_state.h"
#include "base/win_memory.h"
#include "base/win_ticks.h"
#include "common/scripted_alerts.h"
#endif
#ifdef ZD_TEST_HAS_PREFS
#include "prefs/file_prefs_group.h"
#include "prefs/prefs_store.h"
#endif

namespace zdtest {

void ResetFoundationState() {
#ifdef ZD_TEST_HAS_BASE
    delete gIString;
    gIString = nullptr;
#endif
#ifdef ZD_TEST_HAS_PREFS
    PREFS_DestroyStore();
#endif
#ifdef ZD_TEST_HAS_BASE
    RunState_Reset();
    MemSetFailAfter(-1);
    MemoryWatchReset();
    FILE_ResetFolderState();
#endif
#ifdef ZD_TEST_HAS_PREFS
    PREFS_DestroyStore();
#endif
#ifdef ZD_TEST_HAS_BASE
    MSGBOX_Reset(true);
    Progress_Install(nullptr);
    Win_SetFreeMemorySource(nullptr);
    ProductTable::Reset();
    TickTimer_Reset();
    NamedColorTable_Delete();
#endif
}

}  // namespace zdtest
