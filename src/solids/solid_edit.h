// Editing services of the solid beside its own operations: the undo snapshot, the transform
// helpers that keep the body, the facet cache and the display curves in step, and the copies
// that the feature utilities and the profile and Boolean commands share.
#pragma once

#include <cstdint>

class EntData;
class Matrix3D;
class SolidClass;
struct SolidSnapshot;

// The undo record of the whole solid (undo action 6). One record is made for each recording
// and handed to the undo list by address; the restore takes what it uses out of the record and
// frees the rest, the free deletes whatever the record still owns.
int16_t Solid_UndoRestore(EntData* entity, void* data, int32_t size);
void Solid_UndoFree(void* data, int32_t size);
// A new record of the solid's present state; null when memory runs out.
SolidSnapshot* Solid_MakeSnapshot(const SolidClass* solid);
// Deletes a record with what it still owns; nothing for null.
void Solid_FreeSnapshot(SolidSnapshot* snapshot);
// Whether the record holds a copy of the body (only kind 16 keeps one).
bool Solid_SnapshotHasBody(const SolidSnapshot* snapshot);

// Whether grip index may move by vector: grip 2 of the picked-point blocks (122) and wedges
// (165) only along the line through points 1 and 2.
bool Solid_CheckGripMove(const SolidClass* solid, int32_t index, const double vector[3]);
// For a mirror and the primitives whose frame is made from a normal: a new right-handed frame
// from the mirrored normal; false otherwise (nothing changed).
bool Solid_MirrorFrame(SolidClass* solid, const Matrix3D* matrix);
// Applies the matrix to the body through the kernel adapter by the matrix type. 1 on success.
int16_t Solid_TransformBody(SolidClass* solid, const Matrix3D* matrix);
// Multiplies the size dimensions of a primitive by the matrix's scale factor.
void Solid_ScaleDimensions(SolidClass* solid, const Matrix3D* matrix);
// Whether the facets and display curves can follow the matrix exactly (no mirror, no
// non-uniform scale, no degenerate matrix).
bool Solid_FacetsCanFollow(const Matrix3D* matrix);

// An untransformed full copy of the solid (definition, facets, body; no links, no curves):
// 1 with the new solid in *out, 0 (nothing handed out) when it could not be made.
int16_t Solid_CopyFromTo(SolidClass* source, SolidClass** out);
