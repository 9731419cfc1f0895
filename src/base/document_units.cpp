// Document units: conversions between inches and unit codes, unit names from the string
// table, and length texts.
#include "base/document_units.h"

#include "base/base_preferences.h"
#include "base/c_format.h"
#include "base/istring.h"
#include "base/text_utils.h"
#include "base/unit_events.h"

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

int16_t Resolve(int16_t code) { return code == kUnitCurrent ? GetCurrentUnit() : code; }

// The text of a string id, "" without a table.
std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

struct UnitNames {
    uint32_t full;
    uint32_t shortName;
    const char* mark;  // the literal mark, or null for the short name
};

// Names of codes 1..10 (7 and 8 are handled apart).
const UnitNames kNames[11] = {
    {0, 0, nullptr},        {4078, 4079, "\""},     {4076, 4077, "'"},      {4074, 4075, " ' "},
    {4086, 4087, nullptr},  {4084, 4085, nullptr},  {4080, 4081, nullptr},  {0, 0, nullptr},
    {0, 0, nullptr},        {4082, 4083, nullptr},  {4088, 4089, nullptr},
};

std::string UnitNameText(int16_t code, int16_t kind) {
    if (code == kUnitDegrees)
        return std::string(1, kDegreeSign);
    if (code < 1 || code > 10 || code == kUnitYards)
        return Text(4079);
    const UnitNames& names = kNames[code];
    switch (kind) {
    case 1: return Text(names.full);
    case 2: return Text(names.shortName);
    case 3: return names.mark ? std::string(names.mark) : Text(names.shortName);
    default: return std::string();
    }
}

void CopyBounded(const std::string& text, char* buffer, size_t capacity) {
    size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The text FormatUnitValue writes; false when it writes nothing (the buffer stays as it is).
bool UnitValueText(double value, int16_t code, int16_t kind, int16_t width, int16_t precision,
                   std::string& out) {
    if (code < 1 || code > 10 || code == kUnitYards)
        return false;
    if (code == kUnitDegrees) {
        out = precision >= 0 ? CFormat("%*.*f%c", width, precision, value, kDegreeSign)
                             : std::string();
        return true;
    }
    if (code != kUnitFeetInches) {
        if (precision < 0)
            return false;
        const std::string unit = UnitNameText(code, kind).substr(0, 31);
        const double v = InchesToUnits(value, code);
        const double magnitude = std::fabs(v);
        const char* format = magnitude > 1e9 || magnitude < 1e-10 ? "%*.*E%s" : "%*.*f%s";
        out = CFormat(format, width, precision, v, unit.c_str());
        return true;
    }
    out.clear();
    if (value < 0) {
        out.push_back('-');
        value = -value;
    }
    const double feet = std::trunc(InchesToUnits(value, kUnitFeet) + 1e-8);
    const double inches = value - feet * 12.0;
    std::string part;
    if (feet < 1e-8 && inches < 1e-8) {
        if (UnitValueText(0.0, kUnitFeet, kind, 0, 0, part))
            out += part;
        return true;
    }
    bool separator = false;
    if (feet > 1e-8) {
        if (UnitValueText(feet * 12.0, kUnitFeet, kind, 0, 0, part))
            out += part;
        separator = true;
    }
    if (inches > 1e-8) {
        if (separator)
            out += kFeetInchesSeparator;
        if (UnitValueText(inches, kUnitInches, kind, 0, precision, part))
            out += part;
    }
    return true;
}

const char* MassUnitName(uint32_t id, char* buffer, int32_t capacity) {
    // The table's own text stays valid while the table is loaded.
    const char* text = "???";
    if (id) {
        text = gIString ? gIString->GetString(id) : "";
        if (gIString)
            gIString->ReleaseString(id);
    }
    if (buffer && capacity > 0 && StrCopyN(buffer, text, static_cast<uint32_t>(capacity)))
        return buffer;
    return text;
}

} // namespace

int16_t GetCurrentUnit() { return BasePrefs().UnitType(); }

