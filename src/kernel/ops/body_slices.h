// Slices and sections of bodies on plain data: the curve in which two curves meet when each is
// swept along its own vector, the section of a body by a plane (as separate edges, or as one
// wire body of chained edges), and whether an edge lies on a face's surface.
#pragma once

#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// Sweeps each wire along its vector (as given: the sheet spans the wire and the wire moved by
// the vector), sections the two sheets and answers the first edge of the section as a new wire
// (owned by the caller). The section's edges are joined within tolerance where they meet.
KernelResult KernelSectionCurves(const BodyData* first, const BodyData* second, const Pt3D& firstVector,
                                 const Pt3D& secondVector, double tolerance, BodyData** out);

// The section of the body by the plane (point and normal), each section edge as its own new
// edge body appended to edges (owned by the caller). Fails without a body, with a normal of no
// length, or when the kernel cannot section; a plane that misses the body gives no edges.
KernelResult KernelPlanarSliceEdges(const BodyData* body, const Pt3D& planePoint,
                                    const Pt3D& planeNormal, std::vector<BodyData*>& edges);

// The section of the body by the plane (point and normal, any length) as one new wire body
// (owned by the caller): the section's edges chained end to end into wires (a closed loop
// stays one wire), in a fixed order. A plane that misses the body gives a wire body without
// edges. Fails without a body, with a normal of no length, or when the kernel cannot section.
KernelResult KernelPlanarSliceWire(const BodyData* body, const Pt3D& planePoint,
                                   const Pt3D& planeNormal, BodyData** out);

// How far a sample of an edge may lie from a face's surface and still count as on it.
inline constexpr double kEdgeOnFaceTolerance = 0.0001;
// 1 when six points of the edge, at equal parameter steps from its start to its end, each lie
// within kEdgeOnFaceTolerance of their foot on the face's (unbounded) surface; else 0 (also
// for references that are not an edge and a face, or when the kernel cannot evaluate).
int16_t GEI_EdgeLiesOnFace(const KernelRef& edge, const KernelRef& face);
