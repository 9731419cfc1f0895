// What the material pages ask of a shader argument before they show it: its value range
// (real, integer, per component, colour, vector), its list of allowed values and their labels,
// and the sub-type that refines its page, from the renderer's constraints and RenderFix.ini.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raytrace/li_types.h"

class IniFile;

// One parameter constraint of a prototype argument, as the renderer hands it out.
struct ShaderArgConstraint {
    // The range flag picks the enquiry: 3 when set, 4 when clear.
    explicit ShaderArgConstraint(bool rangeFlag) : enquiryCode(rangeFlag ? 3u : 4u) {}
    // Fills the record from the argument; a failed enquiry leaves it empty, a failed part
    // leaves that field as it was.
    void Enquire(rt::LiHandle argumentHandle);
    // The argument has a range: a constraint, its values and a kind.
    bool HasRange() const { return constraint != 0 && values != nullptr && kind != 0; }

    uint32_t enquiryCode;
    rt::LiHandle argument = 0;
    rt::LiHandle constraint = 0;
    int32_t kind = 0;
    char name[64] = {};
    int32_t valueCount = 0;
    const void* values = nullptr;
    uint32_t valueType = 0;
    const int16_t* limitFlags = nullptr;  // kind 1: lower then upper, 1 for a closed end
};

// Sub-types of an argument's page: 1..8 the shader class of a shader argument, 9..11 kinds of
// text, 12..15 kinds of real.
constexpr int16_t kArgSubTypeCount = 15;
// The number of a sub-type name (letter case ignored); 0 for none.
int16_t SHADER_SubTypeFromName(const char* name);
// The name of a sub-type number as the table writes it; null outside 1..15.
const char* SHADER_SubTypeName(int16_t subType);
bool SHADER_IsRealType(uint32_t type);
bool SHADER_IsIntType(uint32_t type);

// The RenderFix.ini section that describes an argument: "class.prototype.argument", else
// "class.*.argument", else "*.*.argument", else empty (emptyFlag) or "*.*.*"; a "MapToSection"
// entry of the chosen section is followed once. Null for a null argument name.
const char* SHADER_FindFixSection(const IniFile& ini, char* buffer, size_t length,
                                  const char* className, const char* prototype,
                                  const char* argument, bool emptyFlag);
