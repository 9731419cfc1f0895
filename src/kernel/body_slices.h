// Slices and sections of bodies on plain data. Here so far: the curve in which two curves meet
// when each is swept along its own vector, and the section of a body by a plane.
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
