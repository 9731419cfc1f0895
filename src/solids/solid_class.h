// The solid entity as the kernel adapter sees it: its body slot, facet cache state, edge
// records and own face-id and edge-id lists, with the feature-chain and facet-parameter
// services the adapter calls. Only what the adapter needs so far; the solids subsystem
// completes them.
#pragma once

#include <cstdint>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "kernel/kernel_types.h"

// An edge of the body with the ids of its first and second face.
struct SolidEdgeRecord {
    int32_t edgeId = -1;
    int32_t face1 = -1;
    int32_t face2 = -1;
};

class SolidClass : public EntData {
public:
    SolidClass();
    // Deletes the body through GEI_DetachEntity.
    ~SolidClass() override;

    // Empties the facet cache and marks the solid for refaceting.
    void ClearFacets() { FacetsStale = 1; }
    // Regenerates a solid that has no body; 1 when it has one afterwards (solids without a
    // feature definition cannot be rebuilt here).
    int16_t EnsureBody();
    // Whether the solid carries its own refinement mark (silhouette byte at 100 or above).
    bool HasRefineMark() const { return SilhouetteMode >= 100; }

    BodyData* Body = nullptr;  // the body slot (owned)
    uint8_t FacetsStale = 1;
    uint8_t SilhouetteMode = 0;
    qenList EdgeRecords{static_cast<int32_t>(sizeof(SolidEdgeRecord)), 10};
    qenList FaceIds{static_cast<int32_t>(sizeof(int32_t)), 10};  // the solid's own face ids
    qenList EdgeIds{static_cast<int32_t>(sizeof(int32_t)), 10};  // the solid's own edge ids
};

// The record form of a solid's definition kept for undo; it holds its own copy of the body.
struct SolidState {
    BodyData* body = nullptr;
};

// The first solid of the feature chain a solid belongs to (through feature links).
SolidClass* FindRootSolid(SolidClass* solid);
// The last solid of the chain (the solid itself when it has none).
SolidClass* WalkFeatureChain(SolidClass* solid, int32_t a, int32_t b, int32_t c);
// From the chain's first solid forward, the first solid whose own edge-id (listKind 2) or
// face-id (listKind 1) list holds the id.
bool FindHistorySolid(SolidClass* solid, int32_t id, SolidClass** out, int16_t listKind,
                      int16_t flag);
// The facet parameters of a solid or kernel surface by its display quality and extents, and
// its own-refinement flag. Answers 1.
int16_t GetFacetParams(EntData* entity, FacetParams* params, int16_t* flag);
