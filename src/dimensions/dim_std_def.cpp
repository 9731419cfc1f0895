// The dimension settings record: common and per-standard defaults, the standard number and
// name, the copy from a standard and the style comparison.
#include "dimensions/dim_std_def.h"

#include <algorithm>
#include <cstring>

#include "base/numeric_helpers.h"
#include "dimensions/dim_defaults.h"

namespace {

// One column of the built-in defaults.
struct StandardColumn {
    // The style numbers are those of the standards files: 1 is "Filled Chevron" and 6, used by
    // standard 5, is "Slash Left".
    int16_t arrowType;
    double arrowLength, arrowHeight, arrowLeader;
    double extensionOver, extensionGap, textOffset, nextOffset, firstOffset;
    // Goes to both the dimension and the tolerance; trailing zeros have no column and start as 0.
    int16_t leadingZeros;
    int16_t lineInside;
    uint8_t placement;
    double tolTextSize;
    int16_t tolMode;  // 0: keep the common default
    // Replaces DimFlags whole. Rows 8 and 9 carry the same bits, 0x4 and 0x40, that SetStandard
    // sets for those numbers.
    int16_t flags;
};

// The value is 1/24, about 0.0417, a third of the arrow length 0.125 in the rows that use it.
constexpr double kSixth = 1.0 / 24.0;

// Standards 1 to 9, then "other".
constexpr StandardColumn kColumns[10] = {
    {1, 0.125, kSixth, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 0, 0, 1, 1.0, 0, 0},   // 1 ANSI
    {1, 0.25, 0.125, 0.197, 0.049, 0.0, 0.088, 0.276, 0.394, 1, 1, 3, 0.7, 0, 0},     // 2 DIN
    {1, 0.38, 0.125, 0.375, 0.05, 0.0, 0.088, 0.375, 0.375, 1, 0, 3, 1.0, 0, 0},      // 3 ISO
    {1, 0.28, 0.125, 0.197, 0.049, 0.0, 0.088, 0.276, 0.394, 1, 1, 3, 0.7, 0, 0},     // 4 JIS
    {6, 0.125, kSixth, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 0, 0, 3, 1.0, 0, 0},   // 5 Arch.
    {1, 0.125, kSixth, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 0, 0, 1, 1.0, 0, 0},   // 6 Dual
    {1, 0.125, kSixth, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 0, 0, 1, 1.0, 0, 0},   // 7 Dual
    {1, 0.125, kSixth, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 0, 0, 1, 1.0, 1, 0x4}, // 8
    {1, 0.125, kSixth, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 0, 0, 1, 1.0, 9, 0x40}, // 9
    {1, 0.125, kSixth, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 0, 0, 1, 1.0, 0, 0},   // other
};

} // namespace

// Starts from an empty record, so an existing name is lost and has to be set afterwards, as
// ReadStandard does.
void DimStdDef::InitForStandard(DimStdDef* record, int32_t standard) {
    if (!record)
        return;
    *record = DimStdDef();
    record->Units = -1;
    record->TolDisplayMode = 1;
    record->Decimals = 3;
    record->TolDecimals = 3;
    record->WitnessStart = 1;
    record->WitnessEnd = 1;
    record->PlaneX = Pt3D(1, 0, 0);
    record->PlaneY = Pt3D(0, 1, 0);
    record->PlaneNormal = Pt3D(0, 0, 1);
    record->FontNumber = 32000;
    record->FontStyle = 0;
    record->FontHeight = 0.25;
    record->LastRescale = 1.0;
    record->AutoValue = 1;
    record->DimFlags = 0;
    // The number is stored first because ApplyStandardDefaults does not store 1 to 9 itself and
    // turns other numbers into 0: 3 stays 3, while 12 ends as 0.
    record->SetStandard(standard);
    ApplyStandardDefaults(standard, record);
}

void DimStdDef::ApplyStandardDefaults(int32_t standard, DimStdDef* record) {
    if (!record)
        return;
    const bool builtIn = standard >= 1 && standard <= 9;
    // Standard 3 takes row 2; 0, -1 and 12 take row 9, the last.
    const StandardColumn& c = kColumns[builtIn ? standard - 1 : 9];
    if (!builtIn)
        record->Standard = 0;
    record->ArrowType = c.arrowType;
    record->ArrowLength = c.arrowLength;
    record->ArrowHeight = c.arrowHeight;
    record->ArrowLeader = c.arrowLeader;
    record->ExtensionOver = c.extensionOver;
    record->ExtensionGap = c.extensionGap;
    record->TextOffset = c.textOffset;
    record->NextOffset = c.nextOffset;
    record->FirstOffset = c.firstOffset;
    record->DimLeadingZeros = c.leadingZeros;
    record->TolLeadingZeros = c.leadingZeros;
    record->DimTrailingZeros = 0;
    record->TolTrailingZeros = 0;
    record->DimLineInside = c.lineInside;
    record->TextPlacement = c.placement;
    record->TolTextSizePct = c.tolTextSize;
    // Rows 8 and 9 set modes 1 and 9. For the others the record keeps the mode it had, which is 1
    // when InitForStandard calls.
    if (c.tolMode)
        record->TolDisplayMode = c.tolMode;
    record->DimFlags = c.flags;
    record->UpperTolerance = 0.001;
    // The mode tested is that of the program defaults, not the one in this record. Records already
    // filled do not follow a later change of it.
    record->LowerTolerance = DimDefaults().TolDisplayMode == 4 ? 0.001 : -0.001;
}

