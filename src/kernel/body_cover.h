// Flat sheets from closed boundaries: uniting wires, covering closed planar wires (a boundary
// with holes) into one planar sheet, sheet areas and planar disks. (A single planar profile is
// covered by GEI_CoverPlanarProfile.) The entity forms (curves covered into a surface, the
// disk of a plane entity) are in surfaces/surface_kernel.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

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
