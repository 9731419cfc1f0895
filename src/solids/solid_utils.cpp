// Mesh conversions, feature attribute copies, kernel entry points and definition-point moves.
#include "solids/solid_utils.h"
#include "renderdata/render_utils.h"

#include <cmath>
#include <new>
#include <set>
#include <vector>

#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/features/feature_chain.h"
#include "solids/features/hole_class.h"
#include "solids/mesh_bodies.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// Both the type test and the cast must succeed, so a null entity or one of another type gives null
// and callers need only test the answer.
SolidClass* AsSolid(EntData* e) {
    return e && e->IsType(QEN_SOLID) ? dynamic_cast<SolidClass*>(e) : nullptr;
}

// The cache stays the property of the entity. Null covers a null entity and a type with no facet
// cache, so SolidToMesh needs just one test for both.
FaceListClass* FacetsOf(EntData* e) {
    if (SolidClass* s = AsSolid(e))
        return s->FaceList;
    if (e && e->IsType(QEN_ASURFACE))
        if (auto* surface = dynamic_cast<ASurfClass*>(e))
            return surface->FaceList;
    return nullptr;
}

// Whether every corner index of the facet lies inside its face's arrays.
bool FacetInRange(const FacetRec& f, int32_t vertices, int32_t normals) {
    for (int32_t c = 0; c < 3; ++c) {
        if (f.vertex[c] < 0 || f.vertex[c] >= vertices)
            return false;
        // Normals are checked against their own count, because a face can hold a different number
        // of normals than of vertices.
        if (f.Normal(c) < 0 || f.Normal(c) >= normals)
            return false;
    }
    return true;
}

} // namespace

int16_t SolidToMesh(EntData* entity, MeshClass** out) {
    if (!out)
        return 0;
    *out = nullptr;
    FaceListClass* faces = FacetsOf(entity);
    if (!faces || faces->GetFaceCount() <= 0)
        return 0;
    // Flattened by hand so that a facet pointing outside its face's arrays is left out.
    std::vector<DPt3D> vertices, normals;
    std::vector<MeshFace> facets;
    for (int32_t i = 0; i < faces->GetFaceCount(); ++i) {
        const int32_t nv = faces->GetVertexCountAt(i);
        const int32_t nn = faces->GetNormalCountAt(i);
        // Facet corners count from the start of their own face, so the bases are taken before this
        // face's points are appended. If the first face has 8 vertices, vBase is 8 for the second,
        // and its corner 2 becomes mesh vertex 10.
        const int32_t vBase = static_cast<int32_t>(vertices.size());
        const int32_t nBase = static_cast<int32_t>(normals.size());
        if (const DPt3D* v = faces->GetVerticesAt(i))
            vertices.insert(vertices.end(), v, v + nv);
        if (const DPt3D* n = faces->GetNormalsAt(i))
            normals.insert(normals.end(), n, n + nn);
        const FacetView f = faces->GetFacetsAt(i);
        for (int32_t k = 0; f && k < faces->GetFacetCountAt(i); ++k) {
            // Only the facet is dropped. The vertices and normals of its face stay in the lists,
            // so the bases and the indices of the other facets remain right.
            if (!FacetInRange(f[k], nv, nn))
                continue;
            MeshFace r;
            for (int32_t c = 0; c < 3; ++c) {
                r.vertex[c] = f[k].vertex[c] + vBase;
                r.normal[c] = f[k].Normal(c) + nBase;
            }
            facets.push_back(r);
        }
    }
    if (facets.empty())
        return 0;
    auto* mesh = new (std::nothrow) MeshClass();
    if (!mesh)
        return 0;
    // With null data these calls only size the arrays. The points are copied in further down, once
    // each allocation and count has been checked.
    mesh->SetVertices(nullptr, static_cast<int32_t>(vertices.size()));
    mesh->SetNormals(nullptr, static_cast<int32_t>(normals.size()));
    // The copies below write as many points as the lists hold, so a null or shorter array must
    // stop here. AssignFaces runs last in the test, when both arrays are known to be there; on
    // failure the mesh is deleted and *out stays null.
    if (!mesh->Vertices || !mesh->Normals ||
        mesh->VertexCount != static_cast<int32_t>(vertices.size()) ||
        mesh->NormalCount != static_cast<int32_t>(normals.size()) ||
        !mesh->AssignFaces(facets.data(), static_cast<int32_t>(facets.size()))) {
        delete mesh;
        return 0;
    }
    std::copy(vertices.begin(), vertices.end(), mesh->Vertices);
    std::copy(normals.begin(), normals.end(), mesh->Normals);
    *out = mesh;
    return 1;
}

