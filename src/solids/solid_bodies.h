// The kernel bodies of solids: the makers that build a primitive solid's body from its
// definition (kernel/prim_bodies.h) and store it, and the faceting of a solid's body into its
// facet cache (kernel/kernel_facets.h).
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

// ---- faceting -----------------------------------------------------------------------------
// Drops the solid's facets and facets its body into the facet cache through the solid's facet
// callbacks (MeshBeginCounts, then MeshAddNodeXYZ and MeshAddNormal per node, MeshAddFacet per
// triangle), faces in body order with their ids. With refine (a solid's refine mark forces it)
// all tolerances apply and edges are kept below the maximum edge length (at least 0.01);
// without it only the normal tolerance. count receives the facets made. 1 on success; 0 for
// an entity without a body, with less than 100,000 bytes of memory free, or when faceting
// fails (the cache is then left empty).
int32_t GEI_FacetEntity(EntData* entity, const FacetParams* params, int16_t mode, int16_t refine,
                        int32_t* count);
