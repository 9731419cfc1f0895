// The facet arrays of meshes, solids and kernel surfaces through one call.
#include "model/mesh_arrays.h"

#include <type_traits>
#include <utility>

#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "model/body_entity.h"
#include "base/memory.h"
#include "document/stream/document_stream.h"

namespace {

constexpr int16_t kRefacetAlways = 1;

// A list without faces counts as no list, so GetMeshArrays facets the entity instead of flattening
// an empty cache.
bool HasFaces(const FaceListClass* list) {
    return list != nullptr && list->GetFaceCount() > 0;
}

// Negates the normals and reverses the corners of one run of facets.
template <class Facet>
void ReverseRun(DPt3D* normals, int32_t normalCount, Facet* facets, int32_t facetCount) {
    // A null array skips its loop whatever its count is, so a caller can turn over normals alone,
    // as ReverseEntityFacets does for solids.
    for (int32_t i = 0; normals && i < normalCount; ++i) {
        normals[i].x = -normals[i].x;
        normals[i].y = -normals[i].y;
        normals[i].z = -normals[i].z;
    }
    for (int32_t i = 0; facets && i < facetCount; ++i) {
        Facet& f = facets[i];
        const int corners = FacetCorners(f);
        // Three corners swap 0 with 2 once and leave corner 1 and the fourth slot alone; four
        // corners turn 0,1,2,3 into 3,2,1,0.
        for (int a = 0, b = corners - 1; a < b; ++a, --b) {
            std::swap(f.vertex[a], f.vertex[b]);
            // The normal indices move with the vertex indices, so each corner keeps its own
            // normal. Facet types other than MeshFace get only their vertices swapped.
            if constexpr (std::is_same_v<Facet, MeshFace>)
                std::swap(f.normal[a], f.normal[b]);
        }
    }
}

struct CountSum {
    int32_t vertices = 0;
    int32_t facets = 0;
};

// Callback of the group walk in GetMeshCounts. A null or deleted member adds nothing but gets the
// same answer 1 as a counted one. A member that is itself a group comes back here through
// GetMeshCounts.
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

// Reads a body's cache through FacetCache and does not call Refacet, so a solid without facets
// counts as 0 and 0. MeshArrays_WriteFacets relies on that to pass over such entities.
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
            MeshFace* facets = nullptr;
            // GetMeshArrays gives nothing without a facet output, so the facet pointer is passed
            // although only the counts are used.
            GetMeshArrays(entity, &facets, &v, &f, &n, nullptr, nullptr, 0);
            break;
        }
        case QEN_GROUP: {
            CountSum sum;
            // The members are the parents on the group's LINK_GROUP links.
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

// Changes the stored arrays only. The Flipped flag and the display caches of a mesh are left to
// the caller; MeshClass::ReverseOrientation looks after both.
void ReverseEntityFacets(EntData* entity) {
    if (entity == nullptr)
        return;
    switch (entity->IsType(0)) {
    case QEN_SOLID:
    case QEN_ASURFACE:
        if (auto* body = dynamic_cast<BodyEntity*>(entity))
            if (FaceListClass* list = body->FacetCache())
                for (int32_t i = 0; i < list->GetFaceCount(); ++i) {
                    // Only the normals are turned here; the facets of the face are turned by its
                    // record below. The template argument is written out because a null facet
                    // pointer gives no type to deduce.
                    ReverseRun<MeshFace>(list->GetNormalsAt(i), list->GetNormalCountAt(i),
                                         nullptr, 0);
                    if (FaceRecord* face = list->GetRecordAt(i))
                        face->ReverseFacets();
                }
        break;
    case QEN_MESH:
        // The normal array is negated as a whole, so a normal shared by several corners changes
        // sign just once.
        if (auto* mesh = dynamic_cast<MeshClass*>(entity))
            ReverseRun(mesh->Normals, mesh->NormalCount, mesh->Faces, mesh->FaceCount);
        break;
    default:
        break;
    }
}

int16_t GetMeshArrays(EntData* entity, MeshFace** facets, int32_t* vertexCount,
                      int32_t* facetCount, int32_t* normalCount, DPt3D** vertices,
                      DPt3D** normals, int16_t refacet) {
    // The outputs are cleared before the first test, so each early return leaves nulls and zeros.
    // The answer 1 doesn't mean that facets were found: callers look at the facet pointer or the
    // counts.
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
        // Fetched after Refacet, so that the list is the one of the new faceting.
        list = body->FacetCache();
        break;
    }
    default:
        return 1;
    }
    // Refaceting can still end without faces; the outputs then stay cleared.
    if (!HasFaces(list) || facets == nullptr)
        return 1;
    // The counts go through locals because each count output may be null.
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

// ---- the stored facet mesh ----------------------------------------------------------------------

namespace {

// The least bytes one item of the facet mesh takes in a binary record: three floats, or eight
// indices. The text form takes more, so a count checked against these is checked for both.
constexpr int64_t kVertexBytes = 12;
constexpr int64_t kNormalBytes = 12;
constexpr int64_t kFacetBytes = 32;

}  // namespace

