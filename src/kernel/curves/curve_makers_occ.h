// The kernel side of the curve makers: the statuses of the edge and face checks, the iso-lines
// of faces and the reversal of spline edges, on bodies and kernel references. The curve
// entities made from them are in curves/curve_makers.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"

// ---- check statuses ---------------------------------------------------------------------
// The findings of the edge and face checks, numbered as the report table expects.
enum KernelCheckStatus : int16_t {
    KCHECK_IRREGULAR = 0,          // a kink inside the curve or surface
    KCHECK_NO_GEOMETRY = 3,        // no curve or surface
    KCHECK_COINCIDENT_ENDS = 4,    // an open edge whose ends coincide
    KCHECK_BAD_DEGENERACY = 5,     // a degenerate edge that is not, or the reverse
    KCHECK_SINGULARITY = 6,        // a point not on the surface
    KCHECK_NOT_C1 = 9,             // continuous but not smooth in its parameter
    KCHECK_POINT_OFF_CURVE = 10,   // a vertex away from its curve
    KCHECK_BAD_RANGE = 11,         // parameter range or same-parameter data wrong
    KCHECK_BAD_CURVE_ON_SURFACE = 12,  // curve on surface away from the 3D curve, or crossing
};
// The statuses of an edge (or of a face and its boundary), in finding order.
std::vector<int16_t> KernelCheckEdgeStatuses(const KernelRef& edge);
std::vector<int16_t> KernelCheckFaceStatuses(const KernelRef& face);

// ---- kernel geometry --------------------------------------------------------------------
// The iso-lines of each face (nu u-lines and nv v-lines evenly inside the parameter range,
// clipped to the face) as edge bodies, appended to edges. 1, or 0 when both counts are 0 or
// less or there is no body. A face whose lines fail is skipped.
int16_t KernelFaceIsoLines(BodyData* body, int32_t nu, int32_t nv, std::vector<BodyData*>& edges);
// The edge with its direction turned over (a B-spline edge cut to its range and reversed); 0
// when the edge is not a free-form curve (left unchanged).
int16_t KernelReversedSplineEdge(const KernelRef& edge, BodyData** out);
