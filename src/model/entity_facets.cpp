// Faceting of solids and kernel surfaces into their face lists through the kernel faceter: the
// receivers that key the faces by id, the run with its memory, error and interruption rules,
// the orientation pass and the RAW facet export.
#include "model/entity_facets.h"

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "base/alert_sink.h"
#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "base/run_state.h"
#include "base/win_memory.h"
#include "document/ent_data.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_parallel_run.h"
#include "kernel/exchange/raw_facets.h"
#include "math/point_geometry.h"
#include "model/body_entity.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"

namespace {

// The application error codes that end a run without a message.
constexpr int16_t kErrorOutOfMemory = -100;
constexpr int16_t kErrorInterrupted = 333;

// A normal whose coordinates sum in magnitude below this counts as missing.
constexpr double kZeroNormal = 0.00001;

// The band of edge-direction products a well-shaped facet has at least twice.
constexpr double kShapeLow = 0.1;
constexpr double kShapeHigh = 0.5;

// The entity when it keeps its body's facets (solids and kernel surfaces), else null.
BodyEntity* Faceted(EntData* e) {
    auto* body = dynamic_cast<BodyEntity*>(e);
    return body && body->KeepsFacets() ? body : nullptr;
}

FaceListClass* FaceListOf(EntData* e) {
    BodyEntity* body = Faceted(e);
    return body ? body->FacetCache() : nullptr;
}

// Empties the entity's face list and marks it for refaceting.
void DropFaceList(EntData* e) {
    if (BodyEntity* body = Faceted(e))
        body->DropFacets();
}

Pt3D Of(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

} // namespace

// ---- receivers ------------------------------------------------------------------------------

bool EntityMeshSink::Abort() {
    error_ = true;
    return false;
}

bool EntityMeshSink::BeginFace(int32_t faceId, int32_t nodeCount, int32_t triangleCount) {
    faceId_ = faceId;
    skipFace_ = nodeCount <= 0 || triangleCount <= 0;
    if (skipFace_)
        return true;
    if (!countOnly_ && target_ != nullptr && !error_) {
        if (!BeginTargetFace(faceId, nodeCount, triangleCount))
            return Abort();
        vertexBase_ = TargetVertexCount(faceId);
    }
    if (!error_) {
        polygons_ += triangleCount;
        nodes_ += nodeCount;
    }
    return !error_;
}

bool EntityMeshSink::AddNode(const Pt3D& position, const Pt3D& normal) {
    Progress().Advance(kProgressSpinner);
    if (Storing() && !AddTargetNode(faceId_, position, normal))
        return Abort();
    if (gRunState.errorCode == kErrorOutOfMemory)
        return Abort();
    return true;
}

bool EntityMeshSink::AddFacet(int32_t a, int32_t b, int32_t c) {
    StartPolygon();
    AddCorner(a);
    AddCorner(b);
    AddCorner(c);
    return EndPolygon();
}

bool EntityMeshSink::AddFace(int32_t faceId, const std::vector<Pt3D>& points, const std::vector<Pt3D>& normals,
                             const std::vector<std::array<int32_t, 3>>& triangles) {
    if (triangles.empty() || points.empty() || normals.size() != points.size())
        return BeginFace(faceId, 0, 0);
    if (!BeginFace(faceId, static_cast<int32_t>(points.size()), static_cast<int32_t>(triangles.size())))
        return false;
    // A spinner step per node, as one by one; running out of memory stops the run there.
    for (size_t i = 0; i < points.size(); ++i) {
        Progress().Advance(kProgressSpinner);
        if (gRunState.errorCode == kErrorOutOfMemory)
            return Abort();
    }
    if (Storing() && !AddTargetFace(faceId_, points, normals, triangles, vertexBase_))
        return Abort();
    if (gRunState.errorCode == kErrorOutOfMemory)
        return Abort();
    return true;
}

bool EntityMeshSink::AddTargetFace(int32_t faceId, const std::vector<Pt3D>& points, const std::vector<Pt3D>& normals,
                                   const std::vector<std::array<int32_t, 3>>& triangles, int32_t vertexBase) {
    for (size_t i = 0; i < points.size(); ++i)
        if (!AddTargetNode(faceId, points[i], normals[i]))
            return false;
    for (const auto& t : triangles) {
        const int32_t corners[4] = {vertexBase + t[0], vertexBase + t[1], vertexBase + t[2], -1};
        if (!AddTargetFacet(faceId, corners))
            return false;
    }
    return true;
}

void EntityMeshSink::StartPolygon() {
    cornerCount_ = 0;
    for (int32_t i = 0; i < 4; ++i)
        corners_[i] = -1;
}

void EntityMeshSink::AddCorner(int32_t nodeId) {
    if (cornerCount_ < kFacetMaxCorners)
        corners_[cornerCount_++] = nodeId;
}

bool EntityMeshSink::EndPolygon() {
    bool ok = true;
    if (Storing()) {
        int32_t stored[4];
        for (int32_t i = 0; i < 3; ++i)
            stored[i] = vertexBase_ + corners_[i];
        stored[3] = corners_[3] == -1 ? -1 : vertexBase_ + corners_[3];
        if (!AddTargetFacet(faceId_, stored))
            ok = Abort();
        else if (gRunState.errorCode == kErrorOutOfMemory)
            ok = Abort();
    }
    StartPolygon();
    return ok && !error_;
}

// ---- faceting runs --------------------------------------------------------------------------

namespace {

// The refinements a faceting of the entity's body runs with.
void AttachRefinement(EntData* entity, BodyData* body, const FacetParams* params, bool fullTolerance) {
    const BodyEntity* faceted = Faceted(entity);
    if (faceted && faceted->FacetsWithOwnRefinement())
        fullTolerance = true;
    const FacetParams p = params ? *params : GEI_DefaultRefinement();
    GEI_SetRefinement(body, &p, fullTolerance ? 1 : 0);
}

}  // namespace

namespace {

// The jobs' bodies with their refinements attached, ready for the meshing.
std::vector<BodyData*> PremeshBodies(const std::vector<FacetJob>& jobs) {
    std::vector<BodyData*> bodies;
    bodies.reserve(jobs.size());
    for (const FacetJob& job : jobs) {
        if (Faceted(job.entity) == nullptr)
            continue;
        BodyData* body = GEI_GetEntity(job.entity);
        if (!KernelIsBody(body))
            continue;
        AttachRefinement(job.entity, body, &job.params, job.fullTolerance);
        bodies.push_back(body);
    }
    return bodies;
}

}  // namespace

void GEI_PremeshEntities(const std::vector<FacetJob>& jobs) {
    if (Win_GetFreeMemory(nullptr) < kFacetMinFreeMemory)
        return;
    KernelEnsureMeshes(PremeshBodies(jobs));
}

std::unique_ptr<KernelMeshRun> GEI_StartPremeshEntities(const std::vector<FacetJob>& jobs) {
    if (jobs.empty() || Win_GetFreeMemory(nullptr) < kFacetMinFreeMemory)
        return nullptr;
    return std::make_unique<KernelMeshRun>(PremeshBodies(jobs));
}

int32_t GEI_FacetEntity(EntData* entity, const FacetParams* params, bool countOnly,
                        bool fullTolerance, int32_t* nodeCount) {
    if (nodeCount)
        *nodeCount = 0;
    if (Win_GetFreeMemory(nullptr) < kFacetMinFreeMemory)
        return 0;
    BodyData* body = GEI_GetEntity(entity);
    if (Faceted(entity) == nullptr || !KernelIsBody(body))
        return 0;
    AttachRefinement(entity, body, params, fullTolerance);
    int32_t nodes = 0;
    const int32_t polygons = GEI_FacetIntoEntity(entity, body, countOnly, &nodes);
    // The refinements stay attached only while memory is too short to take them off.
    if (polygons > 0 && Win_GetFreeMemory(nullptr) > kFacetMinFreeMemory)
        KernelDetachRefinements(body);
    if (nodeCount)
        *nodeCount = nodes;
    return polygons;
}

int32_t GEI_FacetIntoEntity(EntData* entity, BodyData* body, bool countOnly, int32_t* nodeCount) {
    if (nodeCount)
        *nodeCount = 0;
    BodyEntity* faceted = Faceted(entity);
    if (faceted == nullptr || body == nullptr)
        return 0;
    DropFaceList(entity);
    std::unique_ptr<EntityMeshSink> sink(faceted->NewMeshSink(countOnly));
    if (!sink)
        return 0;
    // Only what happens during the run counts: an error code left from earlier work is put
    // back afterwards unless the run set one of its own.
    const int16_t codeBefore = gRunState.errorCode;
    gRunState.errorCode = 0;
    const KernelResult r = KernelFacetBody(body, nullptr, 0, *sink);
    if (r.ok())
        KernelDropMeshAfterFaceting(body);
    int32_t polygons = sink->PolygonTotal();
    int32_t nodes = sink->NodeTotal();
    const int16_t code = gRunState.errorCode;
    const bool interrupted = code == kErrorOutOfMemory || code == kErrorInterrupted;
    bool failed = false;
    if (interrupted) {
        polygons = 0;
        nodes = 0;
        failed = true;
        if (sink->Failed())
            gRunState.errorCode = kErrorOutOfMemory;
    }
    if (!r.ok()) {
        if (!interrupted) {
            GEI_ReportError(r, entity, nullptr);
            sink->TargetRunFailed();
        }
        polygons = 0;
        nodes = 0;
        failed = true;
    } else if (!countOnly) {
        Alerts().MemoryFiguresChanged();
    }
    if (sink->Failed()) {
        polygons = 0;
        nodes = 0;
        failed = true;
    }
    if (gRunState.errorCode == 0)
        gRunState.errorCode = codeBefore;
    // Never half a face list: a failed run leaves it empty, to be made again.
    if (failed)
        DropFaceList(entity);
    else if (nodes > 0)
        GEI_OrientFacets(entity);
    if (nodeCount)
        *nodeCount = nodes;
    return polygons;
}

// ---- facet parameters ----------------------------------------------------------------------

FacetJob FacetJobOf(EntData* entity) {
    FacetJob job;
    job.entity = entity;
    int16_t refine = 0;
    GetFacetParams(entity, &job.params, &refine);
    job.fullTolerance = refine != 0;
    return job;
}

int16_t GetFacetParams(EntData* entity, FacetParams* params, int16_t* flag) {
    FacetParams p;
    p.normalTolerance = 20.0;
    int16_t own = 0;
    if (entity) {
        // The diagonal of the body's box sets the edge limit of the two finest qualities only;
        // the box (an exact one, costly on curved bodies) is not computed for the others.
        const auto diagonalOf = [entity]() {
            Pt3D low(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
            Pt3D high(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
            BodyData* body = GEI_GetEntity(entity);
            if (!(body && KernelBodyBox(body, &low, &high)))
                entity->GetExtents(2, &low, &high);
            const Pt3D d = Pt3DSubtract(&high, &low);
            return low.x <= high.x ? d.Length() : 0.0;
        };
        switch (entity->Header.displayQuality) {
        case 1:
            p.normalTolerance = 20.0;
            break;
        case 2:
            p.normalTolerance = 16.0;
            break;
        case 3:
            p.normalTolerance = 12.0;
            break;
        case 4:
            p.gridAspect = 6.0;
            p.normalTolerance = 5.0;
            p.maxEdgeLength = diagonalOf() / 45.0;
            break;
        case 5:
            p.gridAspect = 7.0;
            p.normalTolerance = 7.0;
            p.maxEdgeLength = diagonalOf() / 10.0;
            break;
        default:
            break;
        }
        if (const BodyEntity* faceted = Faceted(entity))
            own = faceted->FacetsWithOwnRefinement() ? 1 : 0;
    }
    if (!own)
        p.maxEdgeLength = 0.0;
    if (params)
        *params = p;
    if (flag)
        *flag = own;
    return 1;
}

// ---- orientation ----------------------------------------------------------------------------

bool IsWellShapedFacet(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3) {
    Pt3D d12 = p2 - p1, d13 = p3 - p1, d23 = p3 - p2, d31 = p1 - p3;
    d12.Normalize();
    d13.Normalize();
    d23.Normalize();
    d31.Normalize();
    const double products[3] = {Dot(d12, d13), Dot(d12, d23), Dot(d23, d31)};
    int32_t inBand = 0;
    for (double v : products)
        inBand += v > kShapeLow && v <= kShapeHigh;
    return inBand >= 2;
}

Pt3D GetFacetCornerNormal(int32_t index, DPt3D* normals, int32_t normalCount) {
    if (normals == nullptr || index < 0 || index >= normalCount)
        return Pt3D();
    const Pt3D read = Of(normals[index]);
    if (std::fabs(read.x) + std::fabs(read.y) + std::fabs(read.z) < kZeroNormal &&
        index + 1 < normalCount)
        normals[index] = normals[index + 1];
    return read;
}

bool FacetAgreesWithNormals(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& n1,
                            const Pt3D& n2, const Pt3D& n3) {
    Pt3D plane;
    NormalOfThreePoints(&plane, &p1, &p2, &p3);
    Pt3D average = n1 + n2 + n3;
    average.Normalize();
    return Dot(plane, average) >= 0.0;
}

// The fewest faces worth orienting several at a time.
constexpr int32_t kParallelOrientFaces = 16;

void GEI_OrientFaceFacets(FaceRecord* face) {
    if (face == nullptr)
        return;
    const FacetView facets = face->Facets();
    const DPt3D* vertices = face->Vertices();
    DPt3D* normals = face->Normals();
    const int32_t facetCount = facets.Count();
    const int32_t vertexCount = face->VertexCount(), normalCount = face->NormalCount();
    if (!facets || vertices == nullptr || normals == nullptr)
        return;
    auto usable = [&](const FacetRec& f) {
        for (int32_t c = 0; c < 3; ++c)
            if (f.vertex[c] < 0 || f.vertex[c] >= vertexCount || f.Normal(c) < 0 ||
                f.Normal(c) >= normalCount)
                return false;
        return true;
    };
    int32_t test = facetCount / 2;
    for (int32_t i = 0; i < facetCount; ++i) {
        const FacetRec f = facets[i];
        if (!usable(f))
            continue;
        for (int32_t c = 0; c < 3; ++c)
            GetFacetCornerNormal(f.Normal(c), normals, normalCount);
        if (IsWellShapedFacet(Of(vertices[f.vertex[0]]), Of(vertices[f.vertex[1]]),
                              Of(vertices[f.vertex[2]]))) {
            test = i;
            break;
        }
    }
    const FacetRec t = facets[test];
    if (!usable(t))
        return;
    const Pt3D n1 = GetFacetCornerNormal(t.Normal(0), normals, normalCount);
    const Pt3D n2 = GetFacetCornerNormal(t.Normal(1), normals, normalCount);
    const Pt3D n3 = GetFacetCornerNormal(t.Normal(2), normals, normalCount);
    if (FacetAgreesWithNormals(Of(vertices[t.vertex[0]]), Of(vertices[t.vertex[1]]),
                               Of(vertices[t.vertex[2]]), n1, n2, n3))
        return;
    face->ReverseFacets();
}

void GEI_OrientFacets(EntData* entity) {
    FaceListClass* list = FaceListOf(entity);
    if (list == nullptr)
        return;
    // Each face is oriented on its own (its facets and normals alone are touched), so a body of
    // many faces has them oriented several at a time: a face without a well-shaped facet (a
    // bore's strip, a plate's ear-clipped triangles) has all its facets looked at.
    const int32_t count = list->GetFaceCount();
    if (count >= kParallelOrientFaces) {
        KernelRunParallel(count, [list](int i) { GEI_OrientFaceFacets(list->GetRecordAt(i)); });
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        GEI_OrientFaceFacets(list->GetRecordAt(i));
}

// ---- RAW export -----------------------------------------------------------------------------

int32_t GEI_WriteRawFacets(qenList* entities, std::FILE* file, int32_t* bodyCount) {
    if (bodyCount)
        *bodyCount = 0;
    if (file == nullptr || entities == nullptr)
        return 0;
    std::vector<BodyData*> bodies;
    for (int32_t i = 0; i < entities->GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(entities->GetItem(i));
        BodyData* body = GEI_GetEntity(entity);
        if (KernelIsBody(body))
            bodies.push_back(body);
    }
    if (bodies.empty())
        return 0;
    int32_t polygons = 0;
    const KernelResult r = KernelWriteRawFacets(bodies.data(), static_cast<int32_t>(bodies.size()),
                                                file, &polygons);
    if (r.code == KERR_BAD_ARGUMENT)
        return 0;
    if (bodyCount)
        *bodyCount = static_cast<int32_t>(bodies.size());
    return polygons;
}
