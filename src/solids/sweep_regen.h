// The path sweeps and pipes of solids: the path curves turned into one path wire and the
// kernel sweeps of kernel/body_path_sweep.h stored in the solid. Failures are reported against
// the solid once; the solid keeps its previous body. 1 stored, 0 not.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

// The pipe solid and the link of its path curves (in path order; a group gives its members).
constexpr uint8_t SOLID_KIND_PIPE = 217;
constexpr uint8_t LINK_SOLID_PIPE_PATH = 58;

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

// The rebuild of a pipe solid from its path links: -1 for another kind, else GEI_MakePipe's
// answer.
int16_t Regen_Pipe(SolidClass* solid);
// Registers the rebuilds of the sweep kinds (kept when another is registered).
void SweepRegen_EnsureRegistered();
