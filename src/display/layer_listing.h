// How the layer lists of the display (the status area's layer menu) walk the layer tree: the
// item kinds and the root that the Layer Manager page lists, so that every list shows the
// same items in the same order, and the page shown on request. The dialogs install the page's
// listing at start-up; until then no page can be had and the menu shows nothing.
#pragma once

#include <cstdint>

class LayerListing {
public:
    virtual ~LayerListing() = default;
    // The page's kind mask and root layer (the page is made, hidden, when there is none); false
    // when no page can be had.
    virtual bool Get(uint32_t* /*kindMask*/, uint16_t* /*rootLayer*/) { return false; }
    // Shows the Design Explorer on its layer page.
    virtual void ShowPage() {}
};

// The installed listing (the default while none is).
LayerListing& Layer_Listing();
// Installs the listing (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
LayerListing* Layer_InstallListing(LayerListing* listing);
