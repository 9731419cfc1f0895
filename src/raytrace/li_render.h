// The renderer's render styles: render interfaces, the light list, background and foreground,
// and the execution of a render into the current driver in 32 x 32 tiles on a worker pool.
#pragma once

#include "raytrace/li_types.h"

namespace rt {

// A render interface of class 0x8C0001 by name, a shader destroyed with LiShaderDestroy:
// "simple shaded" (arguments "use smoothing" and "smoothing effect": 1 interpolated vertex
// normals, 0 facet normals), "photorealistic" and "IIR". 0 for another class or a style the
// renderer does not have.
// The photorealistic styles trace a ray tree: "transparency" and "reflections" switch the
// transmitted and mirror rays; "max ray bounces" bounds both together, or, with "override
// global bounces" on, "max reflections" and "max refractions" each; control 0xC0013 caps the
// reflections in any case; a branch whose weight falls below "min ray contribution" percent
// ends. "anti aliasing" with "oversampling level" n (2 to 8) shades one sample at each pixel
// centre, then n x n jittered samples, box-filtered, at pixels whose centre differs from a
// neighbour's by more than control 0x890002 (0.1) in a channel, or, with "anti alias edges",
// "anti alias shadows" and "anti alias reflections", in the surface seen, the shadows met or
// the surfaces that secondary rays met. Samples are seeded by pixel and sample, so pictures do
// not depend on threads or tiles. Transparent shadows are control 0x50007 (non-zero on).
// "IIR" renders a coarse pass (one sample per 8 x 8 block) and then the full picture, each a
// pass of the progress callback (start, progress, end), and keeps the compiled scene in the
// current IIR object while the primitive list holds the same primitives.
LiHandle LiInterfaceCreate(uint32_t classCode, const char* name);

// IIR objects: the compiled scene of interactive re-renders. Set makes one current (0: none);
// destroying the current one unsets it.
LiHandle LiIIRObjectCreate();
LiStatus LiIIRObjectSet(LiHandle object);
LiStatus LiIIRObjectDestroy(LiHandle object);

// The lights of the scene: a shader reference list of light shaders ("ambient", "distant",
// "point", "spot"); 0 for none. The list is held until it is set again.
LiStatus LiLightListSet(LiHandle list);
// The background shader (class 7) that rays meeting nothing see: "plain" its "colour", "none"
// black, "graduated" from "top colour" at the picture's top row to "bottom colour" at its
// bottom, "scaled image" its "image" or "file name" stretched over the picture, "environment"
// the current environment along the ray (li_environment.h), "ray cube" its "primary shader"
// for camera rays, "reflected shader" and "refracted shader" for mirror and transmitted rays
// ("secondary shader" when those are unset). The foreground shader (class 6, "fog") dims every
// ray segment. 0 for none.
LiStatus LiBackgroundSet(LiHandle shader);
LiStatus LiForegroundSet(LiHandle shader);
// The tone list: a shader reference list kept and answered back (0 for none, or when its handle
// was destroyed); it changes nothing in the picture.
LiStatus LiToneListSet(LiHandle list);
LiHandle LiToneListGet();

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
