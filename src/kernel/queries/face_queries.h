// Faces of a body evaluated and classified: position and normal at surface parameters or
// fractions of the face's parameter box, principal curvatures, the nearest face point with
// its derivatives, iso-parameter lines clipped to a face, the kind of a face with its key
// point and direction, the neighbour across a face's first edge, trimmed surfaces, and where
// an edge meets the faces. Positions are in world space unless a line says body coordinates
// (world positions mapped back through the inverse of the body transform). Nothing throws.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// Face kinds of KernelFaceGeometry.
enum KernelFaceKind : int16_t {
    KFACE_NONE = 0,    // no body or no face
    KFACE_PLANE = 1,
    KFACE_CONE = 2,    // cones and cylinders
    KFACE_SPHERE = 3,
    KFACE_TORUS = 4,
    KFACE_OTHER = 5,
};

// Principal curvatures larger than this in magnitude are answered as 0.
inline constexpr double kCurvatureCap = 1e12;
// A point closer than this to an edge curve lies on it (KernelIsPointOnFaceEdges).
inline constexpr double kPointOnEdgeTol = 0.001;

// The face (1-based in kernel order) as a reference; null when out of range.
KernelRef KernelFaceAt(BodyData* body, int32_t index);

// The parameter box of the face: the ranges of its boundary in the surface's parameters.
bool KernelFaceParamBox(const KernelRef& face, double* u0, double* u1, double* v0, double* v1);

// Position and unit normal (against the surface normal for a reversed face) at (u, v): surface
// parameters, or with byFraction fractions of the parameter box (not clamped). false when the
// face is missing or the evaluation failed; the outputs are then untouched.
bool KernelEvalFaceAt(const KernelRef& face, double u, double v, bool byFraction, Pt3D* position,
                      Pt3D* normal);
// The two principal curvatures of the face's surface at fractions of the parameter box, the
// larger first, positive where the surface curves away from its normal (a convex surface);
// a magnitude above kCurvatureCap gives 0. false when the evaluation failed.
bool KernelFaceCurvaturesAt(const KernelRef& face, double uFraction, double vFraction,
                            double* k1, double* k2);
// For each point i whose first curvature still holds the marker value, the foot on the first
// face of the body that has a surface: the principal curvatures (capped as above) into pairs
// [2i], [2i + 1] and, when dirs is given, the product of the two principal directions (body
// coordinates). Points come from points, else from floats (x, y, z per point).
void KernelEvalFacePoints(BodyData* body, int32_t n, double* curvatures, const Pt3D* points,
                          const float* floats, Pt3D* dirs, double marker);
// The point of the body's faces nearest to the position (world; the first face wins ties,
// only points nearer than 1e8 count) and the surface's derivatives along u and v there (body
// coordinates). false when no face point was accepted.
bool KernelProjectPointToFaces(BodyData* body, const Pt3D& position, Pt3D* nearest, Pt3D* du,
                               Pt3D* dv);
// The iso-parameter line of the face's surface at the parameter value (constant u when
// constantU, else constant v), clipped to the face, as edge bodies appended to edges (world
// space; the caller owns them). A value on the boundary of the parameter box gives the
// boundary line. false when the face is missing or the kernel failed (nothing appended).
bool KernelFaceIsoEdges(const KernelRef& face, bool constantU, double value,
                        std::vector<BodyData*>& edges);
// The kind of the face and its key point and direction by the table of KernelFaceKind: cone
// and cylinder the centre of the base and the axis, sphere and torus the centre (world); a
// plane the surface point at the low corner of the parameter box and the face's normal, both
// in body coordinates.
KernelFaceKind KernelFaceGeometry(const KernelRef& face, Pt3D* point, Pt3D* direction);
// The id of the face's first edge and of the face across it: 1 when that edge has two or more
// faces (the neighbour is the last of its first two faces that is not this face), else 0.
int16_t KernelFaceFirstEdgeNeighbour(const KernelRef& face, int32_t* edgeId,
                                     int32_t* neighbourId);
// The number of loops of all faces of the body into *loops (when given); trimmed when there is
// more than one, or when a corner of the first face's parameter box lies off every edge curve
// of the face. 0 without faces.
int16_t KernelIsTrimmedSurface(BodyData* body, int32_t* loops);
// 1 when the surface point at (u, v) lies within kPointOnEdgeTol of the whole curve of one of
// the face's edges.
int16_t KernelIsPointOnFaceEdges(const KernelRef& face, double u, double v);
// The points where the edge crosses the faces of the body, face by face in kernel order (an
// overlap lying in a face gives no point), at most capacity into points; *count the number
// stored. false when the section with a face failed.
bool KernelIntersectEdgeWithFaces(const KernelRef& edge, BodyData* body, int32_t capacity,
                                  Pt3D* points, int32_t* count);
