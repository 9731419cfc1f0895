// Entity bodies taken apart into sheets of their faces, and two entities' bodies cut against
// each other into program curves.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

class EntData;
class qenList;

// Appends a new sheet body (BodyData*, owned by the caller) for each face of the entity's body,
// in the body's face order: each keeps the ids its face and edges carry, and those without
// one get the next ids. The sheets lie where the entity's body lies. A torus solid goes
// through GEI_ExtractSplineFaces. 1, also when some faces gave no sheet; 0 without a body.
// The entity's body is not changed. Nothing is reported.
int16_t GEI_ExtractFacesAsSurfaces(EntData* entity, qenList* out);

// The body converted to spline faces; when that gives exactly four faces (a torus), new spline
// sheets of the first and third are appended to out (numbered where they carry no id) and 1
// is answered, else 0 and nothing is appended. The body is not changed.
int16_t GEI_ExtractSplineFaces(BodyData* body, qenList* out);

// The curves where the two entities' bodies meet, appended to out as new curve entities (not
// in the document; the caller owns them) with the first entity's display quality, each tagged
// with the id of the first body's face it lies on. A plane entity without a body takes part
// as a disk of radius 20 about its first point (deleted afterwards). 0 when an entity is
// missing, both are the same entity, a body is missing, or the kernel cannot slice (reported
// once); otherwise the result of turning the section edges into curves. The entities' bodies
// are left as they are.
int16_t GEI_SliceBodies(EntData* first, EntData* second, qenList* out);
