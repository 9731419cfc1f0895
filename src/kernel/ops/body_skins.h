// The draft surface's kernel steps: the self-intersection check of a wire and the sheet skinned
// between two wires.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// Whether the wire crosses or touches itself: each edge is taken in pieces (so that a single
// edge looping over itself is seen) and the pieces checked for self-interference. Success when
// it does not; KERR_CHECK, naming the interference, when it does.
KernelResult KernelCheckWireSelfIntersection(const BodyData* wire);

// The smooth (not ruled) sheet through the two wires in order, as a new body owned by the
// caller. Fails when a body holds no edge or the skin cannot be made.
KernelResult KernelSkinTwoWires(const BodyData* first, const BodyData* second, BodyData** out);

// The face point nearest to the position and the face's unit normal there (outward: the
// face's sense taken into account), in world space. Faces whose distance ties with the
// nearest (within 1e-7) are one choice: the preferred face (1-based place) when it is among
// them, else the first in kernel order; its place goes to *face. False when the body has no
// face that could be measured.
bool KernelNearestFaceNormal(const BodyData* body, const Pt3D& position, int32_t preferred,
                             int32_t* face, Pt3D* nearest, Pt3D* normal);
