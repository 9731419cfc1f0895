// The renderer's render styles: render interfaces, the light list, background and foreground,
// and the execution of a render into the current driver in 32 x 32 tiles on a worker pool.
#pragma once

#include "raytrace/li_types.h"

namespace rt {

// A render interface of class 0x8C0001 by name, a shader destroyed with LiShaderDestroy:
// "simple shaded" (argument "smoothing effect": 1 interpolated vertex normals, 0 facet
// normals). 0 for another class or a style the renderer does not have.
LiHandle LiInterfaceCreate(uint32_t classCode, const char* name);

// The lights of the scene: a shader reference list of light shaders ("ambient", "distant",
// "point", "spot"); 0 for none. The list is held until it is set again.
LiStatus LiLightListSet(LiHandle list);
// The background shader (class 7: "plain" gives its "colour", "none" black) and the
// foreground shader (class 6); 0 for none.
LiStatus LiBackgroundSet(LiHandle shader);
LiStatus LiForegroundSet(LiHandle shader);

// Renders the scene with the interface into the current driver: the primitives of
// LiPrimitiveListSet, the lights of LiLightListSet, the view of LiViewSetPinhole at the
// resolution of LiViewSetResolution (only the sub-image window when one is set), the
// background. The primitives, lights and settings are taken when the render starts; workers
// read only that snapshot. The calling thread waits in 50 ms slices, hands finished tiles to
// the driver and calls, on itself, the progress callback (0x1000C: a start report, rising
// percentages as DFLOAT values up to 100.0, an end report) and the frame callback (0x1A001A);
// an answer of kLiStopped from either stops the render after the tiles in flight: what was
// drawn stays, and the render answers kLiStopped. A render started while one runs (from a
// callback) is refused with kLiNestedExecute and leaves the running one alone.
// Other answers: kLiNotStarted before LiSystemStart, kLiBadHandle for a stale interface,
// kLiNoScene without a current driver or when the driver has no target (the memory driver
// without its image).
LiStatus LiRenderStyleExecute(LiHandle interface);

}  // namespace rt
