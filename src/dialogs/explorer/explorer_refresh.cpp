// The rebuild requests of the design explorer's layer page, counted and passed to the page.
#include "dialogs/explorer/explorer_refresh.h"

#include "dialogs/explorer/design_explorer.h"
#include "dialogs/explorer/layer_manager_page.h"
#include "display/layer_listing.h"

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
bool DELayerMgr_Listing(uint32_t* kindMask, uint16_t* rootLayer) {
    if (!DELayerMgr_Page())
        DesignExplorer_GetPage(kDELayerManagerPage, 0);
    qenDELayerMgrCtlPgC* page = DELayerMgr_Page();
    if (!page)
        return false;
    if (kindMask)
        *kindMask = page->GetKindMask();
    if (rootLayer)
        *rootLayer = page->GetRootLayer();
    return true;
}

LayerListing& Dialogs_LayerListing() {
    struct ByPage : LayerListing {
        bool Get(uint32_t* kindMask, uint16_t* rootLayer) override { return DELayerMgr_Listing(kindMask, rootLayer); }
        void ShowPage() override { DesignExplorer_Command(1, kDELayerManagerPage); }
    };
    static ByPage listing;
    return listing;
}

const ExplorerRefreshCounts& DE_RefreshCounts() { return gCounts; }
void DE_ResetRefreshCounts() { gCounts = ExplorerRefreshCounts{}; }