int16_t SolidFromMesh(EntData* mesh, SolidClass** out) {
    if (!out)
        return 0;
    *out = nullptr;
    auto* solid = new (std::nothrow) SolidClass();
    // Once out has been given, this is the only failure that leaves *out null. After any later 0
    // the caller still holds a solid and has to delete it.
    if (!solid)
        return 0;
    solid->SetKind(SOLID_KIND_BODY);
    *out = solid;
    if (!mesh || !GEI_MeshToSolid(mesh, solid))
        return 0;
    return solid->Regenerate();
}

void Solid_CopyAttributes(EntData* source, EntData* target) {
    if (source && target)
        EntData::CopyAttributes(source, target);
}

int16_t CopySolidData(EntData* source, EntData* target) {
    // A missing entity is not treated as a failure: nothing is copied and the answer is still 1.
    if (!source || !target)
        return 1;
    if (AsSolid(source))
        LinkMgr::PropagateChange(0, target);
    EntData::CopyAttributes(source, target);
    RENU_CopyMaterialBetween(source, target, 0);
    TransferDecals(source, target);
    return 1;
}

int16_t Solid_DrawBody(EntData* entity) {
    GEI_DrawEntityBody(entity);
    return 1;
}

int16_t Solid_HighlightSubEntity(EntData* entity, int32_t id) {
    return GEI_HighlightSubEntity(id, entity, 1);
}

int32_t Solid_FacetEntity(EntData* entity, const FacetParams* params, int16_t countOnly,
                          int32_t* nodeCount, int16_t fullTolerance) {
    const int32_t polygons =
        GEI_FacetEntity(entity, params, countOnly != 0, fullTolerance != 0, nodeCount);
    // The facets made are the ones the entity is drawn with until it is faceted again; left
    // stale, the next drawing would facet it once more by its own quality.
    if (polygons > 0 && !countOnly) {
        if (auto* solid = dynamic_cast<SolidClass*>(entity))
            solid->FacetsStale = 0;
        else if (auto* surface = dynamic_cast<ASurfClass*>(entity))
            surface->FacetsStale = 0;
    }
    return polygons;
}

// Unlike Solid_FacetEntity this leaves FacetsStale as it was and asks for no node count.
int32_t Solid_FacetForExport(EntData* entity, const FacetParams* params, int16_t countOnly,
                             int16_t fullTolerance) {
    return GEI_FacetEntity(entity, params, countOnly != 0, fullTolerance != 0, nullptr);
}

bool Solid_EntityClosestPoint(EntData* entity, const Pt3D& position, Pt3D* point, double* u,
                              double* v, int32_t* faceId) {
    // The results go into locals first, so a failed search leaves the caller's point, parameters
    // and face id untouched. Each output may be null; without faceId the search starts from -1.
    Pt3D at;
    double pu = 0.0, pv = 0.0;
    int32_t face = faceId ? *faceId : -1;
    if (!entity || !GEI_EntityClosestPoint(entity, position, &at, &pu, &pv, &face))
        return false;
    if (point)
        *point = at;
    if (u)
        *u = pu;
    if (v)
        *v = pv;
    if (faceId)
        *faceId = face;
    return true;
}

