// The receiver of a faceting run into a solid's facet cache.
#include "solids/solid_mesh_sink.h"

#include <vector>

#include "facets/facet_cache.h"
#include "solids/solid_class.h"

// Takes the output of a faceting run and stores it in the solid's facet cache, face by face. A
// face is opened with its counts and accepted only if the solid then has a face list. Its contents
// arrive either node by node and facet by facet through the solid's own calls, or as one batch
// written straight into the face's record. Both ways turn the normals by the same flag, and both
// answer false when the cache did not take the data.
SolidMeshSink::SolidMeshSink(SolidClass* solid, bool countOnly)
    : EntityMeshSink(solid, countOnly), solid_(solid) {}

void SolidMeshSink::TargetRunFailed() {
    solid_->FeatureState = SOLID_FEATURE_FAILED;
}

bool SolidMeshSink::BeginTargetFace(int32_t faceId, int32_t nodeCount, int32_t polygonCount) {
    return solid_->MeshBeginCounts(faceId, nodeCount, polygonCount) != 0 && solid_->FaceList;
}

int32_t SolidMeshSink::TargetVertexCount(int32_t faceId) const {
    return solid_->FaceList ? solid_->FaceList->GetVertexCount(faceId) : 0;
}

bool SolidMeshSink::AddTargetNode(int32_t faceId, const Pt3D& position, const Pt3D& normal) {
    FaceRecord* record = solid_->FaceList ? solid_->FaceList->FindFace(faceId) : nullptr;
    if (record == nullptr)
        return false;
    // Success is read from the lists themselves: the vertex count, and later the normal count,
    // must each grow by exactly one.
    const int32_t before = record->VertexCount();
    solid_->MeshAddNodeXYZ(faceId, position.x, position.y, position.z);
    if (record->VertexCount() != before + 1)
        return false;
    const double sign = solid_->Reversed ? -1.0 : 1.0;
    const int32_t normalsBefore = record->NormalCount();
    solid_->MeshAddNormal(faceId, sign * normal.x, sign * normal.y, sign * normal.z);
    return record->NormalCount() == normalsBefore + 1;
}

bool SolidMeshSink::AddTargetFace(int32_t faceId, const std::vector<Pt3D>& points, const std::vector<Pt3D>& normals,
                                  const std::vector<std::array<int32_t, 3>>& triangles, int32_t vertexBase) {
    FaceRecord* record = solid_->FaceList ? solid_->FaceList->FindFace(faceId) : nullptr;
    // The vertex and normal lists are dereferenced below, so a record without them is turned away
    // here.
    if (record == nullptr || !record->HasLists())
        return false;
    const double sign = solid_->Reversed ? -1.0 : 1.0;
    std::vector<DPt3D> vertices, turned;
    vertices.reserve(points.size());
    turned.reserve(points.size());
    // Points and normals share the index, so normals must hold at least as many entries as points.
    for (size_t i = 0; i < points.size(); ++i) {
        vertices.emplace_back(static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                              static_cast<float>(points[i].z));
        turned.emplace_back(static_cast<float>(sign * normals[i].x), static_cast<float>(sign * normals[i].y),
                            static_cast<float>(sign * normals[i].z));
    }
    std::vector<FacetRec> facets(triangles.size());
    // Triangle corners count from zero within this batch; vertexBase shifts them to places in the
    // face's list. With a base of 10, corners 0, 1, 2 become 10, 11, 12.
    for (size_t k = 0; k < triangles.size(); ++k)
        for (int32_t c = 0; c < 3; ++c)
            facets[k].vertex[c] = vertexBase + triangles[k][static_cast<size_t>(c)];
    const int32_t n = static_cast<int32_t>(points.size());
    // The lists take raw items, so their item size must match DPt3D before anything is appended.
    // The chain stops at the first failure, so facets go in only after the vertices and normals
    // they refer to.
    return record->vertices->GetItemSize() == static_cast<int32_t>(sizeof(DPt3D)) &&
           record->normals->GetItemSize() == static_cast<int32_t>(sizeof(DPt3D)) &&
           record->vertices->AppendMany(vertices.data(), n) && record->normals->AppendMany(turned.data(), n) &&
           record->AppendFacets(facets.data(), static_cast<int32_t>(facets.size()));
}

bool SolidMeshSink::AddTargetFacet(int32_t faceId, const int32_t corners[4]) {
    return solid_->MeshAddFacet(faceId, corners) != 0;
}
