// One road to the facets of a model entity, whatever its class: the flat vertex, normal and
// facet arrays of a mesh (its own) or of a solid or kernel surface (its face list, faceted
// first when asked or when it has none), their counts (groups summed over their members) and
// turning them over in place.
#pragma once

#include <cstdint>

#include "math/dpt3d.h"

class DocumentStream;
class EntData;
struct MeshFace;

// Clears every given output, then gives the entity's facet array, vertex count, facet count,
// normal count, vertex array and normal array. Refacet 1 facets a solid or kernel surface
// anew; any other value facets one that has no facets yet. Without a facet output nothing is
// given (a solid or surface is still faceted when needed). The arrays of a mesh are its own;
// those of a solid or surface belong to its face list and stay valid until the next call on it
// or a new faceting. Other entities give nothing. Answers 1.
int16_t GetMeshArrays(EntData* entity, MeshFace** facets, int32_t* vertexCount,
                      int32_t* facetCount, int32_t* normalCount, DPt3D** vertices,
                      DPt3D** normals, int16_t refacet);

// The entity's vertex and facet counts without faceting: a solid's or kernel surface's summed
// over the faces of its cache, a mesh's own, a group's summed over its live members (nested
// groups through theirs); 0 and 0 for every other entity. Either output may be null.
void GetMeshCounts(EntData* entity, int32_t* vertexCount, int32_t* facetCount);
// Turns the facets of a solid, kernel surface or mesh over in place: every normal negated and
// every facet's corners in reverse order (a triangle keeps -1 as its fourth corner). Twice
// gives the arrays back bit for bit. Nothing for other entities.
void ReverseEntityFacets(EntData* entity);

// ReadFacets: counts that do not fit the block or data that runs out (what follows cannot be
// found), and indices out of range (the data was read past).
constexpr int16_t MESH_FACETS_UNREADABLE = -2;
constexpr int16_t MESH_FACETS_OUT_OF_RANGE = -1;

// The facet mesh of an entity (GetMeshArrays) after counts its caller stored: vertices and
// normals three floats each, then per facet four vertex and four normal indices (-1 as the
// fourth of a triangle). Nothing without facets.
void MeshArrays_WriteFacets(DocumentStream* s, uint8_t type, EntData* entity);
// Reads what MeshArrays_WriteFacets wrote for the three counts, at most bytesLeft bytes of the
// block (checked before anything is allocated: vertices and normals 12 bytes, facets 32). 1
// with three new arrays (MemAlloc, the caller frees them), 0 with null arrays when a count is
// 0, MESH_FACETS_UNREADABLE when a count is negative or the counts do not fit the block or the
// data runs out, MESH_FACETS_OUT_OF_RANGE when an index is out of range (-1 only as the fourth
// corner); nothing is kept then. A vertex count of 3 reads every facet as a triangle.
int16_t MeshArrays_ReadFacets(DocumentStream* s, uint8_t type, int32_t vertexCount,
                              int32_t normalCount, int32_t facetCount, int64_t bytesLeft,
                              DPt3D** vertices, DPt3D** normals, MeshFace** facets);
