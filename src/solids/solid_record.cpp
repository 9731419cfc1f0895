// The solid's record in native documents. Until the solid record is written here, a solid
// stores only what the entity frame holds.
#include "solids/solid_class.h"

int16_t SolidClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    return EntData::WriteData(s, type, formatVersion);
}

int16_t SolidClass::ReadData(DocumentStream* s, uint8_t type) {
    return EntData::ReadData(s, type);
}
