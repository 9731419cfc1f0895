// The facet cache of kernel surfaces: the builders the faceter calls face by face (the twins
// of the solid's MeshBeginCounts, MeshAddNodeXYZ, MeshAddNormal and MeshAddFacet), and the
// receiver of a faceting run that calls them.
#pragma once

#include <cstdint>

#include "model/entity_facets.h"

class ASurfClass;

// Frees the shaded data, creates the facet cache when missing and finds or adds the record of
// the face id (keeping what it holds) sized for the counts; 1, or 0 when it cannot be made.
int16_t SurfFacets_Begin(ASurfClass* surface, int32_t faceId, int32_t nodeCount,
                         int32_t polygonCount);
// Appends a vertex (stored as floats) to the face; 1, or 0 without a cache or record.
int16_t SurfFacets_AddVertex(ASurfClass* surface, int32_t faceId, double x, double y, double z);
// Appends a normal (narrowed to floats) to the face; 1, or 0 without a cache or record.
int16_t SurfFacets_AddNormal(ASurfClass* surface, int32_t faceId, double x, double y, double z);
// Appends one facet: the four corners' vertex indices, each corner's normal at its vertex's
// index (corner 4 -1 for a triangle); 1, or 0 without a cache or record.
int16_t SurfFacets_AddFacet(ASurfClass* surface, int32_t faceId, const int32_t corners[4]);

// The receiver for a kernel surface: normals as the surface gives them.
class SurfaceMeshSink : public EntityMeshSink {
public:
    SurfaceMeshSink(ASurfClass* surface, bool countOnly);

protected:
    bool BeginTargetFace(int32_t faceId, int32_t nodeCount, int32_t polygonCount) override;
    int32_t TargetVertexCount(int32_t faceId) const override;
    bool AddTargetNode(int32_t faceId, const Pt3D& position, const Pt3D& normal) override;
    bool AddTargetFacet(int32_t faceId, const int32_t corners[4]) override;

private:
    ASurfClass* surface_;
};
