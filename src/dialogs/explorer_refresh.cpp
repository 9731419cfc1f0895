// The rebuild requests of the design explorer's feature tree and layer page, counted.
#include "dialogs/explorer_refresh.h"

namespace {
ExplorerRefreshCounts gCounts;
}

void DEFeatTree_Update(int16_t) { ++gCounts.featureTree; }
void DELayerMgr_Refresh(int16_t) { ++gCounts.layerPage; }
const ExplorerRefreshCounts& DE_RefreshCounts() { return gCounts; }
void DE_ResetRefreshCounts() { gCounts = ExplorerRefreshCounts{}; }
