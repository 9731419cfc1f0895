// The design explorer's feature tree and layer page as other palettes ask them to rebuild.
#pragma once

#include <cstdint>

// Rebuilds the feature tree; the explorer has no feature tree yet, so nothing is rebuilt.
void DEFeatTree_Update(int16_t flag);
// Rebuilds the layer page when it exists and a drawing window is current; there is no layer
// page yet, so nothing is rebuilt.
void DELayerMgr_Refresh(int16_t flag);
// How often each was asked (tests).
struct ExplorerRefreshCounts {
    int32_t featureTree = 0;
    int32_t layerPage = 0;
};
const ExplorerRefreshCounts& DE_RefreshCounts();
void DE_ResetRefreshCounts();
