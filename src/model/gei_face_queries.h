// Faces of an entity's body evaluated and classified (kernel/queries/face_queries.h on the body that
// GEI_GetEntity gives): position and normal, principal curvatures, curvatures at many points,
// the nearest face point, face kinds, the neighbour across a face's first edge, trimmed
// surfaces, face counts and where a curve meets the faces. None of
// them changes the body or reports to the user unless a line says so.
#pragma once

#include <cstdint>

#include "kernel/queries/face_queries.h"
#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// The marker every curvature pair of GEI_EvalFacePoints starts with; a pair no face evaluated
// keeps it.
inline constexpr double kCurvatureNotEvaluated = 0.1234;

// Position and normal of the first face at (u, v): fractions of its parameter box with
// byFraction set, else surface parameters; the normal follows the face's sense. 0 without a
// body or face; 1 otherwise, with zero vectors when the kernel failed to evaluate.
int16_t GEI_EvalFaceAtFraction(EntData* entity, double u, double v, Pt3D* position, Pt3D* normal,
                               int16_t byFraction);
// The two principal curvatures of the face with the id at fractions of its parameter box
// (larger first; above 1e12 in magnitude answered as 0). 0 without a body or such a face; 1
// otherwise, with zero curvatures when the kernel failed to evaluate.
int16_t GEI_EvalFaceByIdAtFraction(EntData* entity, int32_t faceId, double u, double v,
                                   double* k1, double* k2);
// For n points (doubles, else floats), the curvature pairs on the first face of the body that
// has a surface; pairs start as kCurvatureNotEvaluated. dirs (when given) receives the product
// of the two principal directions. Nothing without point arrays or a body.
void GEI_EvalFacePoints(EntData* entity, int32_t n, double* curvatures, const Pt3D* points,
                        const float* floats, Pt3D* dirs);
// The face point nearest to the position (world) and the surface derivatives along u and v
// there (body coordinates); the outputs stay zero vectors when no face point is accepted.
void GEI_ProjectPointToFaces(EntData* entity, const Pt3D& position, Pt3D* nearest, Pt3D* du,
                             Pt3D* dv);
// The face kind (KernelFaceKind) of the face (id -1: the first face) with its key point and
// direction; both reals are 0. With a count output the body's faces are counted into it.
int16_t GEI_GetFaceGeometry(EntData* entity, int32_t faceId, Pt3D* point, Pt3D* direction,
                            double* real1, double* real2, int32_t* faceCount);
// The id of the face's first edge and of the face across it; 1 when that edge has two or more
// faces, else 0 (both outputs 0 first).
int16_t GEI_GetFaceEdgeIds(EntData* entity, int32_t faceId, int32_t* edgeId,
                           int32_t* neighbourId);
// 1 when the entity's body has more than one loop or its first face does not fill the corners
// of its parameter box; the loop count into *loops when the loops were listed.
int16_t GEI_IsTrimmedSurface(EntData* entity, int32_t* loops);
// 1 when the surface point at (u, v) lies on an edge curve of the face.
int16_t GEI_IsPointOnFaceEdges(const KernelRef& face, double u, double v);
// The number of faces of the entity's body; 0 (count untouched) without a body.
int16_t GEI_CountFaces(EntData* entity, int32_t* count);
// The points where the curve crosses the faces of the entity's body, at most capacity; 1 done
// (also when the curve has no kernel edge: no points), 0 without a body or when the kernel
// failed on a face.
int16_t GEI_IntersectCurveWithFaces(EntData* entity, EntData* curve, int16_t capacity,
                                    Pt3D* points, int32_t* count);
