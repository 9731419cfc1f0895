// The number format of dimension texts (values, tolerances, angles and fractions) and the
// display names of the kinds. The formatter is locale-free; the decimal comma comes only from
// the "CommaAsDecimal" preference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Kinds of FormatDimensionNumber.
constexpr int16_t kDimNumberLength = 1;
constexpr int16_t kDimNumberAngle = 2;

// One number of a dimension: a length (value in inches, shown in the unit; feet and inches for
// unit 3) or an angle in degrees (decimals 0 whole degrees, 1 with minutes, 2 with seconds, 3 to 6
// decimal degrees with decimals - 2 places), then the zero rules. Decimals outside 0..6 count 0.
std::string FormatDimensionNumber(int16_t unit, bool unitMarks, double value, int16_t kind,
                                  int16_t decimals, bool leadingZeros, bool trailingZeros);
// The same into a buffer (bounded, terminated); nothing for a null buffer.
void FormatDimensionNumber(int16_t unit, bool unitMarks, double value, int16_t kind,
                           int16_t decimals, char* destination, size_t size, bool leadingZeros,
                           bool trailingZeros);
// The zero rules in place: without leading zeros "0.5" becomes ".5" and "-0.5" "-.5"; without
// trailing zeros a decimal text loses its trailing zeros (and a bare decimal point) before a
// final degree sign. A lone point becomes "0" in metric units and ".0" in the others; "0" stays.
void TrimDimensionZeros(int16_t unit, bool leadingZeros, bool trailingZeros, std::string& text);
// A length split into a whole part and a fraction of 2^precision steps (precision 0 to 7), the
// value in the unit (inches for unit 3); with feetAndInches a whole part above 11 inches is
// written in feet and inches. Without a fraction the whole part is the value rounded. False,
// and the three texts empty, for a value that is not finite or beyond +-1e9: the caller writes
// the decimal text.
bool FormatFractionParts(double value, int16_t unit, int16_t precision, std::string* whole,
                         std::string* numerator, std::string* denominator, bool feetAndInches);

// The display name of a kind; "Dimension" for kind 81 and for codes outside 76..106.
std::string GetDimensionSubtypeName(int32_t kind);
// The same copied into the buffer (bounded, terminated); with a null buffer the constant
// "Dimension".
const char* GetDimensionSubtypeName(int32_t kind, char* destination, size_t size);
// The kind among 77 to 105 whose display name equals the name (the last that does); 0 when
// none does or the name is empty.
int32_t GetDimensionSubtypeFromName(const char* name);
