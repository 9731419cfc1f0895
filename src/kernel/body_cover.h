// Flat sheets from closed boundaries: covering sets of closed curves (a boundary with holes)
// into one planar sheet, uniting curve wires, the disk of a plane entity, and copying one
// entity's body into another. (A single planar profile is covered by GEI_CoverPlanarProfile.)
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class ASurfClass;
class qenList;

// The smallest area a covered sheet must have.
inline constexpr double kMinCoverArea = 1e-12;

// ---- body-level cores ---------------------------------------------------------------------
// The wires' edges joined into closed (where possible) wires, in one body: a wire, or a
// compound of wires when they are disjoint. Ids of the edges carried.
KernelResult KernelUniteWires(const std::vector<const BodyData*>& wires, BodyData** out);
// Covers the closed planar wires of the body with planar faces: a wire inside another is a
// hole of it (nesting alternates). A sheet body (double-sided) in *out; ids of edges carried.
KernelResult KernelCoverWires(const BodyData* wires, BodyData** out);
// The area of the body's faces (its magnitude); -1 when it cannot be computed.
double KernelSheetArea(const BodyData* body);
// A planar disk of the radius about the normal through the centre, as a sheet body.
KernelResult KernelMakePlanarDisk(const Pt3D& centre, const Pt3D& normal, double radius,
                                  BodyData** out);

// ---- the adapter's functions ---------------------------------------------------------------
// The wires of the curves (order 0: in list order; 1: from the second to the last, then the
// first) united into one wire body; curves that make no wire are left out. Null when none
// converts or the union fails (reported).
BodyData* GEI_UniteCurveWires(qenList* curves, int16_t order);
// Covers the closed curves of the list into one planar sheet (an outer boundary with holes);
// a degenerate first attempt is retried with the first curve last. 1 with *out, else 0
// (reported; a failed retry highlights every curve).
int16_t GEI_CoverCurves(qenList* curves, BodyData** out);
// The sheet of GEI_CoverCurves stored in the surface; 1 stored, 0 not.
int16_t GEI_CoverCurvesToSurface(qenList* curves, ASurfClass* surface);
// The disk of a plane entity (type 2, subtype 10) of that radius; null for anything else.
BodyData* GEI_PlaneToDiskBody(EntData* plane, double radius);
// A copy of the source's body stored in the target; 1 stored, 0 not.
int16_t GEI_CopyBodyInto(EntData* source, EntData* target);
