// The design explorer's feature tree and layer page as other palettes ask them to rebuild.
#pragma once

#include <cstdint>

#include "dialogs/feature_tree_build.h"

// Rebuilds the layer page when it exists and a drawing window is current (counted for tests).
void DELayerMgr_Refresh(int16_t flag);
// How often each was asked (tests).
struct ExplorerRefreshCounts {
    int32_t layerPage = 0;
};
const ExplorerRefreshCounts& DE_RefreshCounts();
void DE_ResetRefreshCounts();
