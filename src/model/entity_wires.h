// Kernel wires of entities: a curve entity's wire built from its definition (each curve class
// builds its own, BodyEntity::MakeKernelWire), the kernel entity a curve holds made sure of and
// its single edge, and the wires of profiles and polylines.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;

// The subtype of a line entity whose points are separate segments (point pairs), not one
// polyline; its wire holds one edge per pair (the line's other subtypes are with LineClass).
constexpr uint8_t LINE_SEGMENTS = 2;

// Builds the kernel wire of a curve entity from its definition, by type code (point, line,
// circle, conic, spline, ellipse, kernel curve, B-spline): 1 with the wire in *wire (owned by
// the caller) and its first edge in *edge (may be null); 0 on failure (reported).
int16_t GEI_MakeCurveEntity(EntData* curve, KernelRef* edge, BodyData** wire);
// The entity's kernel entity, built and stored when missing; null when it cannot be built.
BodyData* GEI_EnsureEntity(EntData* curve);
// The single edge of the curve's kernel wire as it is held (nothing is built); a null reference
// when there is none. The curve services below build the wire on demand.
KernelRef GEI_GetEdge(EntData* curve);
// A new wire body of a curve or profile entity (owned by the caller); 1 on success.
int16_t GEI_EntityToWire(EntData* entity, BodyData** out);
// A wire of straight edges through the points: a point within 0.00001 of the one before it
// is skipped; with close the last point is made equal to the first. 1 on success; a kernel
// failure is reported.
int16_t GEI_MakePolylineWire(const Pt3D* points, int32_t count, int16_t close, int32_t unused,
                             BodyData** out);
// A wire body through the positions (straight edges, open): GEI_MakePolylineWire without the
// close flag. 1 on success.
inline int16_t GEI_MakePolylineWire(const Pt3D* points, int32_t count, BodyData** out) {
    return GEI_MakePolylineWire(points, count, 0, 0, out);
}
