// The lights that light the shaded display and the render: the display light list, built from
// the document's light entities, with a default ambient light and a default head light that
// follows the view when the document has none of a sort.
#pragma once

#include <cstdint>

#include "math/pt3d.h"
#include "renderdata/light_class.h"

constexpr int32_t LIGHT_LIST_MAX = 32;

// The list built last and its count.
extern LightClass* gLightList[LIGHT_LIST_MAX];
extern int32_t gLightCount;

// Rebuilds the list: the document's lights that are on (displayable, or ambient on any layer),
// at most 32, then the default ambient light when none was ambient and the default head light
// (from the current view) when none was another kind. With setUp, the OpenGL lights are reset
// and every listed light is set up.
void LIGHT_BuildLightList(int16_t setUp);
// Direction from a point towards light n: distant the negated direction, point and spot towards
// the position; other kinds leave out as it was. Always 1.0.
double LIGHT_GetListDirection(int16_t n, const Pt3D& point, Pt3D* out);
// The two default lights (made on first use, kept until the program ends).
LightClass* LIGHT_DefaultAmbientLight();
LightClass* LIGHT_DefaultHeadLight();
