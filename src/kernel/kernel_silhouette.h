// The exact silhouettes (outlines) of a body seen from an eye point towards a target, each
// with the face it lies on.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// A new wire body (owned by the caller) whose edges, in kernel order, are the outlines of the
// body's curved faces, visible and hidden, in model space; faceIds gets, for each edge, the id
// of the face it lies on (-1 when none is near). Perspective looks from the eye, else along
// the line from the eye to the target. An outline-free body gives *out null and succeeds.
KernelResult KernelBodySilhouettes(BodyData* body, const Pt3D& eye, const Pt3D& target,
                                   int16_t perspective, BodyData** out,
                                   std::vector<int32_t>* faceIds);
