// The surface kinds: one row per kind with its name text, the link type its parents hang by, how
// many it needs and its rebuilder, and the rebuilders of the kinds whose kernel makers are in.
// ASurfClass::Regenerate runs the row of the surface's kind.
#pragma once

#include <cstdint>

class ASurfClass;

// The link types of the surface kinds' parents.
constexpr uint8_t LINK_RULED_SURF = 17;
constexpr uint8_t LINK_SOR_SURF = 20;
constexpr uint8_t LINK_COONS_SURF = 43;
constexpr uint8_t LINK_TUBE_SURF = 44;
constexpr uint8_t LINK_SWEEP_SURF = 45;
constexpr uint8_t LINK_SURFACE_SKIN = 61;
constexpr uint8_t LINK_SURFACE_OFFSET = 62;
constexpr uint8_t LINK_BLEND_SURF = 67;
constexpr uint8_t LINK_TANGENT_SURF = 68;
constexpr uint8_t LINK_FILLET_SURF = 69;
constexpr uint8_t LINK_SURFACE_BOOLEAN = 75;
constexpr uint8_t LINK_SURFACE_NET = 76;
constexpr uint8_t LINK_SURFACE_GUIDECURVE = 108;
constexpr uint8_t LINK_SURFACE_JOIN = 114;
constexpr uint8_t LINK_BRANCHED_SURF = 119;

// A rebuilder: 1 when the surface holds its new body, 0 on failure (the old body kept).
using SurfRebuilder = int16_t (*)(ASurfClass* surface);

struct SurfKindRow {
    uint8_t kind;
    uint32_t nameText;     // the language text of the kind's name; 0: text 3609 and the number
    uint8_t link;          // the link type of its parents (0: none)
    int16_t minParents;    // fewer by that link type fail before the maker is asked
    SurfRebuilder rebuild; // null: regenerates with success, keeping its body
};

// The row of a kind; null for a kind the table does not know (it regenerates with success).
const SurfKindRow* SurfRegen_Row(int kind);
// Every row, in kind order, and how many there are.
const SurfKindRow* SurfRegen_Rows(int32_t* count);

// The rebuild of a kind-225 surface: its body is its definition. With spline data, or with the
// control net shown (header flag 1), the record is made again from the body and its control
// points become the surface's points: 1. Otherwise 1 with a body, 0 without.
int16_t SurfRegen_SplineData(ASurfClass* surface);
