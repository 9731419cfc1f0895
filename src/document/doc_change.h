// The id mapper (stored layer numbers to those of the open document) and the document-change
// notification through which layer changes refresh the palettes, the modified mark and the
// status bar.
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

// kind: 1 layer created, 2 removed, 4 renamed, 8 visibility, 16 locked, 32 unlocked, 64 colour
// chosen; other kinds only refresh the selection mask. full widens the palette refresh.
void NotifyDocumentChange(int16_t kind, int16_t full);
// Builds display data and extents of the displayable entities.
void RefreshShownEntities();
// Called once per turn of the main loop; nothing to do.
void DocumentIdleHook();
