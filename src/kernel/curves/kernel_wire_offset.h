// The offset of a chain of planar curve edges as one wire in its plane: arcs round the corners
// or the offset edges prolonged until they meet; an open chain gives an open offset.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// How the offset edges meet at a corner of the chain.
constexpr int16_t kWireOffsetArcs = 1;    // an arc about the corner
constexpr int16_t kWireOffsetExtend = 2;  // the neighbouring offset edges prolonged to meet

// The edges, in chain order (each end to end with the next within 0.0001), joined into one wire
// and offset by dist in their common plane. A positive distance goes to the side of
// tangent x normal of the first edge when a normal is given (zero: the side the kernel's own
// plane gives). A new wire body in *out (owned by the caller). KERR_BAD_ARGUMENT for no edge,
// a size the kernel cannot model, an unknown join or a chain that is not one connected wire;
// KERR_NOT_DONE when the chain has no plane or the offset cannot be made.
KernelResult KernelOffsetPlanarWire(const std::vector<KernelRef>& edges, const Pt3D& normal,
                                    double dist, int16_t join, BodyData** out);
