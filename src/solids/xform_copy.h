// Transformed copies: a solid or kernel surface rebuilt from its source's body and the
// transform stored on its LINK_COPY link to that source.
#pragma once

#include <cstdint>

class EntData;
struct Matrix3D;

// The type code of the transform stored on the entity's first LINK_COPY parent link; -1 for
// a null entity, no such link, or a link without a full transform block.
int16_t XformCopy_GetMatrixKind(EntData* entity);
// The display name of the copy's transform (by its type code) into buffer, at most size - 1
// characters; nothing when the entity or the buffer is missing or size is not positive.
void XformCopy_GetKindName(EntData* entity, char* buffer, int32_t size);
// The full transform stored on the entity's first LINK_COPY parent link; false when there is
// none (the matrix is left alone then).
bool XformCopy_GetMatrix(EntData* entity, Matrix3D* matrix);
// Rebuilds a transformed copy (solid kinds 220 and 248, surface kind 22): a copy of the body of
// its first LINK_COPY parent moved by the transform stored on that link, stored in the entity.
// 1 stored; 0 without the link, its transform or the source's body, or when the kernel failed
// (reported), the entity keeping its body.
int16_t XformCopy_RegenerateSurface(EntData* entity);
// After the copy was transformed by matrix: the transform stored on its first LINK_COPY parent
// link becomes that transform followed by matrix. false without such a link (nothing changed).
bool XformCopy_Update(EntData* entity, const Matrix3D* matrix);