int16_t IsMetricUnit(int16_t code) {
    code = Resolve(code);
    return code == 4 || code == 5 || code == 6 || code == 9 ? 1 : 0;
}

double InchesToUnits(double value, int16_t code) {
    switch (Resolve(code)) {
    case 2:
    case 3: return value / 12.0;
    case 4: return value * UNIT_IN_TO_MM;
    case 5: return value * UNIT_IN_TO_CM;
    case 6: return value * 0.0254;
    case 8: return value / 36.0;
    case 9: return value * UNIT_IN_TO_DM;
    case 10: return value * 72.0;
    default: return value;
    }
}

double UnitsToInches(double value, int16_t code) {
    switch (Resolve(code)) {
    case 2:
    case 3: return value * 12.0;
    case 4: return value / UNIT_IN_TO_MM;
    case 5: return value / UNIT_IN_TO_CM;
    case 6: return value / 0.0254;
    case 8: return value * 36.0;
    case 9: return value / UNIT_IN_TO_DM;
    case 10: return value / 72.0;
    default: return value;
    }
}

double InchesToAreaUnits(double value, int16_t code) {
    switch (Resolve(code)) {
    case 2:
    case 3: return value / 144.0;
    case 8: return value / 1296.0;
    case 4: return value * (UNIT_IN_TO_MM * UNIT_IN_TO_MM);
    case 5: return value * (UNIT_IN_TO_CM * UNIT_IN_TO_CM);
    case 6: return value * (0.0254 * 0.0254);
    case 9: return value * (UNIT_IN_TO_DM * UNIT_IN_TO_DM);
    default: return value;
    }
}

double AreaUnitsToInches(double value, int16_t code) {
    switch (Resolve(code)) {
    case 2:
    case 3: return value * 144.0;
    case 8: return value * 1296.0;
    case 4: return value / (UNIT_IN_TO_MM * UNIT_IN_TO_MM);
    case 5: return value / (UNIT_IN_TO_CM * UNIT_IN_TO_CM);
    case 6: return value / (0.0254 * 0.0254);
    case 9: return value / (UNIT_IN_TO_DM * UNIT_IN_TO_DM);
    default: return value;
    }
}

double CubicInchesToUnits(double value, int16_t code) {
    switch (Resolve(code)) {
    case 2:
    case 3: return value / 1728.0;
    case 8: return value / 46656.0;
    case 4: return value * (UNIT_IN_TO_MM * UNIT_IN_TO_MM * UNIT_IN_TO_MM);
    case 5: return value * (UNIT_IN_TO_CM * UNIT_IN_TO_CM * UNIT_IN_TO_CM);
    case 6: return value * (0.0254 * 0.0254 * 0.0254);
    case 9: return value * (UNIT_IN_TO_DM * UNIT_IN_TO_DM * UNIT_IN_TO_DM);
    default: return value;
    }
}

double CubicUnitsToInches(double value, int16_t code) {
    switch (Resolve(code)) {
    case 2:
    case 3: return value * 1728.0;
    case 8: return value * 46656.0;
    case 4: return value / (UNIT_IN_TO_MM * UNIT_IN_TO_MM * UNIT_IN_TO_MM);
    case 5: return value / (UNIT_IN_TO_CM * UNIT_IN_TO_CM * UNIT_IN_TO_CM);
    case 6: return value / (0.0254 * 0.0254 * 0.0254);
    case 9: return value / (UNIT_IN_TO_DM * UNIT_IN_TO_DM * UNIT_IN_TO_DM);
    default: return value;
    }
}

namespace {

double DensityFactor(int16_t code) {
    switch (code) {
    case 2:
    case 3:
    case 8: return 1728.0;
    case 4: return UNIT_LBIN3_TO_KGMM3;
    case 5: return UNIT_LBIN3_TO_KGCM3;
    case 6: return UNIT_LBIN3_TO_KGM3;
    case 9: return UNIT_LBIN3_TO_KGDM3;
    default: return 1.0;
    }
}

} // namespace

