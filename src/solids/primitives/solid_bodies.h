// The kernel bodies of solids: the makers that build a primitive solid's body from its
// definition (kernel/prim_bodies.h) and store it. Faceting is in model/entity_facets.h.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

class EntData;
class SolidClass;

// ---- makers from a solid's definition ------------------------------------------------------
// Each builds the body of its family from the solid's geometry getter, stores it with
// GEI_SetEntity (ids of the previous body carried over) and answers 1; on a failure it reports
// once through GEI_ReportError (nothing when reporting is off) and answers 0, and the solid
// keeps its previous body.
int16_t GEI_MakeSphere(SolidClass* solid);
int16_t GEI_MakeEllipsoid(SolidClass* solid);
int16_t GEI_MakeBlock(SolidClass* solid);
int16_t GEI_MakeCylinderCone(SolidClass* solid);
int16_t GEI_MakePyramid(SolidClass* solid);
int16_t GEI_MakePrism(SolidClass* solid);
int16_t GEI_MakeTorus(SolidClass* solid);
// The slab (kind 110): its polygon swept by dimension 0 along the direction stored in its
// Y axis, with the draft angle of dimension 1. A body that fails the entity check is dropped
// without a message (0).
int16_t GEI_ExtrudePlanarProfile(SolidClass* solid);
