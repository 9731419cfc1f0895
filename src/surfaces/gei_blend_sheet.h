// The fillet sheet between two entities' faces stored in a kernel surface (the rebuild of the
// fillet surfaces).
#pragma once

#include <cstdint>

class ASurfClass;
class EntData;

// The rolling-ball fillet between the faces of the two entities that the surface names (face
// ids in parameters 3 and 4; an id the body does not hold, or 0, takes its first face), the ball
// of radius parameter 1 on the sides of the surface's two points (one picked on each face).
// 1 with the sheet stored in the surface; 0 (reported with the kernel's reason, the surface
// keeping its body) without both bodies and both points, or when the fillet cannot be built.
int16_t GEI_BlendSheet(EntData* first, EntData* second, ASurfClass* surface);
