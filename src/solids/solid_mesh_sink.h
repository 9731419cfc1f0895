// The receiver of a faceting run into a solid's facet cache, through the solid's faceter
// callbacks.
#pragma once

#include <cstdint>

#include "model/entity_facets.h"

class SolidClass;

// The receiver for a solid: normals negated when the solid's normals-reversed flag is set; a
// kernel failure of the run sets the solid's feature state to failed.
class SolidMeshSink : public EntityMeshSink {
public:
    SolidMeshSink(SolidClass* solid, bool countOnly);

    void TargetRunFailed() override;

protected:
    bool BeginTargetFace(int32_t faceId, int32_t nodeCount, int32_t polygonCount) override;
    int32_t TargetVertexCount(int32_t faceId) const override;
    bool AddTargetNode(int32_t faceId, const Pt3D& position, const Pt3D& normal) override;
    bool AddTargetFacet(int32_t faceId, const int32_t corners[4]) override;
    // Straight into the face's record, found once.
    bool AddTargetFace(int32_t faceId, const std::vector<Pt3D>& points, const std::vector<Pt3D>& normals,
                       const std::vector<std::array<int32_t, 3>>& triangles, int32_t vertexBase) override;

private:
    SolidClass* solid_;
};
