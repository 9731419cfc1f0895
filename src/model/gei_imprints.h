// Curves imprinted on copies of entity bodies along a direction, and the imprint feature of
// solids and kernel surfaces built on it.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// A new copy of the target's body (owned by the caller) with the tool curve imprinted along
// the direction: mode 1 projects the curve onto the body, mode 2 imprints where its sweep
// outside the body meets it, mode 3 where its sweep up to the face with the id meets the body
// (kernel/ops/body_imprint.h). A failed step is reported and a fresh plain copy is answered; any
// other mode answers a plain copy. Null when the target's body cannot be copied.
BodyData* GEI_ImprintAlongDirection(EntData* target, EntData* tool, Pt3D direction,
                                    int32_t faceId, int16_t mode);

// The imprint feature: a copy of the source's body with every curve of the list imprinted on it
// in list order, stored in the target (GEI_SetEntity, ids carried by place from the target's
// last body). The face id and the mode come from the target: a solid's reference id 1 and
// dimension 0, a kernel surface's face id and dimension value 1. A curve that cannot be
// imprinted is reported and leaves the body as the curves before it left it. An empty list
// stores a plain copy. 0 with a nonzero skip switch or when the source's body cannot be copied
// (the target keeps its body); else 1.
int16_t GEI_ImprintFeature(EntData* source, EntData* target, Pt3D direction, int16_t skip,
                           qenList* curves);
