// Surfaces healed into one body (the join surface) and the draft surface skinned between a
// boundary curve and the curve drafted from it.
#pragma once

#include <cstdint>

class EntData;
class ASurfClass;
class qenList;

// Copies of the bodies of the list's entities healed into one body (GEI_HealBodies with the
// target's join settings and the check asked for), stored in the target. 2 when the stored
// body is closed, 1 when it is open, 0 when a body cannot be copied or nothing heals (the
// target keeps its body). A body that fails the final check is still stored; the failed check
// is logged. The copies are deleted on every path.
int16_t GEI_HealSurfaces(qenList* surfaces, ASurfClass* target);

// The draft surface: the boundary is the given curve, or else the source's edge with the id
// made a curve; the second curve is DraftCurveFromCurve (source, boundary, length, angle,
// side) with length = secondValue, angle = firstValue (degrees), side = thirdValue's integer
// part. The second curve's wire must pass the entity check (else 0 without a message) and must
// not cross itself (else the kernel's message is shown and 0); the smooth sheet skinned from
// the boundary to it is stored in the target: 1. On every failure the target keeps its body;
// every temporary (body copy, curves, wires) is deleted on every path.
int16_t GEI_SkinCheckedWires(EntData* source, EntData* boundary, int32_t edgeId,
                             double firstValue, double secondValue, double thirdValue,
                             EntData* target);
