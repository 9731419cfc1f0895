// What new dimensions start from, one set for the program: the settings record, the angular
// values, the default texts and sizes, read from [DefaultDim] of the user preferences.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dimensions/dim_std_def.h"

// The current settings record; standard 3 until the defaults are read.
const DimStdDef& DimDefaults();
// Replaces the record whole.
void DimDefaults_Set(const DimStdDef& record);
// Everything back to its initial value (tests, a new session).
void DimDefaults_Reset();

// Buffer sizes of the default texts (terminator included).
constexpr size_t kDimDefaultTextSize = 256;
constexpr size_t kDimOrdinateTextSize = 32;
constexpr size_t kDimBalloonFirstSize = 32;
constexpr size_t kDimBalloonSecondSize = 36;

// The values beside the record.
struct DimDefaultValues {
    int16_t angularDecimals = 3;
    int16_t angularTolMode = 1;
    int16_t angularTolDecimals = 3;
    char linearText[kDimDefaultTextSize] = "#";
    char angularText[kDimDefaultTextSize] = "#";
    char radiusText[kDimDefaultTextSize] = "R #";
    char diameterText[kDimDefaultTextSize] = "\xD8#";
    char ordinateText[kDimOrdinateTextSize] = "#";
    char balloonFirst[kDimBalloonFirstSize] = "A";
    char balloonSecond[kDimBalloonSecondSize] = "B";
    double balloonSize = 0.5;      // inches
    double centerMarkSize = 1.5;   // inches
};
DimDefaultValues& DimDefaultsValues();

// Which default text a typed text replaces.
enum class DimDefaultText { Linear, Angular, Radius, Diameter, Ordinate, BalloonFirst, BalloonSecond };
// Copies a typed text into the default, cut to the default's room (a null text empties it).
void DimDefaults_SetText(DimDefaultText which, const char* text);

class IniFile;
// The keys of [DefaultDim] in their order over the record, the angular values and the
// dimension pen (the standard a key names only once the standards table exists).
void DimDefaults_ReadKeys(const IniFile& ini, DimStdDef* record);

// Sets every default: the initial texts and sizes, standard 3 under standard 1, the dimension
// layer, the keys of [DefaultDim] (the standard named there only once the standards table
// exists), the pen's arrow sizes, the unit follow-up and the metric sizes and tolerances.
void ReadDimensionDefaults();
// The text height and the arrow sizes of new dimensions (the record and the dimension pen)
// follow the document unit's system: in a metric document a 3.5 mm text and a 3 x 1 mm arrow,
// otherwise the standard's sizes as read. A size the user chose ([DefaultDim] or the Dimension
// menu) stays. Nothing before the defaults were read.
void DimDefaults_FollowUnitSystem();