// The order here (vertices, normals, facets) is the order MeshArrays_ReadFacets reads. No counts
// are written, so the caller must store them first, as MeshClass::WriteData does.
void MeshArrays_WriteFacets(DocumentStream* s, uint8_t type, EntData* entity) {
    // Counted first: GetMeshArrays would facet an entity without facets, whose counts the
    // caller stored as 0.
    int32_t counted = 0, countedFacets = 0;
    GetMeshCounts(entity, &counted, &countedFacets);
    if (s == nullptr || counted == 0 || countedFacets == 0)
        return;
    MeshFace* facets = nullptr;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    int32_t vertexCount = 0, facetCount = 0, normalCount = 0;
    GetMeshArrays(entity, &facets, &vertexCount, &facetCount, &normalCount, &vertices, &normals, 0);
    // A group passes the count test above with the sum of its members, yet GetMeshArrays gives no
    // arrays for it; it ends here.
    if (facets == nullptr || facetCount == 0)
        return;
    for (int32_t i = 0; i < vertexCount; ++i)
        vertices[i].Write(s, type);
    for (int32_t i = 0; i < normalCount; ++i)
        normals[i].Write(s, type);
    for (int32_t i = 0; i < facetCount; ++i) {
        // All four slots are written, also the -1 of a triangle, so every facet takes eight
        // indices, the 32 bytes the reader reckons with.
        for (int32_t v : facets[i].vertex)
            STRM_WriteLong(s, type, v);
        for (int32_t n : facets[i].normal)
            STRM_WriteLong(s, type, n);
    }
}

int16_t MeshArrays_ReadFacets(DocumentStream* s, uint8_t type, int32_t vertexCount,
                              int32_t normalCount, int32_t facetCount, int64_t bytesLeft,
                              DPt3D** vertices, DPt3D** normals, MeshFace** facets) {
    *vertices = nullptr;
    *normals = nullptr;
    *facets = nullptr;
    if (s == nullptr)
        return MESH_FACETS_UNREADABLE;
    // Tested before the zeros, so counts of -1, 0 and 5 are damage and not an empty mesh.
    if (vertexCount < 0 || normalCount < 0 || facetCount < 0)
        return MESH_FACETS_UNREADABLE;
    if (vertexCount == 0 || normalCount == 0 || facetCount == 0)
        return 0;
    // Every item takes its bytes of the block: counts beyond what is left are damage, refused
    // before anything is allocated for them.
    const int64_t needed = kVertexBytes * vertexCount + kNormalBytes * normalCount +
                           kFacetBytes * facetCount;
    // Worked out in 64 bits, so large counts cannot wrap. For 4 vertices, 4 normals and 2 facets
    // it is 48 + 48 + 64 = 160 bytes; with 159 left the record is refused.
    if (bytesLeft < needed)
        return MESH_FACETS_UNREADABLE;
    auto* v = static_cast<DPt3D*>(MemAlloc(sizeof(DPt3D) * static_cast<size_t>(vertexCount)));
    auto* n = static_cast<DPt3D*>(MemAlloc(sizeof(DPt3D) * static_cast<size_t>(normalCount)));
    auto* f = static_cast<MeshFace*>(MemAlloc(sizeof(MeshFace) * static_cast<size_t>(facetCount)));
    // Every failure after the allocations leaves through here, so no block outlives a refused
    // read, also when only some were obtained.
    auto drop = [&](int16_t answer) {
        MemFree(v);
        MemFree(n);
        MemFree(f);
        return answer;
    };
    if (v == nullptr || n == nullptr || f == nullptr)
        return drop(MESH_FACETS_UNREADABLE);
    for (int32_t i = 0; i < vertexCount; ++i)
        v[i].Read(s, type);
    for (int32_t i = 0; i < normalCount; ++i)
        n[i].Read(s, type);
    if (s->LastReadFailed())
        return drop(MESH_FACETS_UNREADABLE);
    // A bad index is only noted: the remaining facets are still read, so that the stream stands
    // behind the data when MESH_FACETS_OUT_OF_RANGE is answered.
    bool inRange = true;
    for (int32_t i = 0; i < facetCount; ++i) {
        MeshFace& r = f[i];
        for (int32_t& index : r.vertex)
            index = STRM_ReadLong(s, type);
        for (int32_t& index : r.normal)
            index = STRM_ReadLong(s, type);
        if (s->LastReadFailed())
            return drop(MESH_FACETS_UNREADABLE);
        // Done before the range test, so whatever was stored in the fourth slot does not count
        // against the facet.
        if (vertexCount == 3) {
            r.vertex[3] = -1;
            r.normal[3] = -1;
        }
        for (int k = 0; k < 4; ++k) {
            // The fourth corner is open only when both its indices are -1; a single -1 falls
            // through to the range test and fails. MeshClass::IndicesValid keeps the same rule.
            const bool open = k == 3 && r.vertex[3] == -1 && r.normal[3] == -1;
            if (open)
                continue;
            if (r.vertex[k] < 0 || r.vertex[k] >= vertexCount || r.normal[k] < 0 ||
                r.normal[k] >= normalCount)
                inRange = false;
        }
    }
    if (!inRange)
        return drop(MESH_FACETS_OUT_OF_RANGE);
    *vertices = v;
    *normals = n;
    *facets = f;
    return 1;
}
