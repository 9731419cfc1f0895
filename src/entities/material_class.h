// MaterialClass: the material entity (type 14), a material record of fixed layout that the
// document keeps, undoes and writes back; nothing else in the program reads it.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "document/ent_data.h"
#include "math/pt3d.h"

// The material record; the undo snapshot copies it whole (136 bytes).
struct MaterialData {
    RGB8 firstColor;
    RGB8 secondColor;
    float value = 0.0f;
    Pt3D firstPoint;
    Pt3D secondPoint;
    Pt3D thirdPoint;
    uint8_t firstFlag = 1;
    uint8_t secondFlag = 1;
    char name[40] = {};
    uint32_t code = 0;
};

class MaterialClass : public EntData {
public:
    MaterialClass();
    ~MaterialClass() override;

    // The material record in a length block, record version 1.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 100 for a raw binary stream or a record version other than 1.
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // Marks the dependants and clears the changed byte.
    int16_t Changed() override;

    // Copies a recorded block back into a material; 0 for a missing entity or data or
    // another type.
    static int16_t RestoreUndoSnapshot(EntData* entity, void* data, int32_t size);

    MaterialData material;
};
