// The kernel-surface entity as the kernel adapter sees it: its body slot, facet cache state,
// edge records and the feature fields the adapter reads. The surfaces subsystem completes it.
#pragma once

#include <cstdint>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "kernel/kernel_types.h"
#include "math/pt3d.h"
#include "solids/solid_class.h"

class FaceListClass;

class ASurfClass : public EntData {
public:
    ASurfClass();
    // Deletes the body through GEI_DetachEntity, and the facet cache.
    ~ASurfClass() override;
    ASurfClass(const ASurfClass&) = delete;
    ASurfClass& operator=(const ASurfClass&) = delete;

    // Empties the facet cache's records and marks the surface for refaceting
    // (surfaces/surf_facets.cpp).
    void DropFacets();
    bool HasOwnFacetQuality() const { return OwnFacetQuality != 0; }
    // Sets the display quality (the facets are dropped when it changes), keeping the
    // own-quality marker.
    void SetFacetQuality(int16_t quality);
    // Facets the body into the cache unless it is current and holds a face: true when the
    // cache is current afterwards (surfaces/surf_facets.cpp).
    bool Facet();

    BodyData* Body = nullptr;  // the body slot (owned)
    FaceListClass* FaceList = nullptr;  // facet cache (owned); may be null
    uint8_t FacetsStale = 1;
    uint8_t OwnFacetQuality = 0;
    qenList EdgeRecords{static_cast<int32_t>(sizeof(SolidEdgeRecord)), 10};

    // Feature fields, their meaning by surface kind (the subtype byte).
    double Dimension[7] = {};    // dimension values 1 to 7
    int16_t OptionValue[4] = {}; // option values 1 to 4
    int32_t FaceId = 0;          // a face or edge id, or a flag
    int32_t FaceIndex = 0;       // > 0: the face (counted from 0) used as a profile face
    double FaceU = 0.0, FaceV = 0.0;  // surface parameters at the face id
    Pt3D XAxis{1.0, 0.0, 0.0};   // the local frame's X axis (also a sweep direction)
    Pt3D YAxis{0.0, 1.0, 0.0};
    Pt3D PlaneNormal{0.0, 0.0, 1.0};
    Pt3D SecondDirection;
    uint8_t Reversed = 0;        // toggled with the body each time the normals are flipped
};
