// The kernel-surface entity as the kernel adapter sees it: its body slot, facet cache state,
// edge records and the feature fields the adapter reads. The surfaces subsystem completes it.
#pragma once

#include <cstdint>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "kernel/kernel_types.h"
#include "math/pt3d.h"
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
