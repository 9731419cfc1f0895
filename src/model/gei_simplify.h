// Merging the faces of an entity's body that lie on one surface.
#pragma once

#include <cstdint>

class EntData;

// Heals a copy of the entity's body, turns its spline faces that are planes within 0.0005
// into plane faces and merges the faces that lie on one surface, then stores it in the
// entity (face and edge ids carried). counts: [0] other and [1] analytic faces before, [2]
// and [3] after (analytic: plane, cylinder, cone, sphere, torus). 1 when the body was stored;
// 0, the entity left alone, without a body (all counts 0) or when healing fails.
int16_t GEI_MergeCoplanarFaces(EntData* entity, int32_t counts[4]);
