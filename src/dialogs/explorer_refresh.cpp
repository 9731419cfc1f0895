// The rebuild requests of the design explorer's layer page, counted and passed to the page.
#include "dialogs/explorer_refresh.h"

#include "dialogs/layer_manager_page.h"

namespace {
ExplorerRefreshCounts gCounts;
}

void DELayerMgr_Refresh(int16_t force) {
    ++gCounts.layerPage;
    DELayerMgr_Rebuild(force);
}
uint32_t DELayerMgr_SelectLayer(uint32_t mask, int16_t refresh) {
    if (!DELayerMgr_Page())
        return qenDELayerMgrCtlPgC::kDefaultKindMask;
    return DELayerMgr_SetKindMask(mask, refresh);
}
const ExplorerRefreshCounts& DE_RefreshCounts() { return gCounts; }
void DE_ResetRefreshCounts() { gCounts = ExplorerRefreshCounts{}; }
