// The polygon mesh entity (type 3): triangles and quadrilaterals over a float vertex array and a
// float normal array, and its face record. Only its arrays are built so far: the mesh-array
// access and the conversion into solids read them.
#pragma once

#include <cstdint>

#include "document/ent_data.h"
#include "document/flag_data.h"
#include "facets/facet_cache.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"

// One face of a mesh: the facet record shared with the face lists and the flat mesh arrays (a
// triangle has -1 as its fourth vertex and normal index).
using MeshFace = FacetRec;

class MeshClass : public EntData {
public:
    // An empty mesh: type 3, subtype 1 (plain mesh), shown.
    MeshClass();
    // Frees the vertex, normal and face arrays.
    ~MeshClass() override;
    MeshClass(const MeshClass&) = delete;
    MeshClass& operator=(const MeshClass&) = delete;

    // Nothing for n <= 0. Keeps the array when it holds n already, else allocates n points
    // (stops on failure: out-of-memory raised, counts unchanged); sets the count to n and, with
    // points, stores them as floats (without, the array is sized and left unfilled).
    void SetVertices(const Pt3D* points, int32_t n);
    void SetNormals(const Pt3D* vectors, int32_t n);
    // 0 for no faces or n <= 0; otherwise copies the n faces (the array grows when needed; 0 on
    // allocation failure) and sets the face count to n; 1.
    int16_t AssignFaces(const MeshFace* faces, int32_t n);

    int32_t NormalCount = 0;
    int32_t FaceCount = 0;
    int32_t VertexCount = 0;
    uint8_t Flipped = 0;           // 1 when the orientation has been reversed
    DPt3D* Normals = nullptr;      // owned (MemAlloc)
    DPt3D* Vertices = nullptr;     // owned (MemAlloc)
    MeshFace* Faces = nullptr;     // owned (MemAlloc)
    uint8_t* Colors = nullptr;     // per-vertex R, G, B or null (owned, MemAlloc)
    DisplayArrays Display;         // triangle arrays of the shaded display

private:
    int32_t normalCapacity_ = 0;
    int32_t vertexCapacity_ = 0;
    int32_t faceCapacity_ = 0;
};
