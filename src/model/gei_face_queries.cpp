// The entity forms of the face queries: each finds the entity's body and asks the kernel
// (kernel/queries/face_queries.h).
#include "model/gei_face_queries.h"

#include <vector>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/matrix3d.h"
#include "model/entity_wires.h"
#include "model/gei_entity.h"

namespace {

// The face with the id, or the first face for -1.
KernelRef FaceById(BodyData* body, int32_t faceId) {
    // Places count from 1, so -1 becomes place 1 and never reaches the id search. Among the
    // queries here only GEI_GetFaceGeometry comes through this helper; the others that take a face
    // id hand it straight to GEI_FindFace.
    if (faceId == -1)
        return KernelFaceAt(body, 1);
    return GEI_FindFace(body, faceId, 0);
}

}  // namespace

int16_t GEI_EvalFaceAtFraction(EntData* entity, double u, double v, Pt3D* position, Pt3D* normal,
                               int16_t byFraction) {
    const KernelRef face = KernelFaceAt(GEI_GetEntity(entity), 1);
    if (face.IsNull())
        return 0;
    // The kernel writes into locals, so either output may be null and the caller's points change
    // only once the outcome is settled.
    Pt3D p, n;
    // A failed evaluation answers zero vectors, as the callers expect an answer of 1.
    if (!KernelEvalFaceAt(face, u, v, byFraction != 0, &p, &n)) {
        p.Clear();
        n.Clear();
    }
    if (position)
        *position = p;
    if (normal)
        *normal = n;
    return 1;
}

int16_t GEI_EvalFaceByIdAtFraction(EntData* entity, int32_t faceId, double u, double v,
                                   double* k1, double* k2) {
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr)
        return 0;
    // A face that is not found returns before k1 and k2 are written, so the caller's values stay
    // as they were.
    const KernelRef face = GEI_FindFace(body, faceId, 0);
    if (face.IsNull())
        return 0;
    double a = 0.0, b = 0.0;
    // Both values are reset together, so a failed evaluation cannot leave one usable curvature
    // beside a stale one.
    if (!KernelFaceCurvaturesAt(face, u, v, &a, &b))
        a = b = 0.0;
    if (k1)
        *k1 = a;
    if (k2)
        *k2 = b;
    return 1;
}

void GEI_EvalFacePoints(EntData* entity, int32_t n, double* curvatures, const Pt3D* points,
                        const float* floats, Pt3D* dirs) {
    // This return and the next one come before the fill, so without points or a body the
    // curvatures do not hold the marker either.
    if (points == nullptr && floats == nullptr)
        return;
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr || curvatures == nullptr || n <= 0)
        return;
    // Two values belong to each point: n = 3 fills indexes 0 to 5. The fill must come before the
    // kernel call, which is given the same marker, because a pair that no face evaluates is
    // recognised by it afterwards.
    for (int32_t i = 0; i < 2 * n; ++i)
        curvatures[i] = kCurvatureNotEvaluated;
    KernelEvalFacePoints(body, n, curvatures, points, floats, dirs, kCurvatureNotEvaluated);
}

void GEI_ProjectPointToFaces(EntData* entity, const Pt3D& position, Pt3D* nearest, Pt3D* du,
                             Pt3D* dv) {
    // Cleared before the body is looked up, so an entity without a body also answers zero vectors.
    for (Pt3D* out : {nearest, du, dv})
        if (out)
            out->Clear();
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr)
        return;
    KernelProjectPointToFaces(body, position, nearest, du, dv);
}

int16_t GEI_GetFaceGeometry(EntData* entity, int32_t faceId, Pt3D* point, Pt3D* direction,
                            double* real1, double* real2, int32_t* faceCount) {
    if (real1)
        *real1 = 0.0;
    if (real2)
        *real2 = 0.0;
    if (point)
        point->Clear();
    if (direction)
        direction->Clear();
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr)
        return KFACE_NONE;
    // Counted before the face is looked up: an unknown id still yields the body's face count,
    // while a missing body leaves the count untouched.
    if (faceCount)
        *faceCount = KernelCount(body, KernelKind::Face);
    const KernelRef face = FaceById(body, faceId);
    if (face.IsNull())
        return KFACE_NONE;
    return KernelFaceGeometry(face, point, direction);
}

int16_t GEI_GetFaceEdgeIds(EntData* entity, int32_t faceId, int32_t* edgeId,
                           int32_t* neighbourId) {
    if (edgeId)
        *edgeId = 0;
    if (neighbourId)
        *neighbourId = 0;
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr)
        return 0;
    const KernelRef face = GEI_FindFace(body, faceId, 0);
    if (face.IsNull())
        return 0;
    return KernelFaceFirstEdgeNeighbour(face, edgeId, neighbourId);
}

int16_t GEI_IsTrimmedSurface(EntData* entity, int32_t* loops) {
    // A null entity leaves *loops unwritten, so a caller that reads it must set it beforehand.
    if (entity == nullptr)
        return 0;
    return KernelIsTrimmedSurface(GEI_GetEntity(entity), loops);
}

int16_t GEI_IsPointOnFaceEdges(const KernelRef& face, double u, double v) {
    return KernelIsPointOnFaceEdges(face, u, v);
}

int16_t GEI_CountFaces(EntData* entity, int32_t* count) {
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr)
        return 0;
    // The return value tells only that a body exists; a body without faces gives 1 with a count of
    // 0.
    if (count)
        *count = KernelCount(body, KernelKind::Face);
    return 1;
}

int16_t GEI_IntersectCurveWithFaces(EntData* entity, EntData* curve, int16_t capacity,
                                    Pt3D* points, int32_t* count) {
    if (count)
        *count = 0;
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr)
        return 0;
    KernelRef edge;
    BodyData* wire = nullptr;
    // A curve that yields no wire counts as having no crossings, so the answer is 1 with the count
    // already 0.
    if (curve == nullptr || !GEI_MakeCurveEntity(curve, &edge, &wire) || wire == nullptr)
        return 1;
    // The wire is temporary and this function owns it. The holder must outlive the intersection
    // below, since the fallback edge refers into the wire.
    BodyHolder held(wire);
    // When no particular edge was named, the wire's edge at place 1 stands for the curve.
    if (edge.IsNull())
        edge = KernelRef{wire, KernelKind::Edge, 1};
    return KernelIntersectEdgeWithFaces(edge, body, capacity, points, count) ? 1 : 0;
}
