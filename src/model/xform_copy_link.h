// The link of a transformed copy: the transform from its source's body to its own, stored on
// the copy's LINK_COPY record to the source, how it is read, composed, named, and how the
// copy's body is rebuilt from the source's under it. The copies themselves (which entities
// need one, making them) are solids/features/xform_copy.h; kernel surfaces and solids both rebuild here.
#pragma once

#include <cstdint>

class EntData;
class Matrix3D;
struct LinkRecord;

// Bytes of the data block on the copy's record: one Matrix3D.
constexpr int16_t kXformCopyBlockSize = 224;
// The copy kinds: a solid of kind 220, a kernel surface of kind 22.
constexpr uint8_t kXformCopySolidKind = 220;
constexpr uint8_t kXformCopySurfaceKind = 22;

// The copy's record of its first LINK_COPY parent link (the one that points at the source),
// and the source through *source when asked; null (source null) when there is none.
LinkRecord* XformCopy_FindRecord(EntData* copy, EntData** source);
// The transform stored on the first LINK_COPY parent link; the identity when there is none or
// the record carries no whole block (a short block is never read).
void XformCopy_GetStoredMatrix(Matrix3D* out, EntData* copy);
// Whether a transform is stored (false without the link or its whole block; *matrix is then
// the identity); the transform into *matrix and the source into *source when asked (the source
// is handed back whenever the link exists).
bool XformCopy_GetMatrix(EntData* copy, Matrix3D* matrix, EntData** source = nullptr);
// The stored type code; -1 for a null entity, no LINK_COPY parent, or a link without its block.
int16_t XformCopy_GetMatrixKind(EntData* copy);
// The display name of the copy's transform by its type code (3970 translation, 3971 scale,
// 3972 rotation, 3973 mirror, 3974 general, 3975 anything else or nothing stored) into buffer,
// at most size - 1 characters; nothing when the entity or the buffer is missing.
void XformCopy_GetKindName(EntData* copy, char* buffer, int32_t size);
// Gives the copy's record a new block holding the transform; false when there is no record
// or no memory (the record keeps no block then).
bool XformCopy_StoreMatrix(EntData* copy, const Matrix3D* matrix);
// Composes a further transform M after the stored one S: R = S x M, named by M (translations
// add their vectors in the origin; an identity or general M onto a stored identity keeps M's
// code, onto anything else 16). 0 (nothing changed) without the link or its block.
int16_t XformCopy_Update(EntData* copy, const Matrix3D* matrix);
// Rebuilds the copy's body: a copy of the source's body under the full stored transform
// (whatever its type code; the identity when nothing is stored). 1 stored; 0 without the link,
// the source's body, or when the kernel failed (reported), the copy keeping its body.
int16_t XformCopy_Regenerate(EntData* copy);
