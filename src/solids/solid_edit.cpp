// Undo, transform, copy, link and pen operations of the solid. They keep the entity's own
// behaviour until the solid's editing operations are written here.
#include "solids/solid_class.h"

int16_t SolidClass::UndoAction(int16_t kind, int32_t argument) {
    return EntData::UndoAction(kind, argument);
}

int16_t SolidClass::Transform(int16_t mode, const Matrix3D* matrix) {
    return EntData::Transform(mode, matrix);
}

int16_t SolidClass::ClearCache(EntData* other) {
    return EntData::ClearCache(other);
}

EntData* SolidClass::CloneTransformed(const Matrix3D* transform) {
    return EntData::CloneTransformed(transform);
}

int16_t SolidClass::DetachLinks(int16_t saveUndo, int16_t demote) {
    return EntData::DetachLinks(saveUndo, demote);
}

void SolidClass::SetPenRecord(const RGB8* colour) {
    EntData::SetPenRecord(colour);
}
