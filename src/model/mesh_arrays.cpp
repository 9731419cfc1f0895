// The facet arrays of meshes, solids and kernel surfaces through one call.
#include "model/mesh_arrays.h"

#include <utility>

#include "document/link_mgr.h"
#include "facets/facet_cache.h"
#include "facets/mesh_class.h"
#include "model/body_entity.h"

namespace {

constexpr int16_t kRefacetAlways = 1;

bool HasFaces(const FaceListClass* list) {
    return list != nullptr && list->GetFaceCount() > 0;
}

// Negates the normals and reverses the corners of one run of facets.
void ReverseRun(DPt3D* normals, int32_t normalCount, FacetRec* facets, int32_t facetCount) {
    for (int32_t i = 0; normals && i < normalCount; ++i) {
        normals[i].x = -normals[i].x;
        normals[i].y = -normals[i].y;
        normals[i].z = -normals[i].z;
    }
    for (int32_t i = 0; facets && i < facetCount; ++i) {
        FacetRec& f = facets[i];
        const int corners = f.IsTriangle() ? 3 : 4;
        for (int a = 0, b = corners - 1; a < b; ++a, --b) {
            std::swap(f.vertex[a], f.vertex[b]);
            std::swap(f.normal[a], f.normal[b]);
        }
    }
}

struct CountSum {
    int32_t vertices = 0;
    int32_t facets = 0;
};

int16_t AddMemberCounts(EntData* member, void* context) {
    auto* sum = static_cast<CountSum*>(context);
    if (member == nullptr || member->IsDeleted(255))
        return 1;
    int32_t v = 0, f = 0;
    GetMeshCounts(member, &v, &f);
    sum->vertices += v;
    sum->facets += f;
    return 1;
}

} // namespace

void GetMeshCounts(EntData* entity, int32_t* vertexCount, int32_t* facetCount) {
    int32_t v = 0, f = 0;
    if (entity != nullptr) {
        switch (entity->IsType(0)) {
        case QEN_SOLID:
        case QEN_ASURFACE:
            if (auto* body = dynamic_cast<BodyEntity*>(entity))
                if (FaceListClass* list = body->FacetCache())
                    for (int32_t i = 0; i < list->GetFaceCount(); ++i) {
                        v += list->GetVertexCountAt(i);
                        f += list->GetFacetCountAt(i);
                    }
            break;
        case QEN_MESH: {
            int32_t n = 0;
            FacetRec* facets = nullptr;
            GetMeshArrays(entity, &facets, &v, &f, &n, nullptr, nullptr, 0);
            break;
        }
        case QEN_GROUP: {
            CountSum sum;
            LinkMgr::ForEachParent(entity, LINK_GROUP, AddMemberCounts, &sum);
            v = sum.vertices;
            f = sum.facets;
            break;
        }
        default:
            break;
        }
    }
    if (vertexCount)
        *vertexCount = v;
    if (facetCount)
        *facetCount = f;
}

void ReverseEntityFacets(EntData* entity) {
    if (entity == nullptr)
        return;
    switch (entity->IsType(0)) {
    case QEN_SOLID:
    case QEN_ASURFACE:
        if (auto* body = dynamic_cast<BodyEntity*>(entity))
            if (FaceListClass* list = body->FacetCache())
                for (int32_t i = 0; i < list->GetFaceCount(); ++i)
                    ReverseRun(list->GetNormalsAt(i), list->GetNormalCountAt(i),
                               list->GetFacetsAt(i), list->GetFacetCountAt(i));
        break;
    case QEN_MESH:
        if (auto* mesh = dynamic_cast<MeshClass*>(entity))
            ReverseRun(mesh->Normals, mesh->NormalCount, mesh->Faces, mesh->FaceCount);
        break;
    default:
        break;
    }
}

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
