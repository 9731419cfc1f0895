// The facet arrays of meshes, solids and kernel surfaces through one call.
#include "model/mesh_arrays.h"

#include "facets/facet_cache.h"
#include "facets/mesh_class.h"
#include "model/body_entity.h"

namespace {

constexpr int16_t kRefacetAlways = 1;

bool HasFaces(const FaceListClass* list) {
    return list != nullptr && list->GetFaceCount() > 0;
}

} // namespace

int16_t GetMeshArrays(EntData* entity, FacetRec** facets, int32_t* vertexCount,
                      int32_t* facetCount, int32_t* normalCount, DPt3D** vertices,
                      DPt3D** normals, int16_t refacet) {
    if (facets)
        *facets = nullptr;
    if (vertexCount)
        *vertexCount = 0;
    if (facetCount)
        *facetCount = 0;
    if (normalCount)
        *normalCount = 0;
    if (vertices)
        *vertices = nullptr;
    if (normals)
        *normals = nullptr;
    if (entity == nullptr)
        return 1;
    FaceListClass* list = nullptr;
    switch (entity->IsType(0)) {
    case QEN_MESH: {
        auto* mesh = dynamic_cast<MeshClass*>(entity);
        if (mesh == nullptr || facets == nullptr)
            return 1;
        *facets = mesh->Faces;
        if (vertexCount)
            *vertexCount = mesh->VertexCount;
        if (facetCount)
            *facetCount = mesh->FaceCount;
        if (normalCount)
            *normalCount = mesh->NormalCount;
        if (vertices)
            *vertices = mesh->Vertices;
        if (normals)
            *normals = mesh->Normals;
        return 1;
    }
    case QEN_SOLID:
    case QEN_ASURFACE: {
        // Solids and kernel surfaces: their face list, faceted again as their display does.
        auto* body = dynamic_cast<BodyEntity*>(entity);
        if (body == nullptr)
            return 1;
        if (refacet == kRefacetAlways || !HasFaces(body->FacetCache()))
            body->Refacet();
        list = body->FacetCache();
        break;
    }
    default:
        return 1;
    }
    if (!HasFaces(list) || facets == nullptr)
        return 1;
    int32_t v = 0, f = 0, n = 0;
    list->Flatten(&v, &f, &n, vertices, normals, facets);
    if (vertexCount)
        *vertexCount = v;
    if (facetCount)
        *facetCount = f;
    if (normalCount)
        *normalCount = n;
    return 1;
}
