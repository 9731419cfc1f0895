// Hidden-line removal of kernel bodies seen from an eye point: segments in model space, each
// with the model edge it lies on (none for the outline of a curved face) and whether it is
// visible. Computed on the bodies' facets, which follow each body's refinement.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

struct KernelHlrSegment {
    Pt3D start, end;        // model space
    BodyData* body = nullptr;  // the body the segment belongs to
    KernelRef edge;         // the model edge, null for an outline
    int16_t visible = 0;    // 0 hidden, 1 visible
};

// Looks from eye towards target (perspective: a central projection from the eye, else a
// parallel one along that direction). Segments come in the kernel's order.
KernelResult KernelHiddenLines(const std::vector<BodyData*>& bodies, const Pt3D& eye,
                               const Pt3D& target, int16_t perspective,
                               std::vector<KernelHlrSegment>& segments);