bool DimStdDef::IsSameStyle(const DimStdDef& a, const DimStdDef& b) {
    if (a.Standard != b.Standard)
        return false;
    // For these the number alone decides: two records of standard 7 count as the same style even
    // with different arrows.
    if (a.Standard >= 6 && a.Standard <= 9)
        return true;
    // Arrow sizes, NextOffset, FirstOffset, decimals and font are not compared, so differences
    // there leave the style the same. Of the flags only 0x8 counts: 0x9 and 0x8 match, 0x8 and 0
    // do not.
    return a.ArrowType == b.ArrowType && !DblNotEqual(a.ExtensionOver, b.ExtensionOver) &&
           !DblNotEqual(a.ExtensionGap, b.ExtensionGap) && a.DimLeadingZeros == b.DimLeadingZeros &&
           a.DimTrailingZeros == b.DimTrailingZeros && a.TolLeadingZeros == b.TolLeadingZeros &&
           a.TolTrailingZeros == b.TolTrailingZeros && !DblNotEqual(a.TextOffset, b.TextOffset) &&
           a.TextPlacement == b.TextPlacement &&
           !DblNotEqual(a.TolTextSizePct, b.TolTextSizePct) &&
           (a.DimFlags & kDimFlagSizesFollow) == (b.DimFlags & kDimFlagSizesFollow);
}

// Above 9 the flags stay untouched, so a user standard can carry a stacked or inline bit of its
// own.
void DimStdDef::SetStandard(int32_t number) {
    Standard = static_cast<uint16_t>(number);
    if (number == 8)
        DimFlags |= kDimFlagStacked;
    else if (number == 9)
        DimFlags |= kDimFlagInline;
    else if (number <= 9)
        DimFlags &= ~kDimFlagStacked;
}

const char* DimStdDef::GetName(char* buffer, int32_t size) const {
    if (!buffer)
        return Name;
    // Returns before size - 1 could turn negative and become a huge unsigned length in the cast
    // below.
    if (size < 1)
        return buffer;
    // With a size of 10, "Architecture" is cut to the nine characters "Architect" plus the
    // terminator.
    const size_t n = strnlen(Name, std::min<size_t>(sizeof Name - 1, static_cast<size_t>(size - 1)));
    std::memcpy(buffer, Name, n);
    buffer[n] = '\0';
    return buffer;
}

// Clearing all 33 bytes and copying at most 32 keeps the name terminated and leaves nothing of a
// longer old one. The text must not be this record's own Name, which is already cleared when the
// copy starts.
void DimStdDef::SetName(const char* text) {
    std::memset(Name, 0, sizeof Name);
    if (text)
        std::memcpy(Name, text, strnlen(text, sizeof Name - 1));
}

void CopyFromStandard(DimStdDef* record, int32_t standard, bool withFont,
                      const DimStandardsLookup* table) {
    // Tested before the record, since ApplyStandardDefaults ignores a null record itself.
    if (!table) {
        DimStdDef::ApplyStandardDefaults(standard, record);
        return;
    }
    if (!record)
        return;
    const DimStdDef* from = table->FindByStandard(standard);
    if (!from) {
        DimStdDef::ApplyStandardDefaults(0, record);
        return;
    }
    // What lasts from this call is the number, because DimFlags is overwritten further down. The
    // record must not be the table's own item, as SetName would clear the very name it is to copy.
    record->SetStandard(standard);
    record->SetName(from->Name);
    record->ExtensionOver = from->ExtensionOver;
    record->ExtensionGap = from->ExtensionGap;
    record->TextOffset = from->TextOffset;
    record->NextOffset = from->NextOffset;
    record->FirstOffset = from->FirstOffset;
    record->TolDisplayMode = from->TolDisplayMode;
    record->TextPlacement = from->TextPlacement;
    record->DimLeadingZeros = from->DimLeadingZeros;
    record->DimTrailingZeros = from->DimTrailingZeros;
    record->TolLeadingZeros = from->TolLeadingZeros;
    record->TolTrailingZeros = from->TolTrailingZeros;
    record->ArrowType = from->ArrowType;
    record->ArrowLeader = from->ArrowLeader;
    record->ArrowHeight = from->ArrowHeight;
    record->ArrowLength = from->ArrowLength;
    record->TolTextSizePct = from->TolTextSizePct;
    record->UpperTolerance = from->UpperTolerance;
    record->LowerTolerance = from->LowerTolerance;
    record->DimLineInside = from->DimLineInside;
    record->DimFlags = from->DimFlags;
    // Standards 1 to 5 drop a stacked bit their section may have set: flags 0xC become 0x8. They
    // return here, so the record keeps its own decimals, witness switches and font even when
    // withFont is true.
    if (standard >= 1 && standard <= 5) {
        record->DimFlags &= ~kDimFlagStacked;
        return;
    }
    record->Decimals = from->Decimals;
    record->TolDecimals = from->TolDecimals;
    record->WitnessStart = from->WitnessStart;
    record->WitnessEnd = from->WitnessEnd;
    if (withFont) {
        record->FontNumber = from->FontNumber;
        record->FontStyle = from->FontStyle;
        record->FontHeight = from->FontHeight;
    }
}
