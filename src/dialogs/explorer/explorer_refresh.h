// The design explorer's feature tree and layer page as other palettes ask them to rebuild.
#pragma once

#include <cstdint>

#include "dialogs/explorer/feature_tree_build.h"

// Rebuilds the layer page when it exists and a drawing window is current (counted for tests).
void DELayerMgr_Refresh(int16_t flag);
// Sets the kinds of layer item the layer page lists (0 lists nothing, as while a symbol is
// edited) and answers the previous mask; with refresh the page rebuilds when it changed.
// Without a page it answers the mask a new page lists with, so restoring it changes nothing.
uint32_t DELayerMgr_SelectLayer(uint32_t mask, int16_t refresh);
// The layer page's kind mask and root layer, the page made hidden when there is none; false
// when no page can be had.
bool DELayerMgr_Listing(uint32_t* kindMask, uint16_t* rootLayer);
class LayerListing;
// The page's listing for the display's layer lists.
LayerListing& Dialogs_LayerListing();
// How often each was asked (tests).
struct ExplorerRefreshCounts {
    int32_t layerPage = 0;
};
const ExplorerRefreshCounts& DE_RefreshCounts();
void DE_ResetRefreshCounts();
