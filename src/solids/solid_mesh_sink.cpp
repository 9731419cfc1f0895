// The receiver of a faceting run into a solid's facet cache.
#include "solids/solid_mesh_sink.h"

#include "facets/facet_cache.h"
#include "solids/solid_class.h"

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
    const int32_t before = record->VertexCount();
    solid_->MeshAddNodeXYZ(faceId, position.x, position.y, position.z);
    if (record->VertexCount() != before + 1)
        return false;
    const double sign = solid_->Reversed ? -1.0 : 1.0;
    const int32_t normalsBefore = record->NormalCount();
    solid_->MeshAddNormal(faceId, sign * normal.x, sign * normal.y, sign * normal.z);
    return record->NormalCount() == normalsBefore + 1;
}

bool SolidMeshSink::AddTargetFacet(int32_t faceId, const int32_t corners[4]) {
    return solid_->MeshAddFacet(faceId, corners) != 0;
}
