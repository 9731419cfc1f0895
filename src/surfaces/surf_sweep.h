// Offset, swept and revolved surfaces: each build reads its values from the surface's fields,
// makes the sheet with the kernel (kernel/ops/surf_sweep.h, kernel/ops/body_sweep.h,
// kernel/ops/body_path_sweep.h) and stores it in the surface through GEI_SetEntity (the ids of the
// previous body carried over). 1 when a body was stored; 0 otherwise, the surface keeping its
// previous body. Kernel failures are reported once; inputs that give no wire or edge end
// without a message.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class ASurfClass;
class EntData;
class qenList;

// Language strings of the refusal of a profile that crosses its revolve axis.
inline constexpr uint32_t kRevolveCrossesAxisText = 39;
inline constexpr uint32_t kRevolveCrossesAxisTitle = 40;

// The offset surface of a kernel surface (all its faces) or of one face of another entity's
// body (dimension 2: the face id): dimension 1 the distance (0: a copy of the faces). A first
// try that offsets no face is followed silently by a retry with a fit tolerance of 0.005 for
// that call; only the retry's failure is reported. The sheet takes the source's placement.
int16_t GEI_OffsetSurface(EntData* parent, ASurfClass* surface);
// The faces (1-based kernel indices of body) offset by dimension 1 and stored as one sheet;
// secondTry: the retry tolerance, a failure reported, the sheet made tolerant.
int16_t GEI_OffsetSurfaceFaces(const std::vector<int32_t>& faces, BodyData* body,
                               ASurfClass* surface, int16_t secondTry);
// One sheet of copies of the first 200 faces.
int16_t GEI_SheetFromFaces(const std::vector<int32_t>& faces, BodyData* body,
                           ASurfClass* surface);

// A pipe sheet: a circle of radius dimension 1 about the path's start tangent swept along the
// path. A radius of 0 or less answers 0 without a message.
int16_t GEI_SweepChainWire(EntData* path, ASurfClass* surface);

// The parents' curves (at most 200 edges) swept along the X axis field scaled to dimension 1:
// as one wire when they make one, else one by one and united.
int16_t GEI_SweepWireVector(qenList* parents, ASurfClass* surface);
// Each wire swept along the vector and the sweeps united; a wire that cannot be swept is left
// out silently.
int16_t GEI_SweepEdgesVector(const std::vector<const BodyData*>& wires, const Pt3D& vector,
                             ASurfClass* surface);

// The general sweep of a profile wire along a path wire (corrected Frenet, a sheet), made only
// when the path has more than one edge or force is set; 0 without a message otherwise. (The
// overload on entities for solids is in solids/features/sweep_regen.h.)
int16_t GEI_SweepWireAlongPath(const BodyData* profile, const BodyData* path,
                               ASurfClass* surface, int16_t force);

// The profile revolved about the axis from the first to the second definition point by
// dimension 1 degrees. A profile that crosses the axis is refused (GEI_CheckRevolveAxis).
int16_t GEI_RevolveWire(EntData* profile, ASurfClass* surface);
// 1 when the profile may be revolved about the axis p0-p1: a group always; a curve that meets
// the axis (extended by 2 at each end) only at its ends. A profile crossing the axis inside its
// span is refused with the message box of strings 39 and 40; one that is not a curve is
// refused silently.
int16_t GEI_CheckRevolveAxis(EntData* profile, const Pt3D& p0, const Pt3D& p1);

// The links of a pipe surface to its path and of a swept surface to its rail (parent 3).
constexpr uint8_t LINK_SURF_PIPE_PATH = 44;
constexpr uint8_t LINK_SURF_SWEEP_RAIL = 45;

class CircleClass;
class CurveClass;

// The circle of the radius about the path's start tangent at its start point (a temporary
// entity the caller deletes); null when the path has no usable tangent or the circle fails.
CircleClass* GEI_MakePipeCircle(CurveClass* path, double radius);
// The pipe surface: a circle of radius dimension 1 at the start of the path (the first parent
// by LINK_SURF_PIPE_PATH) swept along it; the circle deleted. 0 without a path.
int16_t GEI_SurfacePipe(ASurfClass* surface);
// The profile placed at the start of the path (GEI_PlaceProfileOnPath with option value 1)
// and swept along it. Options 1 or 2 set: the general sweep (option 1 = 2 rigid; option 2 = 2
// up to the rail, parent 3 by LINK_SURF_SWEEP_RAIL). Otherwise the general sweep along a path
// of several edges, the chain sweep, and when that fails the general sweep forced. The placed
// copies are deleted before it returns.
int16_t GEI_SweepChain(EntData* profile, EntData* path, ASurfClass* surface, const Pt3D* origin);