double PerCubicInchToUnits(double value, int16_t code) {
    return value * DensityFactor(Resolve(code));
}

double UnitsToPerCubicInch(double value, int16_t code) {
    return value / DensityFactor(Resolve(code));
}

double InertiaToUnits(double value, int16_t code) {
    switch (Resolve(code)) {
    case 2:
    case 3:
    case 8: return value / 144.0;
    case 4: return value / (UNIT_KG_TO_LB * (UNIT_MM_TO_IN * UNIT_MM_TO_IN));
    case 5: return value / (UNIT_KG_TO_LB * (UNIT_CM_TO_IN * UNIT_CM_TO_IN));
    case 6: return value / (UNIT_KG_TO_LB * (UNIT_M_TO_IN * UNIT_M_TO_IN));
    case 9: return value / (UNIT_KG_TO_LB * (UNIT_DM_TO_IN * UNIT_DM_TO_IN));
    default: return value;
    }
}

void GetUnitName(int16_t code, int16_t kind, char* buffer, int32_t capacity, int16_t trim) {
    if (!buffer || capacity < 1)
        return;
    CopyBounded(UnitNameText(Resolve(code), kind), buffer, static_cast<size_t>(capacity));
    if (trim)
        STR_TrimLeadingBlanks(buffer);
}

int16_t UnitCodeFromName(const char* text, int16_t* code) {
    if (!text || !text[0])
        return 0;
    for (int16_t candidate : {3, 2, 1, 6, 9, 5, 4, 10, 7}) {
        char name[64];
        GetUnitName(candidate, 1, name, sizeof name, 1);
        if (std::strcmp(name, text) == 0) {
            if (code)
                *code = candidate;
            return 1;
        }
    }
    return 0;
}

const char* GetInertiaUnitName(int16_t code, char* buffer, int32_t capacity) {
    static constexpr uint32_t kIds[10] = {0, 4091, 4090, 4090, 4095, 4094, 4092, 0, 4090, 4093};
    code = Resolve(code);
    return MassUnitName(code >= 1 && code <= 9 ? kIds[code] : 0, buffer, capacity);
}

const char* GetDensityUnitName(int16_t code, char* buffer, int32_t capacity) {
    static constexpr uint32_t kIds[10] = {0, 4097, 4096, 4096, 4101, 4100, 4098, 0, 4096, 4099};
    code = Resolve(code);
    return MassUnitName(code >= 1 && code <= 9 ? kIds[code] : 0, buffer, capacity);
}

const char* GetVolumeUnitName(int16_t code, char* buffer, int32_t capacity) {
    static constexpr uint32_t kIds[10] = {0, 4103, 4102, 4102, 4107, 4106, 4104, 0, 4102, 4105};
    code = Resolve(code);
    return MassUnitName(code >= 1 && code <= 9 ? kIds[code] : 0, buffer, capacity);
}

int16_t FormatUnitValue(double value, int16_t code, int16_t kind, int16_t width,
                        int16_t precision, char* buffer, size_t capacity) {
    if (!buffer || capacity < 1)
        return 0;
    std::string text;
    if (UnitValueText(value, Resolve(code), kind, width, precision, text))
        CopyBounded(text, buffer, capacity);
    return 1;
}

int16_t FormatLengthText(double value, int16_t code, int16_t kind, int16_t precision,
                         char* buffer, size_t capacity) {
    if (!buffer || capacity < 1)
        return 0;
    int16_t result = 0;
    if (value == 0.0)
        CopyBounded(CFormat("%*.1f", 7, 0.0), buffer, capacity);
    else
        result = FormatUnitValue(value, code, kind, 7, precision, buffer, capacity);
    if (BasePrefs().CommaAsDecimal()) {
        if (char* point = std::strchr(buffer, '.'))
            *point = ',';
    }
    return result;
}

void OnUnitPrefsChanged() { UnitsEvents().UnitsChanged(); }
