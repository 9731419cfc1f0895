// The surfaces' kernel sheets on entities: the curves of a list united into one wire and
// covered into a planar sheet (an outer boundary with holes), stored in a kernel surface, the
// disk of a plane entity, a copy of one entity's body stored in another, how one outline lies
// against a region, and the Booleans of two entities' bodies.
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
// The caps of the curves' closed loops (KernelCapLoops: one or two loops, the first with
// magnitudes[0], the second with magnitudes[1]) stored in the surface; 1 stored, 0 not
// (reported: a parent that is not a curve, a loop that does not close or cannot be filled).
int16_t GEI_CapCurvesToSurface(qenList* curves, ASurfClass* surface, const double magnitudes[2]);
// The disk of a plane entity (type 2, subtype 10) of that radius; null for anything else.
BodyData* GEI_PlaneToDiskBody(EntData* plane, double radius);
// A copy of the source's body stored in the target; 1 stored, 0 not.
int16_t GEI_CopyBodyInto(EntData* source, EntData* target);

// Covers the edges of the curves (each curve's kernel edges, else the edges of its wire; others
// are skipped) with planar faces and stores the sheet in the target. The number of edges of
// the sheet; 0 when the cover failed or gave no face with a surface (reported; the target
// keeps its body).
int32_t GEI_CoverPlanarCurves(qenList* curves, EntData* target);
// How the outline's edges lie against the first face of the region's body
// (KernelEdgeFacesRelation: 3 within, 1 touching or crossing, 2 clear, 0 apart) into *code;
// false (code not written) when either entity holds no kernel entity.
bool GEI_EdgeFacesRelation(EntData* outline, EntData* region, int16_t* code);
// The body an entity takes into a Boolean: a polygon's wire, a copy of a kernel surface's body
// (single-sided when it has a face that is not planar); null for anything else. The caller
// owns it.
BodyData* GEI_BodyForBoolean(EntData* entity);
// Unites (0), subtracts b from a (1) or intersects (2) copies of the two entities' bodies (for a
// solid among them plain copies, else GEI_BodyForBoolean); sheets united have their touching
// pieces merged. A result with faces is stored in the target: 1. 0 without a body, without a
// target, for a result without faces, or on a kernel failure (reported); the target keeps its
// body then.
int16_t GEI_BooleanEntities(EntData* a, EntData* b, int16_t operation, EntData* target);

// The law surface (kernel/curves/law_expr.h for the law's grammar): a kernel surface of subtype 225
// holding the sheet of the surface law over the two ranges. 1 with the new entity in *out (not
// yet in a document), 0 with nothing made when the law does not parse, is not finite over its
// range or cannot be fitted.
int16_t GEI_LawSurface(const char* expression, double u0, double u1, double v0, double v1,
                       EntData** out);
