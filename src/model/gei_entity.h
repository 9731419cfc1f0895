// The generic entity interface: which kernel entity a program entity holds (BodyEntity names
// its slot), storing and replacing it with its face and edge ids carried over, copies,
// deletion, boxes and the transforms of an entity's body; and the entity side of the ids.
// Bodies turned into new entities are the solids' (solids/body_to_entity.h).
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// The kernel entity in the entity's slot (solids and kernel surfaces: the body; kernel curves
// and B-splines: the kernel-curve slot; lines, circles, conics, splines and ellipses: the
// cached edge), or null.
BodyData* GEI_GetEntity(EntData* entity);
// Writes the pointer into the slot chosen by the type code; deletes and numbers nothing.
void GEI_StoreEntity(EntData* entity, BodyData* kernel);
// Replaces or sets the entity's kernel entity: the old one's ids carried over by place (fill
// mode), the old one deleted; or, for a first body, ids assigned (renumber: all fresh); then
// repeated ids made unique. Always 1. A null entity still numbers the new body.
int16_t GEI_SetEntity(EntData* entity, BodyData* kernel, int16_t renumber);
// Solids and kernel surfaces: drops the facet cache, deletes the body and empties the slot.
void GEI_DetachEntity(EntData* entity);
// Copies the source's kernel entity, numbers the copy and stores it in the target; a failed
// copy is reported and leaves the target alone.
void GEI_CopyEntity(EntData* source, EntData* target, int16_t renumber);
// A copy of the entity's body; 1, or 0 (a failed copy is reported).
int16_t GEI_CopyBody(EntData* entity, BodyData** out, bool withMesh = false);
// A sheet of the first face with the id (-1: any face) given to the target. 1 when made.
int16_t GEI_ExtractFaces(EntData* entity, int32_t faceId, EntData* target);
// Converts the entity's body to B-spline geometry through GEI_SetEntity; 0 (not reported)
// when that fails.
int16_t GEI_ConvertToSpline(EntData* entity);
// Extends min and max by the eight corners of the entity's body box (flag 4: through the
// current view); returns the kernel entity, or null.
BodyData* GEI_GetBoundingBox(EntData* entity, int16_t flags, Pt3D* min, Pt3D* max);
// Draws the kernel entity's edges in world space into the active window; returns 0.
int16_t GEI_DrawAcisEntity(BodyData* kernel, EntData* entity);

// Transforms of an entity's body; 1 on success, 0 (reported) on failure or without a body.
int16_t GEI_MirrorEntity(EntData* entity, const Pt3D& point, const Pt3D& normal,
                         const Matrix3D& fallback);
int16_t GEI_ScaleEntity(EntData* entity, const Matrix3D& transform);
int16_t GEI_RotateEntity(EntData* entity, const Pt3D& point, const Pt3D& axis, double degrees);
int16_t GEI_MoveEntity(EntData* entity, const Pt3D& vector);
int16_t GEI_TranslateBody(BodyData* kernel, double x, double y, double z);
int16_t GEI_TransformAcisEntity(BodyData* kernel, const Matrix3D* transform);

// ---- ids of an entity's body ------------------------------------------------------------
// Raises the id counter above every id of the entity's body; returns the counter.
int32_t GEI_SyncIdCounter(EntData* entity);
void GEI_TransferIdsOf(EntData* oldEntity, EntData* newEntity, int16_t mode);
// 1 when a face (kind 1), edge (2) or either (3, faces first) with a matching id exists.
int16_t GEI_FindSubEntity(int32_t id, EntData* entity, int16_t kind, int16_t derived);
// Empties the list of int32 items and appends the ids of the faces (1) or edges (2).
void GEI_GetEntityIds(EntData* entity, int16_t kind, qenList* ids);
// Gives the faces (1) or edges (2) the listed ids by place.
void GEI_ListSubEntities(EntData* entity, int16_t kind, qenList* ids);
// Appends the ids of the edges meeting at the body's vertex at the point (within 1e-6 in each
// coordinate); 1, or 0 without a kernel entity.
int16_t GEI_GetEdgeVertexData(EntData* entity, const Pt3D& point, qenList* ids);
// Fills the entity's edge records from its body when their counts agree; 1.
int16_t GEI_SyncEdgeRecords(EntData* entity);
