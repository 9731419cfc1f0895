// Profiles placed on the paths of sweeps: copies of a profile moved onto a path's start (a
// compound polygon with copies of its members), and the deletion of such entities, which are
// not in a document.
#pragma once

#include <cstdint>

#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;
class PolyClass;
class qenList;

// Copies of the profile placed at the start of a path, appended to `placed` (entities that are
// not in the document; the caller deletes them). Mode 1 or 2 (the sweep's option 1) keeps the
// profile where it lies (one identity copy). Otherwise the profile's origin (the given point,
// else the centre of its extents) goes onto the path start and its normal, turned to agree
// with the tangent, onto the tangent. A compound profile gives the new polygon first and its
// member copies after it. *transform (when given) receives the placement. 1.
int16_t GEI_PlaceProfileOnPath(int16_t mode, EntData* profile, const Pt3D& start,
                               const Pt3D& tangent, const Pt3D* origin, qenList* placed,
                               Matrix3D* transform = nullptr);
// A new compound polygon (subtype 6) whose members are copies of the compound's members moved
// by the transform, each linked to it by LINK_COMPOUND_MEMBER and appended to `copies`. Null
// when the polygon cannot be made.
PolyClass* GEI_CloneCompoundProfile(EntData* compound, const Matrix3D& transform,
                                    qenList* copies);

// Deletes every entity of the list (entities that are not in a document) and empties it.
void DeleteEntitiesInList(qenList* list);
