// SolidParam: one typed parameter record of a solid's definition (five reals, a key id, four
// integers, two 16-bit flags), set and read by field code.
#pragma once

#include <cstdint>

class DocumentStream;

// Field codes of SolidParam::SetField and SolidParam::GetField.
constexpr int16_t SPARAM_REAL0 = 1;   // also 3
constexpr int16_t SPARAM_REAL1 = 2;   // also 4
constexpr int16_t SPARAM_INT0 = 5;
constexpr int16_t SPARAM_INT1 = 6;
constexpr int16_t SPARAM_INT2 = 7;    // also 12
constexpr int16_t SPARAM_INT3 = 8;
constexpr int16_t SPARAM_ID = 9;
constexpr int16_t SPARAM_FLAG0 = 10;  // also 11
constexpr int16_t SPARAM_REAL2 = 13;
constexpr int16_t SPARAM_REAL3 = 14;
constexpr int16_t SPARAM_REAL4 = 15;
constexpr int16_t SPARAM_FLAG1 = 16;

struct SolidParam {
    double real[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    int32_t paramId = -1;  // the key: usually a persistent edge or face id
    int32_t ints[4] = {-1, -1, -1, -1};
    int16_t flags[2] = {0, 0};

    // Stores the real for the real codes, the integer for the integer codes and its low
    // 16 bits for the flags; other codes change nothing.
    void SetField(int16_t code, int32_t intValue, double realValue);
    // Writes the real out for the real codes, the integer out for the integer codes and the
    // sign-extended flag for the flag codes; other codes write nothing. Outs may be null.
    void GetField(int16_t code, int32_t* intValue, double* realValue) const;

    // Stored form inside the solid record (solid_record.cpp).
    int16_t Write(DocumentStream* s, uint8_t type) const;
    int16_t Read(DocumentStream* s, uint8_t type);
};
