// The surfaces' kernel sheets on entities: the curves of a list united into one wire and
// covered into a planar sheet (an outer boundary with holes), stored in a kernel surface, the
// disk of a plane entity, and a copy of one entity's body stored in another.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

class EntData;
class ASurfClass;
class qenList;

// The wires of the curves (order 0: in list order; 1: from the second to the last, then the
// first) united into one wire body; curves that make no wire are left out. Null when none
// converts or the union fails (reported).
BodyData* GEI_UniteCurveWires(qenList* curves, int16_t order);
// Covers the closed curves of the list into one planar sheet (an outer boundary with holes);
// a degenerate first attempt is retried with the first curve last. 1 with *out, else 0
// (reported; a failed retry highlights every curve).
int16_t GEI_CoverCurves(qenList* curves, BodyData** out);
// The sheet of GEI_CoverCurves stored in the surface; 1 stored, 0 not.
int16_t GEI_CoverCurvesToSurface(qenList* curves, ASurfClass* surface);
// The disk of a plane entity (type 2, subtype 10) of that radius; null for anything else.
BodyData* GEI_PlaneToDiskBody(EntData* plane, double radius);
// A copy of the source's body stored in the target; 1 stored, 0 not.
int16_t GEI_CopyBodyInto(EntData* source, EntData* target);
