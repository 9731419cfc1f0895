// The kinds' routines behind the dimension's entity operations: which family of kinds a
// subtype belongs to, and which routine each operation runs for it.
#pragma once

#include <cstdint>

// The families of kinds as the operations dispatch them.
enum class DimFamily : uint8_t {
    None,            // 80, 81 and unknown codes: nothing of their own
    Linear,          // 76 to 79
    CenterMark,      // 82
    Angular,         // 83
    Balloon,         // 84 to 91, 103
    Radial,          // 92 to 95
    Ordinate,        // 96, 97
    OrdinateFree,    // 98: builds its leader, draws nothing of its own
    Section,         // 99 to 101
    Detail,          // 102
    Gdt,             // 104
    Length,          // 105
    AlignedSection,  // 106
};
DimFamily DimKindFamily(uint8_t kind);

// What an operation does for a kind: its own routine, or nothing (success).
enum class DimRoutine : uint8_t { Nothing, Own, Generic };
// The routines of the kinds that are in this build. A kind whose geometry is not in answers
// as kinds 80 and 81 do: success, its components drawn where they are stored, a generic
// transform.
DimRoutine DimChangedRoutine(uint8_t kind);
DimRoutine DimRegenerateRoutine(uint8_t kind);
DimRoutine DimDrawRoutine(uint8_t kind);
DimRoutine DimTransformRoutine(uint8_t kind);
DimRoutine DimExplodeRoutine(uint8_t kind);
