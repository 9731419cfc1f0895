// Slices of entity bodies as program curves tagged with the faces they lie on.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// The section of the entity's body by the plane (point and normal, any length): the section's
// edges, chained end to end, become curve entities appended to curves (new, not in the
// document; the caller owns them) in the section wire's edge order, and each is tagged with
// the id of the face it lies on (GEI_TagSliceCurvesWithFaceIds). The tolerance is not used.
// 1 when the slice went through (a plane that misses the body appends nothing), 0 without a
// body or when the kernel could not slice. The body is sliced on a copy; the copy and the
// section wire are deleted on every path.
int16_t GEI_PlanarSliceToCurves(EntData* entity, Pt3D planePoint, Pt3D planeNormal,
                                double tolerance, qenList* curves);

// Pairs the wire's edges and the curves of the list by place (edge i with curve i); nothing
// when their counts differ. For each edge the sliced body's faces are tried in order and the
// first that the edge lies on (GEI_EdgeLiesOnFace) gives its id to the curve: its two face
// ids and its edge id all take it.
void GEI_TagSliceCurvesWithFaceIds(BodyData* wire, BodyData* sliced, qenList* curves);
// The curves of a slice's wire body (display quality as given), tagged with the faces of the
// sliced body and appended to out (deleted when out is null or cannot take them); answers
// what the edge conversion answered.
int16_t GEI_SliceWireToCurves(BodyData* wire, BodyData* sliced, int16_t quality, qenList* out);