int16_t Solid_IsClosed(EntData* entity, double* volume) {
    return GEI_IsClosedEntity(entity, volume);
}

namespace {

bool IsHoleKind(const SolidClass* s) {
    return s && s->GetKind() >= 212 && s->GetKind() <= 214;
}

// The entity itself or, depth first through its solid parents, the first hole whose point 0
// lies on the given point.
SolidClass* HoleAt(EntData* entity, const Pt3D& at, std::set<EntData*>& seen) {
    // An entity can be reached through several parents. The set lets each be visited once, which
    // also ends the recursion if the links form a loop.
    if (!entity || !seen.insert(entity).second)
        return nullptr;
    SolidClass* s = AsSolid(entity);
    // Each axis is compared by itself, within 1e-6. A hole at x = 10 matches a point at x =
    // 10.0000005 (off by 5e-7) but not one at x = 10.00001 (off by 1e-5).
    if (IsHoleKind(s) && s->NumDefPts > 0 && s->Pts && std::fabs(s->Pts[0].x - at.x) <= 1e-6 &&
        std::fabs(s->Pts[0].y - at.y) <= 1e-6 && std::fabs(s->Pts[0].z - at.z) <= 1e-6)
        return s;
    // The starting entity may be of any type, but only solid parents are followed. The first match
    // in link order ends the search, so the link order decides between two holes on the same
    // point.
    for (LinkRecord* r = entity->Links; r; r = r->next)
        if (r->direction == LINK_DIR_TO_PARENT && AsSolid(r->other))
            if (SolidClass* found = HoleAt(r->other, at, seen))
                return found;
    return nullptr;
}

} // namespace

int16_t Solid_MoveDefinitionPoint(EntData* entity, int16_t mode, int32_t index, const Pt3D& point) {
    if (!entity)
        return 1;
    EntData* worked = entity;
    // An index out of range, or an entity without points, moves nothing; the entity is still drawn
    // and announced as changed below.
    if (index >= 0 && index < entity->NumDefPts && entity->Pts) {
        std::set<EntData*> seen;
        // The hole is found by position, so this has to run while the entity's point still has its
        // old value.
        SolidClass* hole = HoleAt(entity, entity->Pts[index], seen);
        if (hole) {
            // Mode 2 measures from the hole's own point 0. With the hole at (10, 0, 5) and point
            // (3, 0, 0) the target is (13, 0, 5); in any other mode it is (3, 0, 0) itself.
            const Pt3D target = mode == 2 ? Pt3D(hole->Pts[0].x + point.x, hole->Pts[0].y + point.y,
                                                 hole->Pts[0].z + point.z)
                                          : point;
            EntData* placement = nullptr;
            if (LINK_GetPLink(hole->Links, LINK_HOLE_POSITION, 1, &placement) && placement) {
                Pt3D at;
                double u = 0.0, v = 0.0;
                // The search begins on the face the hole already sits on, so the hole stays on
                // that face while it is moved.
                int32_t face = hole->RefId1;
                if (Solid_EntityClosestPoint(placement, target, &at, &u, &v, &face)) {
                    // The face, its two parameters and the point describe one position and are
                    // replaced together. The point stored is the closest one on the body, not the
                    // target asked for. When the search fails all four stay as they were.
                    hole->RefId1 = face;
                    hole->Dim[5] = u;
                    hole->Dim[6] = v;
                    hole->Pts[0] = at;
                }
            }
            // From here on the hole is the entity drawn and announced as changed. The point of the
            // entity passed in is not written in this branch.
            worked = hole;
        } else if (mode == 2) {
            entity->Pts[index].x += point.x;
            entity->Pts[index].y += point.y;
            entity->Pts[index].z += point.z;
        } else {
            entity->Pts[index] = point;
        }
    }
    worked->Draw(4);
    worked->Changed();
    worked->Draw(5);
    return 1;
}
