// A body's wireframe: every edge of a body once, as a wire body of its own (what an exchange
// writer puts out when a receiving program wants lines instead of faces).
#pragma once

#include "kernel/kernel_types.h"

// A new body (owned by the caller) holding a copy of each edge of the body, in kernel order;
// *out stays null, with success, for a body without edges.
KernelResult KernelBodyEdgesWire(const BodyData* body, BodyData** out);
