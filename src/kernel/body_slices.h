// Slices and sections of bodies on plain data. Here so far: the curve in which two curves meet
// when each is swept along its own vector.
#pragma once

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// Sweeps each wire along its vector (as given: the sheet spans the wire and the wire moved by
// the vector), sections the two sheets and answers the first edge of the section as a new wire
// (owned by the caller). The section's edges are joined within tolerance where they meet.
KernelResult KernelSectionCurves(const BodyData* first, const BodyData* second, const Pt3D& firstVector,
                                 const Pt3D& secondVector, double tolerance, BodyData** out);
