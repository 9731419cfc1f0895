// The outline curves of an entity seen from one point towards another: the silhouettes of a
// body's faces, or the outline of a plane entity.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class qenList;

// For every face of the entity's body, the silhouette edges for a parallel view from the eye
// towards the target, appended to curves as new curve entities (not in the document; the
// caller owns them). A plane entity gives its square outline as one polyline. False when the
// entity has no body (and is no plane) or the eye and target coincide.
bool GEI_SilhouetteCurves(EntData* entity, const Pt3D& eye, const Pt3D& target,
                          qenList* curves);
