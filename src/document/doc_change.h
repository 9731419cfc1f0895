// The id mapper (stored layer numbers to those of the open document) and the document-change
// notification through which layer changes mark the document modified and reach the
// interface (DocumentEvents::LayersChanged refreshes its palettes).
#pragma once

#include <cstdint>

#include "base/qen_list.h"

class IdMapper : public qenList {
public:
    IdMapper() : qenList(4, 50) {}
    // Appends a pair; false when the storage cannot grow.
    bool AddPair(uint16_t stored, uint16_t open);
    // The open number of the first pair carrying stored; false when there is none.
    bool Lookup(uint16_t stored, uint16_t* open) const;
};

// The kinds of document change.
constexpr int16_t kDocChangeLayerCreated = 1;
constexpr int16_t kDocChangeLayerRemoved = 2;
constexpr int16_t kDocChangeLayerRenamed = 4;
constexpr int16_t kDocChangeLayerVisibility = 8;
constexpr int16_t kDocChangeLayerLocked = 16;
constexpr int16_t kDocChangeLayerUnlocked = 32;
constexpr int16_t kDocChangeLayerColour = 64;
constexpr int16_t kDocChangeLayerSelectable = 512;  // only the selection mask shows it

// The kinds above mark the document modified (a change of visibility also deselects what it
// hid and builds what it showed); every kind invalidates the cached document box and is told
// to the interface. full widens the palette refresh.
void NotifyDocumentChange(int16_t kind, int16_t full);
// Builds display data and extents of the displayable entities.
void RefreshShownEntities();
// Called once per turn of the main loop; nothing to do.
void DocumentIdleHook();
