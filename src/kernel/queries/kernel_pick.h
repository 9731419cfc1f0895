// Where a body is: vertex positions, closest points on faces, distances between bodies, ray
// picks of faces and edges, and face evaluation by face id. World space throughout.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// The world positions of the body's vertices in kernel order, at most max. 1 when there is a
// body (the count may be 0), else 0.
int16_t KernelGetVertexPositions(BodyData* body, Pt3D* points, int32_t max, int32_t* count);
// The world position of a vertex reference; false when it names no vertex of its body.
bool KernelVertexPosition(const KernelRef& vertex, Pt3D* position);

// The point of the body's faces (or of the one face whose id *faceId names, unless it is -1)
// closest to the position, with its surface parameters; the first face wins a tie and a
// distance of exactly 0 ends the search. The winning face's id is written back. 1 when a
// face won.
int16_t GEI_ClosestPointOnFaces(BodyData* body, const Pt3D& position, Pt3D* point, double* u,
                                double* v, int32_t* faceId);
// The surface parameters of the point of the face with that id closest to the position; true
// on success. False without such a face, or on a kernel failure, which goes to *failure when
// given (for the caller to report).
bool KernelClosestPointOnFace(BodyData* body, int32_t faceId, const Pt3D& position, double* u,
                              double* v, KernelResult* failure = nullptr);
// The minimum distance between two bodies and a point on each. 1 on success.
int16_t KernelDistance(BodyData* a, BodyData* b, Pt3D* pointA, Pt3D* pointB, double* distance);
// The distance from a point to a body and the body's closest point. 1 on success.
int16_t KernelPointDistance(BodyData* body, const Pt3D& point, Pt3D* closest, double* distance);

// A face hit of a ray: world point, ray parameter and face id.
struct KernelRayHit {
    Pt3D point;
    double t = 0.0;
    int32_t faceId = -1;
    int32_t faceIndex = 0;  // 1-based in kernel order
    double u = 0.0, v = 0.0;  // surface parameters of the hit
};
inline constexpr int32_t kMaxRayHits = 20;
// The faces a ray from origin along direction meets (within radius), nearest first, at most
// max. Returns the number recorded.
int32_t KernelRayHits(BodyData* body, const Pt3D& origin, const Pt3D& direction, double radius,
                      KernelRayHit* hits, int32_t max);

// Ray pick. Mode 1: the first face hit (point, normal as the face is oriented, u, v, its id);
// result 1, 0 without a hit. Mode 2: the first edge within radius of the ray (id, the closest
// point on the edge; for a straight edge also its midpoint in point[1], result 2); result 1
// for other edges, 0 without a hit. Mode 3: the face with *id: the last hit on it gives point,
// normal, u and v; 0 when no face has the id or the ray misses it. point must have room for
// two points in mode 2.
int16_t KernelRayPick(BodyData* body, int16_t mode, const double direction[3],
                    const double origin[3], double radius, Pt3D* point, Pt3D* vector, double* u,
                    double* v, int32_t* id);

// Position and normal (as the face is oriented) of the face with that id at (u, v). When both
// u and v are above 1000 they are read as 1000 plus a fraction of the face's parameter box.
// 1 on success, 0 when no face has the id or the surface has no normal there.
int16_t GEI_EvalFace(BodyData* body, int32_t faceId, double u, double v, Pt3D* point,
                     Pt3D* normal);
