// Transformed copies: the stored transform's kind and the copy's display name.
#include "solids/xform_copy.h"

#include <cstdio>
#include <cstring>

#include "base/istring.h"
#include "document/ent_data.h"
#include "document/link_mgr.h"
#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"

int16_t XformCopy_GetMatrixKind(EntData* entity) {
    if (!entity)
        return -1;
    for (const LinkRecord* r = entity->Links; r; r = r->next) {
        if (r->kind != LINK_COPY || r->direction != LINK_DIR_TO_PARENT || !r->other)
            continue;
        // The first matching link decides. If its block is too short the answer is -1, and later
        // links are not tried.
        if (!r->data || r->dataLength < static_cast<int16_t>(sizeof(Matrix3D)))
            return -1;
        Matrix3D m;
        // The block is raw link data, so it is copied into a proper Matrix3D instead of being read
        // in place.
        std::memcpy(&m, r->data, sizeof m);
        return m.type;
    }
    return -1;
}

void XformCopy_GetKindName(EntData* entity, char* buffer, int32_t size) {
    if (!entity || !buffer || size <= 0)
        return;
    // This text also serves when no transform was found: type 4 gives text 3971, while -1 or an
    // unlisted code keeps 3975.
    uint32_t id = 3975;
    switch (XformCopy_GetMatrixKind(entity)) {
    case 1: id = 3970; break;
    case 2: id = 3972; break;
    case 4: id = 3971; break;
    case 8: id = 3973; break;
    case 16: id = 3974; break;
    default: break;
    }
    IStringRef text(id);
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text.Text());
}

bool XformCopy_GetMatrix(EntData* entity, Matrix3D* matrix) {
    if (!entity || !matrix)
        return false;
    for (const LinkRecord* r = entity->Links; r; r = r->next) {
        if (r->kind != LINK_COPY || r->direction != LINK_DIR_TO_PARENT || !r->other)
            continue;
        if (!r->data || r->dataLength < static_cast<int16_t>(sizeof(Matrix3D)))
            return false;
        std::memcpy(matrix, r->data, sizeof *matrix);
        return true;
    }
    return false;
}

int16_t XformCopy_RegenerateSurface(EntData* entity) {
    Matrix3D m;
    if (!XformCopy_GetMatrix(entity, &m))
        return 0;
    // The tests are the same as in XformCopy_GetMatrix, so the source body and the transform come
    // from one and the same link. Keep the two loops alike.
    for (const LinkRecord* r = entity->Links; r; r = r->next) {
        if (r->kind != LINK_COPY || r->direction != LINK_DIR_TO_PARENT || !r->other)
            continue;
        BodyData* copy = nullptr;
        if (GEI_CopyBody(r->other, &copy) != 1 || !copy)
            return 0;
        // The transform is applied to the copy, so the source's body does not move. Until
        // GEI_SetEntity takes the copy it belongs to this function, hence the delete on failure.
        const KernelResult moved = KernelApplyMatrix(copy, m);
        if (!moved.ok()) {
            GEI_DeleteAcisEntity(copy);
            GEI_ReportError(moved, entity, nullptr);
            return 0;
        }
        GEI_SetEntity(entity, copy, 0);
        return 1;
    }
    return 0;
}

bool XformCopy_Update(EntData* entity, const Matrix3D* matrix) {
    if (!entity || !matrix)
        return false;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        if (r->kind != LINK_COPY || r->direction != LINK_DIR_TO_PARENT || !r->other)
            continue;
        if (!r->data || r->dataLength < static_cast<int16_t>(sizeof(Matrix3D)))
            return false;
        Matrix3D stored;
        std::memcpy(&stored, r->data, sizeof stored);
        // The stored transform acts first. If it moves by (10, 0, 0) and matrix turns 90 degrees
        // about z, the source's origin goes to (10, 0, 0) and then to (0, 10, 0); the other order
        // would end at (10, 0, 0).
        Matrix3D combined = Matrix3DMultiply(&stored, matrix);
        combined.type = MATRIX_COMBINED;
        // Overwrites the block in place, for which the length test above guarantees the room. Only
        // the link changes here; the entity's body is not rebuilt.
        std::memcpy(r->data, &combined, sizeof combined);
        return true;
    }
    return false;
}
