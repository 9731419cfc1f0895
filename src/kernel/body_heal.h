// Healing and tolerant repair of bodies: the least the Booleans, splits and extrusions need
// (a healed copy of a body that fails the entity check, and a tolerant repair after scaling).
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

// A healed copy of the body (shape fixing with tolerance 0.01), which must pass the entity
// check; 1 with *healed (the caller owns it), 0 without. The body is not changed.
int16_t GEI_HealBody(BodyData* body, BodyData** healed);
// Repairs the body in place so that its tolerances cover its gaps; 1 on success, 0 on
// failure, without a message.
int16_t GEI_MakeTolerant(BodyData* body);
