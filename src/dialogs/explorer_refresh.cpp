// The rebuild requests of the design explorer's layer page, counted.
#include "dialogs/explorer_refresh.h"

namespace {
ExplorerRefreshCounts gCounts;
}

void DELayerMgr_Refresh(int16_t) { ++gCounts.layerPage; }
const ExplorerRefreshCounts& DE_RefreshCounts() { return gCounts; }
void DE_ResetRefreshCounts() { gCounts = ExplorerRefreshCounts{}; }
