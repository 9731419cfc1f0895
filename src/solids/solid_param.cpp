// Field access of the solid's parameter records.
#include "solids/solid_param.h"

namespace {

// The slot a code addresses: a real, an integer or a flag index; -1 when the code has none.
struct FieldSlot {
    int16_t kind = 0;  // 1 real, 2 integer (param id is index 4), 3 flag
    int16_t index = -1;
};

FieldSlot SlotOf(int16_t code) {
    switch (code) {
    case 1: case 3: return {1, 0};
    case 2: case 4: return {1, 1};
    case 13: return {1, 2};
    case 14: return {1, 3};
    case 15: return {1, 4};
    case 5: return {2, 0};
    case 6: return {2, 1};
    case 7: case 12: return {2, 2};
    case 8: return {2, 3};
    case 9: return {2, 4};
    case 10: case 11: return {3, 0};
    case 16: return {3, 1};
    default: return {};
    }
}

} // namespace

void SolidParam::SetField(int16_t code, int32_t intValue, double realValue) {
    const FieldSlot slot = SlotOf(code);
    switch (slot.kind) {
    case 1: real[slot.index] = realValue; break;
    case 2:
        if (slot.index == 4)
            paramId = intValue;
        else
            ints[slot.index] = intValue;
        break;
    case 3: flags[slot.index] = static_cast<int16_t>(static_cast<uint16_t>(intValue & 0xFFFF)); break;
    default: break;
    }
}

void SolidParam::GetField(int16_t code, int32_t* intValue, double* realValue) const {
    const FieldSlot slot = SlotOf(code);
    switch (slot.kind) {
    case 1:
        if (realValue)
            *realValue = real[slot.index];
        break;
    case 2:
        if (intValue)
            *intValue = slot.index == 4 ? paramId : ints[slot.index];
        break;
    case 3:
        if (intValue)
            *intValue = flags[slot.index];
        break;
    default: break;
    }
}
