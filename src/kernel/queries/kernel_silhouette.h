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
// Outlines made ahead by KernelPrepareSilhouettes for this body and view are taken instead.
KernelResult KernelBodySilhouettes(BodyData* body, const Pt3D& eye, const Pt3D& target,
                                   int16_t perspective, BodyData** out,
                                   std::vector<int32_t>* faceIds);

// Makes the outlines of the bodies seen from one view several at a time (on worker threads,
// which read the bodies only) and keeps them for the KernelBodySilhouettes calls that follow,
// one body after another, on the calling thread. A body whose faces another body of the list
// shares is left to its own call. Outlines kept from an earlier preparation are dropped first.
void KernelPrepareSilhouettes(const std::vector<BodyData*>& bodies, const Pt3D& eye,
                              const Pt3D& target, int16_t perspective);
// Drops the outlines prepared and not taken; to be called once the calls that take them are
// done, before any of the bodies can go.
void KernelDropPreparedSilhouettes();
// How many prepared outlines are waiting to be taken.
int32_t KernelPreparedSilhouetteCount();
