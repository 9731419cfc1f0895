// DimStdDef: the settings record of a dimension, a dimension standard and the dimension
// defaults (offsets, arrows, placement, number format, tolerances, unit, font, plane, flags),
// its built-in defaults per standard, the copy from a standard and the style comparison.
#pragma once

#include <cstdint>
#include <type_traits>

#include "math/pt3d.h"

// Codes of TextPlacement.
constexpr uint8_t kDimTextUnknown = 0;
constexpr uint8_t kDimTextHorizontal = 1;
constexpr uint8_t kDimTextBreakIn = 2;
constexpr uint8_t kDimTextOver = 3;
constexpr uint8_t kDimTextUnder = 4;
constexpr uint8_t kDimTextComputed = 5;  // placed at a position found while drawing

// Bits of DimFlags.
constexpr int16_t kDimFlagSwapped = 0x1;        // linear: measured points swapped; see the kinds
constexpr int16_t kDimFlagAlwaysAligned = 0x2;  // texts aligned whatever the placement
constexpr int16_t kDimFlagStacked = 0x4;        // stacked fractions
constexpr int16_t kDimFlagSizesFollow = 0x8;    // sizes follow the text height (header 0x8000)
constexpr int16_t kDimFlagBaseOrdinate = 0x10;  // the ordinate measures from itself
constexpr int16_t kDimFlagOverridden = 0x20;    // the value text was typed by the user
constexpr int16_t kDimFlagInline = 0x40;        // inline fractions

constexpr int kDimNameChars = 33;  // 32 characters and the terminator

// The record. It holds only plain values: standards, defaults and undo snapshots copy it whole.
// The text components and the frame of a GDT dimension are owned by the dimension itself.
struct DimStdDef {
    uint16_t Standard = 0;  // 0 none, 1 to 9 built in, 10 and up user standards
    char Name[kDimNameChars] = {};
    double ExtensionOver = 0;  // lengths are stored divided by the drawing scale
    double ExtensionGap = 0;
    double TextOffset = 0;
    double NextOffset = 0;
    double FirstOffset = 0;
    int16_t TolDisplayMode = 0;  // 1 to 13
    int16_t Decimals = 0;
    int16_t TolDecimals = 0;
    uint8_t TextPlacement = 0;
    int16_t DimLeadingZeros = 0;
    int16_t DimTrailingZeros = 0;
    int16_t TolLeadingZeros = 0;
    int16_t TolTrailingZeros = 0;
    int16_t Units = 0;  // -1 the document's current unit
    int16_t ArrowType = 0;
    double ArrowLeader = 0;
    double ArrowHeight = 0;
    double ArrowLength = 0;
    double TolTextSizePct = 0;
    double UpperTolerance = 0;  // model values, never scaled
    double LowerTolerance = 0;
    int16_t DimLineInside = 0;
    int16_t WitnessStart = 0;
    int16_t WitnessEnd = 0;
    Pt3D PlaneX;
    Pt3D PlaneY;
    Pt3D PlaneNormal;
    int16_t FontNumber = 0;
    uint8_t FontStyle = 0;
    double FontHeight = 0;
    double LastRescale = 0;
    uint8_t AutoValue = 0;
    int16_t DimFlags = 0;
    int16_t SectionFlag = 0;

    // Fills a record with the common defaults and those of the standard; null does nothing.
    static void InitForStandard(DimStdDef* record, int32_t standard);
    // The defaults of one standard over the common ones (any number outside 1..9 takes those of
    // the last column and becomes standard 0). The tolerances are +-0.001, the lower one
    // positive while the defaults' tolerance mode is 4.
    static void ApplyStandardDefaults(int32_t standard, DimStdDef* record);
    // Whether two records give the same look (the standard, and for standards other than 6 to 9
    // the arrow type, extension lengths, zero options, text offset and placement, tolerance text
    // size and flag 0x8).
    static bool IsSameStyle(const DimStdDef& a, const DimStdDef& b);

    uint16_t GetStandard() const { return Standard; }
    // 8 also sets flag 0x4 and 9 flag 0x40; any other number up to 9 clears 0x4; numbers above 9
    // only store the number.
    void SetStandard(int32_t number);
    bool IsStackedFraction() const { return Standard == 8 || (DimFlags & kDimFlagStacked) != 0; }
    bool IsInlineFraction() const { return Standard == 9 || (DimFlags & kDimFlagInline) != 0; }
    // The name copied into the buffer (bounded, terminated) and the buffer answered; with a null
    // buffer the record's own name.
    const char* GetName(char* buffer, int32_t size) const;
    // At most 32 characters and the terminator; null clears the name.
    void SetName(const char* text);
};
static_assert(std::is_trivially_copyable_v<DimStdDef>, "settings records are copied whole");

// One item of the standards table: whether the user may edit it (0 for the built-in standards)
// and its record; a new item is all zeros.
struct DimStdDefItem {
    int16_t Editable = 0;
    DimStdDef Record;
};

// The standards table as the copy from a standard reads it.
class DimStandardsLookup {
public:
    virtual ~DimStandardsLookup() = default;
    // The record of the standard with that number, null when the table has none.
    virtual const DimStdDef* FindByStandard(int32_t number) const = 0;
};

// Takes a standard's settings into a record. Without a table only the standard's built-in
// defaults are applied. With one: a null record is ignored; a number the table lacks gives the
// defaults of "other" (standard 0); otherwise the standard's look is copied, and for numbers
// other than 1 to 5 also its decimals and extension-line switches, and with withFont its font.
// The unit, plane, rescale factor, value switch and section flag are never taken.
void CopyFromStandard(DimStdDef* record, int32_t standard, bool withFont,
                      const DimStandardsLookup* table);
