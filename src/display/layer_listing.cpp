// The installed layer listing of the display's layer lists.
#include "display/layer_listing.h"

namespace {
LayerListing gNoListing;
LayerListing* gListing = nullptr;
}  // namespace

LayerListing& Layer_Listing() { return gListing ? *gListing : gNoListing; }

LayerListing* Layer_InstallListing(LayerListing* listing) {
    LayerListing* before = gListing;
    gListing = listing;
    return before;
}
