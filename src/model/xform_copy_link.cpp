// The link of a transformed copy: its stored transform, its name and the rebuild of its body.
#include "model/xform_copy_link.h"

#include <cstdio>
#include <cstring>

#include "base/istring.h"
#include "base/memory.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"

static_assert(sizeof(Matrix3D) == kXformCopyBlockSize, "the copy link's block holds one Matrix3D");

namespace {

bool HoldsMatrix(const LinkRecord* r) {
    return r && r->data && r->dataLength >= kXformCopyBlockSize;
}

// Whether the entries are the identity's, whatever the type code says.
bool IsIdentityEntries(const Matrix3D& m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m.m[i][j] != (i == j ? 1.0 : 0.0))
                return false;
    return true;
}

}  // namespace

LinkRecord* XformCopy_FindRecord(EntData* copy, EntData** source) {
    if (source)
        *source = nullptr;
    if (!copy)
        return nullptr;
    for (LinkRecord* r = copy->Links; r; r = r->next) {
        if (r->kind != LINK_COPY || r->direction != LINK_DIR_TO_PARENT || !r->other)
            continue;
        if (source)
            *source = r->other;
        return r;
    }
    return nullptr;
}

void XformCopy_GetStoredMatrix(Matrix3D* out, EntData* copy) {
    if (!out)
        return;
    *out = Matrix3D();
    const LinkRecord* r = XformCopy_FindRecord(copy, nullptr);
    if (HoldsMatrix(r))
        std::memcpy(static_cast<void*>(out), r->data, sizeof *out);
}

bool XformCopy_GetMatrix(EntData* copy, Matrix3D* matrix, EntData** source) {
    if (matrix)
        *matrix = Matrix3D();
    const LinkRecord* r = XformCopy_FindRecord(copy, source);
    if (!HoldsMatrix(r))
        return false;
    if (matrix)
        std::memcpy(static_cast<void*>(matrix), r->data, sizeof *matrix);
    return true;
}

int16_t XformCopy_GetMatrixKind(EntData* copy) {
    Matrix3D m;
    if (!XformCopy_GetMatrix(copy, &m))
        return -1;
    return m.type;
}

void XformCopy_GetKindName(EntData* copy, char* buffer, int32_t size) {
    if (!copy || !buffer || size <= 0)
        return;
    uint32_t id = 3975;
    switch (XformCopy_GetMatrixKind(copy)) {
    case MATRIX_TRANSLATION: id = 3970; break;
    case MATRIX_ROTATION: id = 3972; break;
    case MATRIX_SCALE: id = 3971; break;
    case MATRIX_MIRROR: id = 3973; break;
    case MATRIX_COMBINED: id = 3974; break;
    default: break;
    }
    IStringRef text(id);
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text.Text());
}

bool XformCopy_StoreMatrix(EntData* copy, const Matrix3D* matrix) {
    LinkRecord* r = XformCopy_FindRecord(copy, nullptr);
    if (!r || !matrix)
        return false;
    auto* block = static_cast<uint8_t*>(MemAlloc(kXformCopyBlockSize));
    MemFree(r->data);
    r->data = nullptr;
    r->dataLength = 0;
    if (!block)
        return false;
    std::memcpy(block, static_cast<const void*>(matrix), kXformCopyBlockSize);
    r->data = block;
    r->dataLength = kXformCopyBlockSize;
    return true;
}

int16_t XformCopy_Update(EntData* copy, const Matrix3D* matrix) {
    LinkRecord* r = XformCopy_FindRecord(copy, nullptr);
    if (!matrix || !HoldsMatrix(r))
        return 0;
    Matrix3D stored;
    std::memcpy(static_cast<void*>(&stored), r->data, sizeof stored);
    Matrix3D combined = Matrix3DMultiply(&stored, matrix);
    switch (matrix->type) {
    case MATRIX_TRANSLATION:
        combined.origin = stored.origin + matrix->origin;
        break;
    case MATRIX_ROTATION:
    case MATRIX_SCALE:
    case MATRIX_MIRROR:
        break;
    default:
        combined.type = stored.type == MATRIX_IDENTITY ? matrix->type : MATRIX_COMBINED;
        break;
    }
    std::memcpy(r->data, static_cast<const void*>(&combined), sizeof combined);
    return 1;
}

int16_t XformCopy_Regenerate(EntData* copy) {
    EntData* source = nullptr;
    Matrix3D m;
    XformCopy_GetMatrix(copy, &m, &source);
    if (!source)
        return 0;
    BodyData* body = nullptr;
    if (GEI_CopyBody(source, &body) != 1 || !body)
        return 0;
    // The whole stored matrix, whatever its type code: a composed transform is rebuilt as it
    // was composed, and a code that names less than the entries hold changes nothing.
    Matrix3D whole = m;
    whole.type = MATRIX_COMBINED;
    const KernelResult moved =
        IsIdentityEntries(m) ? KernelResult::Success() : KernelApplyMatrix(body, whole);
    if (!moved.ok()) {
        GEI_DeleteAcisEntity(body);
        GEI_ReportError(moved, copy, nullptr);
        return 0;
    }
    GEI_SetEntity(copy, body, 0);
    return 1;
}
