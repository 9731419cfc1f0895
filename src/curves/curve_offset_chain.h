// The offset of an ordered chain of planar curves as one wire: the kernel's planar wire
// offset turned back into curve entities.
#pragma once

#include <cstdint>

class qenList;

// The curves of the chain (ordered and oriented end to end, in one plane) offset by dist in
// their plane, corner kind 1 with arcs about the corners, 2 with the offset curves prolonged
// until they meet; an open chain stays open. A positive distance goes to the side of
// tangent x normal of the first curve, the normal being the chain's plane normal turned to
// agree with GetCurvePlane of the first curve. The new curves (not in the document, with the
// first curve's display attributes) are appended to out: non-zero when any was made.
int16_t GEI_OffsetCurveChain(qenList* chain, double dist, int16_t cornerKind, qenList* out);
