// The kernel-surface entity as the kernel adapter sees it: its body slot, facet cache state
// and edge records. Only what the adapter needs so far; the surfaces subsystem completes it.
#pragma once

#include <cstdint>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "kernel/kernel_types.h"
#include "solids/solid_class.h"

class ASurfClass : public EntData {
public:
    ASurfClass();
    // Deletes the body through GEI_DetachEntity.
    ~ASurfClass() override;

    // Frees the facet cache and display arrays.
    void DropFacets() { FacetsStale = 1; }
    bool HasOwnFacetQuality() const { return OwnFacetQuality != 0; }

    BodyData* Body = nullptr;  // the body slot (owned)
    uint8_t FacetsStale = 1;
    uint8_t OwnFacetQuality = 0;
    qenList EdgeRecords{static_cast<int32_t>(sizeof(SolidEdgeRecord)), 10};
};
