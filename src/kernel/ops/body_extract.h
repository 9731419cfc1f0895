// Bodies taken apart and cut against each other on plain data: every face of a body as a sheet
// of its own, the two spline quarters of a converted torus, and the curves where two bodies
// meet.
#pragma once

#include <vector>

#include "kernel/kernel_types.h"

// A new sheet (owned by the caller) for each face of the body, in the body's face order; each
// sheet keeps the ids of its face and edges and lies where the body's face lies (the body's
// placement is carried into the sheet). Faces whose sheet cannot be made are left out. Fails
// only without a body.
KernelResult KernelExtractFaceSheets(const BodyData* body, std::vector<BodyData*>& sheets);

// The body converted to spline geometry and its closed faces split once in each closed
// direction (a torus gives four faces: the quarters in the order of the division, the split
// in u first). KERR_NOT_FOUND unless exactly four faces result; otherwise a new spline sheet
// (owned by the caller) of the first and of the third face is appended to sheets.
KernelResult KernelExtractSplineFaces(const BodyData* body, std::vector<BodyData*>& sheets);

// The section of the two bodies as one new wire body (owned by the caller): the section's
// edges chained end to end into wires in a fixed order. Two bodies that do not meet give a
// wire body without edges. Fails without a body or when the kernel cannot section; the
// bodies are left as they are.
KernelResult KernelSliceBodies(const BodyData* first, const BodyData* second, BodyData** out);
