// Planes and centres of entities: the plane normal of a list of curves, of one entity, and the
// centre of an entity's extents.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class qenList;

// Normal of the plane holding a list of entities (polygon or text first, else sampled curves).
int16_t CurveList_GetPlaneNormal(qenList* list, Pt3D* normal);
// Unit normal of the plane of one entity; 0 when a pointer is null.
int16_t GetEntityNormal(EntData* entity, Pt3D* normal);
// Centre of the entity's cached extents box; 0 without a cache.
int16_t GetEntityExtentsCenter(EntData* entity, Pt3D* centre);
