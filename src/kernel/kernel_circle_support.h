// Kernel services of the circle entity that the curve adapter does not offer yet: the circle's
// kernel edge and the intersection points of its edge with another curve's edge.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class CircleClass;
class CurveClass;

// The circle's kernel edge (a new body holding one edge, owned by the caller) from its centre,
// normal, X axis, radius, start angle and sweep; a sweep of 360 is the full circle from the X
// axis. 0 when the radius is below 1e-6 or the kernel cannot build it. The circle branch of the
// curve edge builder.
int16_t GEI_MakeCircleEdge(const CircleClass* circle, BodyData** out);
// Builds the circle's kernel edge and stores it in the circle, replacing the old edge (ids
// carried over): 1. 0 when the kernel cannot build it (the old edge stays). -1 while the kernel
// is not running: the old edge is dropped, to be built on demand once it runs.
int16_t GEI_RebuildCircleEdge(CircleClass* circle);
// The points where the kernel edges of the two curves meet (within 1e-6), at most capacity;
// *count receives how many. 0 when either curve has no edge.
int16_t GEI_IntersectCircleCurves(CurveClass* a, CurveClass* b, Pt3D* out, int32_t capacity,
                                  int32_t* count);
