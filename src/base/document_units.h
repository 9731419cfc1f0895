// Document units: lengths are stored in inches and shown in a unit code; conversions of
// lengths, areas, volumes, densities and inertias, unit names and length texts, and
// the unit constants shared by the whole program.
#pragma once

#include <cstddef>
#include <cstdint>

// Unit codes; -1 passed to any operation means the current unit (the "UnitType" preference).
constexpr int16_t kUnitCurrent = -1;
constexpr int16_t kUnitInches = 1;
constexpr int16_t kUnitFeet = 2;
constexpr int16_t kUnitFeetInches = 3;
constexpr int16_t kUnitMillimeters = 4;
constexpr int16_t kUnitCentimeters = 5;
constexpr int16_t kUnitMeters = 6;
constexpr int16_t kUnitDegrees = 7;
constexpr int16_t kUnitYards = 8;
constexpr int16_t kUnitDecimeters = 9;
constexpr int16_t kUnitPoints = 10;

// Separator between the feet and the inches of a feet-and-inches text.
constexpr char kFeetInchesSeparator = '\xAD';

// ---- the unit constants, from 0.0254 m per inch, 72 points per inch, 0.45359237 kg per pound
inline constexpr double UNIT_IN_TO_FT = 1.0 / 12.0;
inline constexpr double UNIT_IN_TO_YD = 1.0 / 36.0;
inline constexpr double UNIT_M_TO_IN = 1.0 / 0.0254;
inline constexpr double UNIT_IN_TO_DM = 0.0254 * 10.0;
inline constexpr double UNIT_DM_TO_IN = 1.0 / UNIT_IN_TO_DM;
inline constexpr double UNIT_IN_TO_CM = 0.0254 * 100.0;
inline constexpr double UNIT_CM_TO_IN = 1.0 / UNIT_IN_TO_CM;
inline constexpr double UNIT_IN_TO_MM = 0.0254 * 1000.0;
inline constexpr double UNIT_MM_TO_IN = 1.0 / UNIT_IN_TO_MM;
inline constexpr double UNIT_PT_TO_IN = 1.0 / 72.0;
inline constexpr double UNIT_IN_TO_MI = 1.0 / 63360.0;
inline constexpr double UNIT_KM_TO_IN = UNIT_M_TO_IN * 1000.0;
inline constexpr double UNIT_IN_TO_KM = 1.0 / UNIT_KM_TO_IN;
inline constexpr double UNIT_MICRO = 1.0 / 1000000.0;
inline constexpr double UNIT_MILLI = 1.0 / 1000.0;
inline constexpr double UNIT_IN_TO_DAM = 0.0254 / 10.0;
inline constexpr double UNIT_DAM_TO_IN = 1.0 / UNIT_IN_TO_DAM;
inline constexpr double UNIT_IN_TO_HM = 0.0254 / 100.0;
inline constexpr double UNIT_HM_TO_IN = 1.0 / UNIT_IN_TO_HM;
inline constexpr double UNIT_IN_PER_PT = 1.0 / 72.0;
inline constexpr double UNIT_MM_TO_PT = 72.0 / UNIT_IN_TO_MM;
inline constexpr double UNIT_PT_TO_MM = 1.0 / UNIT_MM_TO_PT;
inline constexpr double UNIT_KG_TO_LB = 1.0 / 0.45359237;
inline constexpr double UNIT_LBIN3_TO_KGM3 = UNIT_M_TO_IN * UNIT_M_TO_IN * UNIT_M_TO_IN * 0.45359237;
inline constexpr double UNIT_KGM3_TO_LBIN3 = 1.0 / UNIT_LBIN3_TO_KGM3;
inline constexpr double UNIT_LBIN3_TO_KGDM3 =
    UNIT_DM_TO_IN * UNIT_DM_TO_IN * UNIT_DM_TO_IN * 0.45359237;
inline constexpr double UNIT_KGDM3_TO_LBIN3 = 1.0 / UNIT_LBIN3_TO_KGDM3;
inline constexpr double UNIT_LBIN3_TO_KGCM3 =
    UNIT_CM_TO_IN * UNIT_CM_TO_IN * UNIT_CM_TO_IN * 0.45359237;
inline constexpr double UNIT_KGCM3_TO_LBIN3 = 1.0 / UNIT_LBIN3_TO_KGCM3;
inline constexpr double UNIT_LBIN3_TO_KGMM3 =
    UNIT_MM_TO_IN * UNIT_MM_TO_IN * UNIT_MM_TO_IN * 0.45359237;
inline constexpr double UNIT_KGMM3_TO_LBIN3 = 1.0 / UNIT_LBIN3_TO_KGMM3;

// ---- units ---------------------------------------------------------------------------------

// The "UnitType" preference; 1 while there is no preferences store.
int16_t GetCurrentUnit();
// 1 for millimetres, centimetres, metres and decimetres.
int16_t IsMetricUnit(int16_t code);

double InchesToUnits(double value, int16_t code);
double UnitsToInches(double value, int16_t code);
double InchesToAreaUnits(double value, int16_t code);
double AreaUnitsToInches(double value, int16_t code);
double CubicInchesToUnits(double value, int16_t code);
double CubicUnitsToInches(double value, int16_t code);
// Pounds per cubic inch to pounds per cubic foot or kilograms per cubic unit, and back.
double PerCubicInchToUnits(double value, int16_t code);
double UnitsToPerCubicInch(double value, int16_t code);
// Pound x square inch to pound x square foot or kilogram x square unit.
double InertiaToUnits(double value, int16_t code);

// ---- names and texts -----------------------------------------------------------------------

// The name of a unit: kind 1 full, 2 short, 3 mark. At most capacity - 1 characters are
// written, terminated; nothing is written for a null buffer or a capacity below 1. trim
// removes leading blanks.
void GetUnitName(int16_t code, int16_t kind, char* buffer, int32_t capacity, int16_t trim);
// The unit whose full name equals text (case-sensitive); 1 when found. An empty text names
// no unit.
int16_t UnitCodeFromName(const char* text, int16_t* code);
// Mass-property unit names ("???" for units without one). The buffer when the text was
// copied into it, else the text itself.
const char* GetInertiaUnitName(int16_t code, char* buffer, int32_t capacity);
const char* GetDensityUnitName(int16_t code, char* buffer, int32_t capacity);
const char* GetVolumeUnitName(int16_t code, char* buffer, int32_t capacity);

// Writes a length in inches in the unit with its name (kind as for GetUnitName), width and
// precision as "%*.*f" (exponent form for magnitudes above 1e9 or below 1e-10); feet and
// inches as feet, kFeetInchesSeparator, inches. At most capacity - 1 characters, always
// terminated. 0 for a null buffer (or capacity below 1), else 1 (also when nothing is written
// for yards and codes outside 1..10).
int16_t FormatUnitValue(double value, int16_t code, int16_t kind, int16_t width,
                        int16_t precision, char* buffer, size_t capacity);
// FormatUnitValue with width 7; exactly 0 gives "    0.0" and result 0. With "CommaAsDecimal"
// the first '.' becomes ','.
int16_t FormatLengthText(double value, int16_t code, int16_t kind, int16_t precision,
                         char* buffer, size_t capacity);

// Tells the installed listener (base/unit_events.h) that the unit preference changed, so that
// pen weights, font menus, dimension defaults, the Edit Object palette and the message line's
// coordinates show lengths anew.
void OnUnitPrefsChanged();
