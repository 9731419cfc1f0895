// Slices of entity bodies as program curves.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class qenList;

// The section of the entity's body by the plane: each section edge becomes a curve entity
// appended to curves (new, not in the document; the caller owns them). The tolerance is not
// used. 1 when the slice went through (a plane that misses the body appends nothing), 0
// without a body or when the kernel could not slice.
int16_t GEI_PlanarSliceToCurves(EntData* entity, Pt3D planePoint, Pt3D planeNormal,
                                double tolerance, qenList* curves);
