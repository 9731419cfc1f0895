// The path sweeps and pipes of solids: the path curves turned into one path wire and the
// kernel sweeps of kernel/ops/body_path_sweep.h stored in the solid. Failures are reported against
// the solid once; the solid keeps its previous body. 1 stored, 0 not.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"
#include "solids/solid_class.h"

// The sweep solid along a path: parent 1 the profile, parents 2.. the path pieces (a group
// gives its members, a sketch its curves; another entity is the body to sweep up to); its
// origin marker, when it has one, is parent 1 by LINK_ORIGIN_MARKER.
constexpr uint8_t LINK_SOLID_SWEEP_PATH = 30;
constexpr uint8_t LINK_ORIGIN_MARKER = 72;
// The sweep between two rails: parents 1 and 2 the rails, 3.. the sections.
constexpr uint8_t SOLID_KIND_TWO_RAIL_SWEEP = 245;
constexpr uint8_t LINK_SOLID_2RAIL_SWEEP = 116;
// A compound profile is a polygon of subtype POLY_SUBTYPE_COMPOUND (drafting/poly_class.h).

// The pipe solid and the link of its path curves (in path order; a group gives its members).
constexpr uint8_t SOLID_KIND_PIPE = 217;
constexpr uint8_t LINK_SOLID_PIPE_PATH = 58;

class EntData;
class PolyClass;
class SolidClass;
class TextClass;
class qenList;

// ---- sweeps along paths ----------------------------------------------------------------------
// The general sweep of a profile body (a face sheet or a wire) along the path wire with the
// solid's settings: dimension 1 the twist and 2 the draft (degrees), option 1 = 2 rigid,
// option 2 = 2 up to the target's body, 3 the portion of the path between the solid's
// definition points 0 and 1. On success the solid holds the result. A target whose body
// cannot be copied fails; *reported (when given) says the failure was reported already.
KernelResult GEI_SweepBodyAlongPath(const BodyData* profile, const BodyData* path,
                                    SolidClass* solid, EntData* target, bool makeSolid,
                                    bool* reported = nullptr);
// The same sweep of the profile entity's wire, always a sheet.
KernelResult GEI_SweepWireAlongPath(EntData* profile, const BodyData* path, SolidClass* solid,
                                    EntData* target, bool* reported = nullptr);
// The sweep solid: the profile placed at the start of the chained path (option 1: 1 or 2 where
// it lies) and swept along it. A planar single-curve start with no twist, no draft and options
// 1 and 2 at 0 takes the chain sweep (the profile face carried along the path); everything
// else, and a chain sweep that fails, the general sweep. The last failure is reported once;
// the solid keeps its previous body. 1 stored, 0 not.
int16_t GEI_SweepAlongPath(EntData* profile, qenList* path, SolidClass* solid,
                           const Pt3D* origin, EntData* target);
// How many times each sweep of GEI_SweepAlongPath ran (for checks of its choice).
struct SweepAlongPathCounts {
    int32_t chain = 0;
    int32_t general = 0;
};
SweepAlongPathCounts& SweepAlongPath_Counts();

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
// The rebuild of a sweep solid (kind 3): the path pieces gathered from the links, chained from
// the first and oriented; a partial sweep's two definition points moved onto the first path
// curve at the fractions held in Dim[5] and Dim[6]. -1 for another kind.
int16_t Regen_Sweep(SolidClass* solid);
// A text profile: its outline curves covered into a temporary surface that is swept; 0 for a
// text without outlines (no kernel call). Every temporary is deleted.
int16_t Regen_SweepText(TextClass* text, qenList* path, SolidClass* solid, const Pt3D* origin,
                        EntData* target);
// The rebuild of a sweep between two rails (kind 245): the rails and the sections (groups
// opened, nested ones too) swept into a solid by SurfRegen_FromGuideCurves with the solid's
// option 2. -1 for another kind; 1 built, else 0 (the solid keeps its last body).
int16_t Regen_TwoRailSweep(SolidClass* solid);

// Registers the rebuilds of the sweep kinds (kept when another is registered).
void SweepRegen_EnsureRegistered();
