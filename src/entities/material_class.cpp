// The material entity.
#include "entities/material_class.h"

#include <cstring>
#include <type_traits>

#include "base/log.h"
#include "document/stream/document_stream.h"
#include "document/links/link_mgr.h"
#include "document/undo/entity_undo.h"
#include "document/undo/undo_list.h"
#include "document/document.h"

// Keeps a material's values in a single MaterialData block that is stored field by field in
// documents but saved and restored as a whole for undo. WriteData and ReadData must therefore
// agree on the order of fields, while UndoAction and RestoreUndoSnapshot depend only on the
// block's size and on its being copyable as bytes. Changed passes an edit on to linked entities
// and then clears the dirty mark.
static_assert(sizeof(MaterialData) == 136, "the material block is 136 bytes");
// RestoreUndoSnapshot overwrites the block with memcpy, which is valid only for such a type; a
// string or owning member would break undo.
static_assert(std::is_trivially_copyable_v<MaterialData>, "the material block is copied whole");

MaterialClass::MaterialClass() { SetType(QEN_MATERIAL); }

MaterialClass::~MaterialClass() = default;

int16_t MaterialClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, 1);
    material.firstColor.Write(s, type);
    material.secondColor.Write(s, type);
    STRM_WriteFloat(s, type, material.value);
    material.firstPoint.Write(s, type);
    material.secondPoint.Write(s, type);
    material.thirdPoint.Write(s, type);
    STRM_WriteByte(s, type, material.firstFlag);
    STRM_WriteByte(s, type, material.secondFlag);
    STRM_WriteChars(s, type, material.name, sizeof material.name);
    STRM_WriteHex32(s, type, material.code);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

// The raw form and any format other than 1 are refused before the first field is assigned, so the
// material then keeps its values.
int16_t MaterialClass::ReadData(DocumentStream* s, uint8_t type) {
    if (type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    STRM_ReadBlockLength(s, type);
    if (STRM_ReadShort(s, type) != 1)
        return ENT_RECORD_DROP;
    material.firstColor.Read(s, type);
    material.secondColor.Read(s, type);
    material.value = STRM_ReadFloat(s, type);
    material.firstPoint.Read(s, type);
    material.secondPoint.Read(s, type);
    material.thirdPoint.Read(s, type);
    material.firstFlag = STRM_ReadByte(s, type);
    material.secondFlag = STRM_ReadByte(s, type);
    // The text form adds a terminator after the field.
    char area[sizeof material.name + 1] = {};
    const int32_t got = STRM_ReadChars(s, type, area, sizeof material.name);
    // Cleared first, so that a shorter name leaves no characters of the previous one behind it.
    std::memset(material.name, 0, sizeof material.name);
    if (got > 0)
        std::memcpy(material.name, area, static_cast<size_t>(got));
    material.code = STRM_ReadHex32(s, type);
    return ENT_RECORD_DONE;
}

int16_t MaterialClass::UndoAction(int16_t kind, int32_t argument) {
    return RecordEntityUndo(this, kind, argument, &material, sizeof material,
                            &MaterialClass::RestoreUndoSnapshot);
}

int16_t MaterialClass::Changed() {
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return 1;
}

// The size and type tests come before the cast and the copy: only a material and a block of
// exactly 136 bytes get through, anything else returns 0 unchanged.
int16_t MaterialClass::RestoreUndoSnapshot(EntData* entity, void* data, int32_t size) {
    if (!entity || !data || size != static_cast<int32_t>(sizeof(MaterialData)) ||
        !entity->IsType(QEN_MATERIAL))
        return 0;
    std::memcpy(&static_cast<MaterialClass*>(entity)->material, data, sizeof(MaterialData));
    return 1;
}
