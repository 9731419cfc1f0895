// The one operation through which the XForm commands change the model: one transform applied
// to a list of entities inside the caller's undo command, moving them or making transformed
// copies, then the points selected on their own, then the regeneration of what depends on
// them; a failure rolls the caller's command back. Also the confirmation of long moves and the
// hand-over of render and light links to a transformed copy.
#pragma once

#include <cstdint>

#include "math/matrix3d.h"

class EntData;
class qenList;

// Applies the transform to the list's entities (copy: transformed copies, associative: linked
// ones for solids); every new entity goes into results when given. A declined long move
// changes nothing and answers 1. When the regeneration after a move fails, the open undo
// command is undone and discarded (UndoList::AbortOpen) and the answer is 0.
int16_t Xform_ApplyToSelection(qenList* list, const Matrix3D* transform, int16_t copy,
                               int16_t associative, qenList* results);
// One entity: moved (or replaced by a transformed copy, written to *replacement) or copied;
// entities with references and those moved by a selected ancestor are left alone. Answers 1.
int16_t Xform_ApplyToEntity(EntData* entity, const Matrix3D* transform, int16_t copy,
                            int16_t associative, EntData** replacement, qenList* results);
// False when the user declines a move longer than "MovePercent" per cent of the list's extents
// diagonal and than "MinLength" while "ConfirmMove" is on (never asked for Rotate, Scale and
// Mirror).
bool Xform_ConfirmLargeMove(const Pt3D& translation, qenList* list);
// The diagonal of the box around the extents of the list's entities; 0 for an empty list or
// one without extents.
double Xform_ExtentsDiagonal(qenList* list);
// Whether moving the entity is already done by moving a selected ancestor (never in copy mode).
bool Xform_HasSelectedAncestor(EntData* entity, int16_t copy);
// A circle or ellipse under a non-uniform scale is replaced by a kernel spline curve (its
// links moved to it, recorded); answers the entity or the spline.
EntData* Xform_SplineForNonUniformScale(EntData* entity, const Matrix3D* transform);
// The entities of the transform list with references: their named points move (copy mode: a
// copy with those points moved is added instead).
void Xform_ApplyToSelectedPoints(const Matrix3D* transform, int16_t copy);
void Xform_MoveSelectedPoints(EntData* entity, const Matrix3D* transform);
// After a move: regenerates what changed (when an ancestor moved or "AutoRegen" is on);
// answers whether that worked. Copy mode answers 1.
int16_t Xform_UpdateAfterMove(qenList* list, int16_t copy);
// Hands the lights (127), decals (99) and render properties (87) linked to from over to to.
void Xform_CopyLinks(EntData* from, EntData* to);
// The transform being applied while the dependants regenerate (the identity otherwise).
const Matrix3D& Xform_ApplyingTransform();
