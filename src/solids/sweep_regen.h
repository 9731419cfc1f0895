// The path sweeps and pipes of solids: the path curves turned into one path wire and the
// kernel sweeps of kernel/body_path_sweep.h stored in the solid. Failures are reported against
// the solid once; the solid keeps its previous body. 1 stored, 0 not.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

class EntData;
class SolidClass;
class qenList;

// The path wire of a list of curve entities chained in order: each curve's kernel wire (a
// curve whose single edge cannot be made but that has more than two definition points gives
// every edge of its own wire). A light in the path is skipped with a log line. A new body in
// *out; false with nothing to chain or when the wires cannot be joined.
bool GEI_PathWireOfCurves(qenList* path, BodyData** out);

// The pipe: a circle of radius dimension 1 about the path's start tangent swept along the
// path, bored with radius dimension 2 when that is above 0. A bore that cannot be made leaves
// the pipe unbored and is reported once.
int16_t GEI_MakePipe(qenList* path, SolidClass* solid);
