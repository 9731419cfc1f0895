// Flat sheets from closed boundaries: uniting wires, covering closed planar wires (a boundary
// with holes) into one planar sheet, sheet areas and planar disks. (A single planar profile is
// covered by GEI_CoverPlanarProfile.) The entity forms (curves covered into a surface, the
// disk of a plane entity) are in surfaces/surface_kernel.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// Relation codes of an edge to a region face (our own: the kernel has no such record), from
// points sampled along the edge. A: 0 when they all lie on the face's surface. B: 0 all inside
// the face, 1 some on its boundary (and none on both sides), 2 the edge crosses the boundary
// (points inside and outside), 3 all outside (a point off the surface is outside the face).
inline constexpr int16_t kEdgeOnSurface = 0;
inline constexpr int16_t kEdgeOffSurface = 1;
inline constexpr int16_t kEdgeInside = 0;
inline constexpr int16_t kEdgeTouching = 1;
inline constexpr int16_t kEdgeCrossing = 2;
inline constexpr int16_t kEdgeOutside = 3;
// Relation codes of an outline to a region (KernelEdgeFacesRelation).
inline constexpr int16_t kOutlineApart = 0;    // some edges leave the region's surface
inline constexpr int16_t kOutlineTouches = 1;  // it crosses or touches the region
inline constexpr int16_t kOutlineClear = 2;    // no edge lies inside the region
inline constexpr int16_t kOutlineWithin = 3;   // it lies within the region

// The smallest area a covered sheet must have.
inline constexpr double kMinCoverArea = 1e-12;

// ---- body-level cores ---------------------------------------------------------------------
// The wires' edges joined into closed (where possible) wires, in one body: a wire, or a
// compound of wires when they are disjoint. Ids of the edges carried.
KernelResult KernelUniteWires(const std::vector<const BodyData*>& wires, BodyData** out);
// Covers the closed planar wires of the body with planar faces: a wire inside another is a
// hole of it (nesting alternates). A sheet body (double-sided) in *out; ids of edges carried.
KernelResult KernelCoverWires(const BodyData* wires, BodyData** out);
// The edges joined into closed wires and covered with planar faces as KernelCoverWires does;
// true with the sheet in *sheet. False (nothing reported, *sheet untouched) when the edges do
// not close or are not planar.
bool GEI_CoverPlanarEdges(const std::vector<KernelRef>& edges, BodyData** sheet);
// The relation codes A and B of the edge to the face; false when either is missing or the
// kernel failed (the codes are untouched).
bool KernelEdgeFaceRelation(const KernelRef& edge, const KernelRef& face, int16_t* a,
                            int16_t* b);
// The same codes of the edge against a face, an edge, a vertex or a whole body (the one
// classifier of edge relations). Against anything but a face, A is 0 when every sample lies on
// or in the entity; B counts a sample inside a solid, on an edge away from its ends or on a
// sheet as inside, one on a solid's boundary, at an edge's end or at the vertex as on the
// boundary.
bool KernelEdgeEntityRelation(const KernelRef& edge, const KernelRef& entity, int16_t* a,
                              int16_t* b);
// How the outline's edges lie against the region's first face: every edge's A and B codes
// decide. inside, clear and crossing start true, true, false; A not 0 clears inside; A 0 with
// B 0 clears clear; A 0 with B 1 or 2 sets crossing; A 0 with B 3 clears inside. The code is
// kOutlineClear while clear holds, else kOutlineWithin while inside holds, else
// kOutlineTouches when crossing was set, else kOutlineApart. An outline without edges or a
// region without faces gives kOutlineClear.
int16_t KernelEdgeFacesRelation(BodyData* outline, BodyData* region);

// Whether a stretch of the edge lies on the body (two neighbouring of 21 points along the edge
// within kOverlapTol of it): the edge overlaps the body rather than meeting it at points.
inline constexpr double kOverlapTol = 1e-5;
bool KernelEdgeOverlapsBody(const KernelRef& edge, const BodyData* body);

// The area of the body's faces (its magnitude); -1 when it cannot be computed.
double KernelSheetArea(const BodyData* body);
// A planar disk of the radius about the normal through the centre, as a sheet body.
KernelResult KernelMakePlanarDisk(const Pt3D& centre, const Pt3D& normal, double radius,
                                  BodyData** out);
