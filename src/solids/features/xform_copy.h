// Transformed copies: a solid (kind 220) or kernel surface (kind 22) whose body is its source's
// body under the transform stored on its LINK_COPY link to that source (model/xform_copy_link.h
// holds the link, its transform and the rebuild). Which entities a move must replace by such a
// copy, making the copies for a move, a copy and a group member, and the transform of a group.
#pragma once

#include <cstdint>

#include "model/xform_copy_link.h"

class EntData;
class Matrix3D;

// Makes a copy of the source under the transform: a clone emptied of its points, of the copy
// kind, linked to the source by LINK_COPY (role 4 and the source's display data for a solid
// made for a move, role 1 otherwise and for a surface), its record holding the transform.
// With add the copy is appended to the document. 1 made; 0 (copy null) without a source or
// when the clone fails.
int16_t XformCopy_Make(EntData* source, EntData** copy, const Matrix3D* transform, int16_t role,
                       int16_t add);
// Whether moving the entity by the transform needs a transformed copy: a copy that stores a
// translation moved by a translation does not, any other copy does; a solid unless it is a
// primitive or a plain body (kind 16); a kernel surface that has a parent. Nothing else does.
bool XformCopy_IsNeeded(EntData* entity, const Matrix3D* transform);
// Whether any parent of the entity (any link kind) is highlighted.
bool XformCopy_HasSelectedParent(EntData* entity);
// Replaces a solid or kernel surface that a move needs to copy by a new transformed copy in
// the document (the identity or the given transform stored): the copy is recorded new and
// highlighted, the source hidden and unhighlighted (recorded with recordUndo). Force (a
// non-uniform scale) makes a solid's copy whatever it is, and is kept in the copy's mode word.
// With checkParents nothing is made while a parent is selected. Groups pass the transform to
// their members. 1 when a copy was made (*result the copy), else 0 (*result the entity).
int16_t ConvertSolidEntity(EntData* entity, EntData** result, const Matrix3D* transform,
                           int16_t checkParents, int16_t recordUndo, int16_t force);
// A transformed copy of a solid or kernel surface for copy mode (role 1, not added to the
// document); 1 made (*copy), 0 for other entities, null arguments or a failed clone.
int16_t XformCopy_CreateForEntity(EntData* entity, EntData** copy, const Matrix3D* transform);
// The group form of ConvertSolidEntity for one member: the copy takes the member's place in the
// group (hidden byte 2), the member leaves it; recorded so that undo takes the copy away again.
// 1 when a copy replaced the member.
int16_t XformCopy_TransformGroupMember(EntData* member, EntData** result,
                                       const Matrix3D* transform, EntData* group, int16_t force);
// Passes the transform to every member of the group (LINK_GROUP), deleted members included and
// member groups descended into (each group once); a scale with unequal factors makes every
// solid member a copy. A member that a copy replaced leaves the group: the group's link of the
// same number points at the copy. With checkParents members whose parent is selected stay.
void Group_ApplyMatrix(EntData* group, const Matrix3D* transform, int16_t checkParents);
