// Planes and centres of entities: the plane normal of a list of curves, of one entity, the
// normal a picked object gives the work plane, and the centre of an entity's extents.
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
// The normal a picked object gives the work plane: a line of two points hit alone its
// direction; a plane entity its normal; a solid the normal of the face with that id (as the
// face is oriented) where the pick hit it (at the picked point seen along the current view, or
// at (u, v) when that misses); another curve the normal of its plane; a kernel surface its
// first face's normal at the fractions (u, v). 0 for anything else.
int16_t GetPickNormal(EntData* entity, int32_t faceId, double u, double v, const Pt3D* picked,
                      int32_t hitCount, Pt3D* normal);
