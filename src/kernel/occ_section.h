// The wires of a section's edges as one body. OCCT inside: include only from src/kernel/*.cpp.
#pragma once

#include <TopoDS_Shape.hxx>

#include "kernel/kernel_errors.h"
#include "kernel/kernel_types.h"

// The section's edges chained into wires (by shared vertices, then within 1e-7), in one
// compound body in *out; an empty compound when the section has no edges.
KernelResult SectionEdgesToWireBody(const TopoDS_Shape& section, BodyData** out);
