// The polygon mesh entity's records: the mesh face (corner vertex and normal indices).
#pragma once

#include <cstdint>

// One face of a mesh: a triangle when the fourth vertex index is -1, else a quadrilateral.
struct MeshFace {
    int32_t vertex[4];  // vertex indices of the corners in order
    int32_t normal[4];  // normal indices of the corners in the same order
    int32_t unused;     // not used and not stored
    void* cache;        // first face only: the drawing layer's cache block; not stored
};
