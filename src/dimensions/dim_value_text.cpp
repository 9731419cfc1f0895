// Dimension texts: the number formatter, the value and tolerance components by the tolerance
// display mode, the editable text, the displayed value and the display names of the kinds.
#include "dimensions/dim_value_text.h"

#include <cmath>
#include <cstring>

#include "base/c_format.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "base/text_utils.h"
#include "calc/eval_expression.h"
#include "dimensions/dimen_class.h"
#include "entities/text_class.h"

namespace {

// Turns measured values into the text components of a dimension and typed text back into values.
// RefreshComponents is the entry for automatic values: it resets the existing parts, then picks
// the builders for the tolerance display mode, which measure, format through FormatDimensionNumber
// or FormatFractionParts, and store and place the parts. GetTextString and SetTextString map the
// parts to one editable line in which '#' stands for the measured value. GetDisplayedValue goes
// the other way and reads a number out of overridden text. Measured values are in inches, apart
// from angles, and are converted when formatted.
constexpr char kDiameterSign = '\xD8';

bool IsDecimalMark(char c) { return c == '.' || c == ','; }

// The language-file id of a kind's display name, 0 for none.
uint32_t SubtypeNameId(int32_t kind) {
    // Indexed by kind minus 76. Kind 81 has the entry 0, so it gets the general name "Dimension",
    // as do kinds outside the table.
    static constexpr uint32_t kIds[31] = {
        3930, 3932, 3933, 3934, 3935, 0,    3936, 3937, 3938, 3940, 3942,  // 76 to 86
        3943, 3944, 3945, 3939, 3941, 3947, 3948, 3949, 3950, 3951, 3952,  // 87 to 97
        3953, 3954, 3955, 3956, 3957, 3946, 3958, 3959, 5307,              // 98 to 106
    };
    return kind >= 76 && kind <= 106 ? kIds[kind - 76] : 0;
}

std::string LanguageText(uint32_t id) {
    if (!gIString || id == 0)
        return std::string();
    // The text is copied before the release, since the string belongs to the language table.
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

std::string CopyText(const char* text) { return text ? std::string(text) : std::string(); }

} // namespace

// ---- the formatter --------------------------------------------------------------------------

void TrimDimensionZeros(int16_t unit, bool leadingZeros, bool trailingZeros, std::string& text) {
    if (text.empty())
        return;
    if (!leadingZeros) {
        // Only a zero before the decimal mark goes: a lone "0" stays a number.
        if (text.size() > 1 && text[0] == '0' && IsDecimalMark(text[1]))
            text.erase(0, 1);
        if (text.size() > 2 && text[0] == '-' && text[1] == '0' && IsDecimalMark(text[2]))
            text.erase(1, 1);
    }
    const size_t mark = text.find_first_of(".,");
    // Zeros are cut only from text with a decimal mark, so "10" keeps its zero. A closing degree
    // sign is stepped over: "45.50" with the sign becomes "45.5" with the sign. The limit of 2 on
    // end spares the first character, and a mark left bare at the end goes too, so "3.00" becomes
    // "3".
    if (!trailingZeros && mark != std::string::npos) {
        const bool degree = text.back() == kDegreeSign;
        size_t end = text.size() - (degree ? 1 : 0);  // one past the last digit
        while (end >= 2 && text[end - 1] == '0') {
            text.erase(end - 1, 1);
            --end;
        }
        if (end >= 2 && IsDecimalMark(text[end - 1]))
            text.erase(end - 1, 1);
    }
    // With both kinds of zeros suppressed, "0.00" shrinks to a lone mark, which is no number.
    // Metric units then show "0", the others the mark followed by a zero.
    if (text.size() == 1 && IsDecimalMark(text[0]))
        text = IsMetricUnit(unit) ? "0" : std::string(1, text[0]) + "0";
}

std::string FormatDimensionNumber(int16_t unit, bool unitMarks, double value, int16_t kind,
                                  int16_t decimals, bool leadingZeros, bool trailingZeros) {
    // Decimals outside 0 to 6 count as 0.
    const int16_t p = decimals >= 0 && decimals <= 6 ? decimals : 0;
    int16_t style = unitMarks || unit == kUnitFeetInches ? 3 : -1;
    char buffer[256] = {};
    if (kind == kDimNumberAngle) {
        // For angles, 0 to 2 select a form of the angle text through the flags 4, 5 and 6. Higher
        // settings give decimal degrees with two places fewer, so 5 means three decimals.
        if (p <= 2) {
            const int flags = 4 | (p == 1 ? 1 : p == 2 ? 2 : 0);
            FormatAngleText(value, flags, buffer, sizeof buffer);
        } else {
            FormatLengthText(value, kUnitDegrees, style, static_cast<int16_t>(p - 2), buffer,
                             sizeof buffer);
        }
    } else {
        // Without unit marks, feet and inches begin at 12 inches: 11.5 is formatted in the plain
        // style, 12.0 in style 3.
        if (unit == kUnitFeetInches && !unitMarks && value < 12.0)
            style = -1;
        FormatLengthText(value, unit, style, p, buffer, sizeof buffer);
    }
    std::string text(buffer);
    // Leading blanks must go before the zeros are trimmed, because that step looks at the first
    // characters. Text of blanks alone becomes empty.
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                    : text.find_first_not_of(' '));
    TrimDimensionZeros(unit, leadingZeros, trailingZeros, text);
    return text;
}

void FormatDimensionNumber(int16_t unit, bool unitMarks, double value, int16_t kind,
                           int16_t decimals, char* destination, size_t size, bool leadingZeros,
                           bool trailingZeros) {
    if (!destination || size == 0)
        return;
    const std::string text =
        FormatDimensionNumber(unit, unitMarks, value, kind, decimals, leadingZeros, trailingZeros);
    StrCopyN(destination, text.c_str(), static_cast<uint32_t>(size));
}

bool FormatFractionParts(double value, int16_t unit, int16_t precision, std::string* whole,
                         std::string* numerator, std::string* denominator, bool feetAndInches) {
    std::string w, n, d;
    // Feet and inches are split from the inch value itself; other units are converted first.
    const double v = unit == kUnitFeetInches ? value : InchesToUnits(value, unit);
    // Every exit goes through here, so the outputs that were passed are overwritten on failure
    // too, with empty strings. Null outputs are allowed.
    auto deliver = [&](bool result) {
        if (whole)
            *whole = w;
        if (numerator)
            *numerator = n;
        if (denominator)
            *denominator = d;
        return result;
    };
    // The bound also keeps the later casts to long long in range. Callers answer the false result
    // with a decimal number.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return deliver(false);
    // The whole part, in feet and inches above 11 inches.
    auto wholeText = [feetAndInches](double x) {
        const double truncated = std::trunc(x);
        // No whole part is given below 1, so one half reads as the fraction alone.
        if (truncated <= 0.0)
            return std::string();
        if (feetAndInches && truncated > 11.0) {
            // With feet, 30.25 gives 2' 6 and 24 gives 2'. The small addition lets a value just
            // short of an inch count as that inch: 23.9995 gives 2' and not 1' 11.
            const long long inches = static_cast<long long>(std::trunc(x + 0.001));
            if (inches % 12 == 0)
                return CFormat("%lld'", inches / 12);
            return CFormat("%lld' %lld", inches / 12, inches % 12);
        }
        return CFormat("%lld", static_cast<long long>(truncated));
    };
    w = wholeText(v);
    char num[kFractionTextSize] = {}, den[kFractionTextSize] = {}, carried[kFractionTextSize] = {};
    FormatFraction(v, precision, num, den, carried, kFractionTextSize);
    n = num;
    d = den;
    const double rounded = std::round(v);  // halves away from zero
    if (feetAndInches) {
        // A fraction that reaches a whole inch carries into the whole part.
        if (n.empty() && carried[0])
            w = wholeText(rounded);
        return deliver(true);
    }
    // No numerator means the value is whole at this precision. The rounded number replaces the
    // truncated one, so 2.99 reads 3, and zero, which has no whole part above, reads 0.
    if (n.empty()) {
        w = CFormat("%lld", static_cast<long long>(rounded));
        d.clear();
    }
    return deliver(true);
}

// ---- display names --------------------------------------------------------------------------

std::string GetDimensionSubtypeName(int32_t kind) {
    const uint32_t id = SubtypeNameId(kind);
    return id ? LanguageText(id) : std::string("Dimension");
}

const char* GetDimensionSubtypeName(int32_t kind, char* destination, size_t size) {
    if (!destination)
        return "Dimension";
    if (size > 0)
        StrCopyN(destination, GetDimensionSubtypeName(kind).c_str(), static_cast<uint32_t>(size));
    return destination;
}

int32_t GetDimensionSubtypeFromName(const char* name) {
    if (!name || !*name)
        return 0;
    int32_t found = 0;
    // The search runs to the end, so if two kinds share a display name the higher number is
    // returned. The comparison is exact, including case, and no match gives 0.
    for (int32_t kind = 77; kind <= 105; ++kind)
        if (GetDimensionSubtypeName(kind) == name)
            found = kind;
    return found;
}

// ---- the components of the value -----------------------------------------------------------

TextClass* DimenClass::EnsurePart(int32_t index) {
    // Creating the part can yield null, and the builders test for it before they write.
    TextClass* part = GetPart(index);
    return part ? part : SetTextPart(index, "");
}

void DimenClass::SetPartText(TextClass* part, const std::string& text) {
    if (!part)
        return;
    // Text beyond kDimPartTextChars is cut here, so builders can join strings without checking
    // their length.
    part->SetText(text.substr(0, kDimPartTextChars).c_str());
}

// Tolerances have their own decimals and zero settings, separate from those of the main value, but
// share its unit. The limits of modes 5 and 6 are formatted here as well.
std::string DimenClass::ToleranceText(double value) const {
    return FormatDimensionNumber(GetUnits(true), false, value, kDimNumberLength,
                                 GetSettings().TolDecimals, GetSettings().TolLeadingZeros != 0,
                                 GetSettings().TolTrailingZeros != 0);
}

void DimenClass::RefreshComponents() {
    const DimStdDef& s = GetSettings();
    // Typed text is not to be replaced by a measured one, so nothing is touched without the
    // automatic value.
    if (!s.AutoValue)
        return;
    if (!IsStackedFraction()) {
        RemovePart(kDimPartNumerator);
        RemovePart(kDimPartDenominator);
    }
    RemovePart(kDimPartAdded);
    const Pt3D origin(0, 0, 0);
    for (int32_t i = 0; i < kDimParts; ++i) {
        TextClass* part = GetPart(i);
        if (!part)
            continue;
        // Parts return to the origin and take the dimension's plane before the builders run,
        // because the tolerance texts are placed relative to the laid-out main text.
        part->AssignPts(&origin, 1);
        const uint8_t subtype = part->Header.subtype;
        part->SetAngle(0.0);
        part->SetSubType(subtype);  // the placement decides the subtype, not the angle
        part->xAxis = s.PlaneX;
        part->yAxis = s.PlaneY;
        part->normal = s.PlaneNormal;
    }
    switch (s.TolDisplayMode) {
    case 2:
        BuildValueText();
        // Must follow BuildValueText: the tolerance is appended to the existing main text, and
        // without a fresh value each refresh would add another one.
        AppendSymmetricTolerance();
        RemovePart(kDimPartUpper);
        RemovePart(kDimPartLower);
        break;
    case 3:
    case 4:
    case 13:
        BuildValueText();
        // Also depends on the value text just built, whose layout gives the positions of the two
        // deviations.
        BuildDeviationTexts();
        break;
    case 5:
        BuildStackedLimits();
        // In this mode the upper part holds the second limit, so it stays and just the lower part
        // goes.
        RemovePart(kDimPartLower);
        break;
    case 6:
        BuildInlineLimits();
        RemovePart(kDimPartUpper);
        RemovePart(kDimPartLower);
        break;
    case 1:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        BuildValueText();
        RemovePart(kDimPartUpper);
        RemovePart(kDimPartLower);
        break;
    default: break;
    }
}

void DimenClass::BuildValueText() {
    TextClass* main = EnsurePart(kDimPartMain);
    if (!main)
        return;
    const DimStdDef& s = GetSettings();
    if (s.AutoValue) {
        const double v = MeasureValue();
        // The order of the tests matters: an inline fraction wins over a stacked one, mode 10 is
        // stacked whatever the fraction setting, and a fraction setting is applied before the kind
        // is checked for an angle.
        if (s.IsInlineFraction()) {
            BuildInlineFraction(v);
        } else if (s.IsStackedFraction() || s.TolDisplayMode == 10) {
            BuildStackedFraction(v);
        } else if (Kind() == kDimAngular) {
            SetPartText(main, FormatDimensionNumber(kUnitInches, false, v, kDimNumberAngle,
                                                    s.Decimals, s.DimLeadingZeros != 0,
                                                    s.DimTrailingZeros != 0));
        } else {
            SetPartText(main, FormatDimensionNumber(GetUnits(true), false, v, kDimNumberLength,
                                                    s.Decimals, s.DimLeadingZeros != 0,
                                                    s.DimTrailingZeros != 0));
        }
    }
    if (TextClass* part = GetPart(kDimPartMain))
        part->SetPts(0, Pt3D(0, 0, 0));
}

namespace {

// Texts of a fraction; the decimal value when the value cannot be written as one.
struct FractionTexts {
    std::string whole, numerator, denominator;
};

} // namespace

void DimenClass::BuildStackedFraction(double value) {
    TextClass* parts[3] = {EnsurePart(kDimPartMain), EnsurePart(kDimPartNumerator),
                           EnsurePart(kDimPartDenominator)};
    if (!parts[0] || !parts[1] || !parts[2])
        return;
    const DimStdDef& s = GetSettings();
    const int16_t unit = GetUnits(true);
    FractionTexts f;
    // If the value cannot be split, the main part takes it with three decimals. The numerator and
    // denominator are empty then, so the other two parts are cleared by the same assignments.
    if (!FormatFractionParts(value, unit, s.Decimals, &f.whole, &f.numerator, &f.denominator,
                             unit == kUnitFeet || unit == kUnitFeetInches))
        f.whole = FormatDimensionNumber(unit, false, value, kDimNumberLength, 3,
                                        s.DimLeadingZeros != 0, s.DimTrailingZeros != 0);
    SetPartText(parts[0], f.whole);
    SetPartText(parts[1], f.numerator);
    SetPartText(parts[2], f.denominator);
    // Numerator and denominator are two thirds of the text height: 0.25 gives about 0.167.
    parts[1]->SetHeight(GetFontHeight(true) * 0.6666, true);
    parts[2]->SetHeight(GetFontHeight(true) * 0.6666, true);
    const bool horizontal =
        s.TextPlacement == kDimTextHorizontal && !(s.DimFlags & kDimFlagAlwaysAligned);
    for (TextClass* part : parts) {
        part->SetPts(0, Pt3D(0, 0, 0));
        if (horizontal) {
            part->SetAngle(0.0);
            part->SetSubType(1);
        }
        part->Changed();
    }
}

void DimenClass::BuildInlineFraction(double value) {
    TextClass* main = EnsurePart(kDimPartMain);
    if (!main)
        return;
    const DimStdDef& s = GetSettings();
    const int16_t unit = GetUnits(true);
    FractionTexts f;
    std::string text;
    if (FormatFractionParts(value, unit, s.Decimals, &f.whole, &f.numerator, &f.denominator,
                            unit == kUnitFeet || unit == kUnitFeetInches)) {
        text = f.whole;
        // The blank separates the whole from the fraction when both exist. Whole 2 with 3 over 8
        // gives "2 3/8 " with a closing blank, one half gives "1/2 ", and a whole number alone
        // gets no blank.
        if (!f.whole.empty() && !f.numerator.empty())
            text += " ";
        if (!f.numerator.empty())
            text += f.numerator + "/" + f.denominator + " ";
    } else {
        text = FormatDimensionNumber(unit, false, value, kDimNumberLength, 3,
                                     s.DimLeadingZeros != 0, s.DimTrailingZeros != 0);
    }
    SetPartText(main, text);
    main->SetPts(0, Pt3D(0, 0, 0));
    if (s.TextPlacement == kDimTextHorizontal && !(s.DimFlags & kDimFlagAlwaysAligned)) {
        main->SetAngle(0.0);
        main->SetSubType(1);
    }
    main->Changed();
}

void DimenClass::AppendSymmetricTolerance() {
    TextClass* main = GetPart(kDimPartMain);
    if (!GetSettings().AutoValue || !main)
        return;
    // The sign already covers both directions, so the upper tolerance enters by its magnitude; the
    // lower one is not used in this mode.
    SetPartText(main, std::string(main->GetText()) + " \xB1" +
                          ToleranceText(std::fabs(GetSettings().UpperTolerance)));
}

void DimenClass::BuildDeviationTexts() {
    TextClass* upper = EnsurePart(kDimPartUpper);
    TextClass* lower = EnsurePart(kDimPartLower);
    if (!upper || !lower)
        return;
    const DimStdDef& s = GetSettings();
    // A negative deviation brings its own minus from the formatter, so a plus is added from zero
    // upwards.
    SetPartText(upper, (s.UpperTolerance >= 0.0 ? "+" : "") + ToleranceText(s.UpperTolerance));
    SetPartText(lower, (s.LowerTolerance >= 0.0 ? "+" : "") + ToleranceText(s.LowerTolerance));
    Pt3D c[5];
    if (!GetPart(kDimPartMain) || !GetPart(kDimPartMain)->ComputeLayout(c))
        return;
    // Both positions lie on the line through corners 2 and 3 of the main text. With corner 3 at
    // height 0 and corner 2 at height 4, the upper text goes to 3 and the lower to -1.4, which is
    // 0.35 of the edge beyond corner 3.
    upper->SetPts(0, c[3] + 0.75 * (c[2] - c[3]));
    lower->SetPts(0, c[2] + 1.35 * (c[3] - c[2]));
}

void DimenClass::BuildStackedLimits() {
    const DimStdDef& s = GetSettings();
    if (!s.AutoValue)
        return;
    TextClass* first = EnsurePart(kDimPartMain);
    TextClass* second = EnsurePart(kDimPartUpper);
    if (!first || !second)
        return;
    const double v = MeasureValue();
    // Both tolerances are signed and added to the value: 10 with 0.2 and -0.1 gives the limits
    // 10.2 and 9.9.
    SetPartText(first, ToleranceText(v + s.UpperTolerance));
    SetPartText(second, ToleranceText(v + s.LowerTolerance));
    first->SetPts(0, Pt3D(0, 0, 0));
    Pt3D c[5];
    if (first->ComputeLayout(c))
        second->SetPts(0, first->RefPts(0) + (c[2] - c[3]));
}

void DimenClass::BuildInlineLimits() {
    const DimStdDef& s = GetSettings();
    if (!s.AutoValue)
        return;
    TextClass* main = EnsurePart(kDimPartMain);
    if (!main)
        return;
    const double v = MeasureValue();
    SetPartText(main, ToleranceText(v + s.UpperTolerance) + " - " + ToleranceText(v + s.LowerTolerance));
    main->SetPts(0, Pt3D(0, 0, 0));
}

// ---- the editable text ----------------------------------------------------------------------

std::string DimenClass::GetTextString() const {
    auto textOf = [this](int32_t i) {
        const TextClass* part = GetPart(i);
        return part ? CopyText(part->GetText()) : std::string();
    };
    const uint8_t kind = Kind();
    // These kinds carry plain text without a measured value, so their main part is returned as it
    // stands, with no '#'.
    if ((kind >= 84 && kind <= 89) || kind == kDimBalloonPlain || IsSectionKind(kind) ||
        kind == kDimDetail)
        return textOf(kDimPartMain);
    if (kind == kDimBalloonSplitCircle || kind == kDimBalloonSplitSquare)
        return textOf(kDimPartMain) + "|" + textOf(kDimPartUpper);
    // An automatic value is shown as '#', not as its digits, so the line can be edited and given
    // back to SetTextString without freezing the number: prefix "2x " gives "2x #".
    return textOf(kDimPartPrefix) + (GetSettings().AutoValue ? "#" : textOf(kDimPartMain)) +
           textOf(kDimPartSuffix);
}

const char* DimenClass::GetTextString(char* destination, size_t size) const {
    if (!destination || size == 0)
        return destination;
    StrCopyN(destination, GetTextString().c_str(), static_cast<uint32_t>(size));
    return destination;
}

void DimenClass::SetTextString(const char* text) {
    if (!text)
        return;
    const uint8_t kind = Kind();
    const std::string all(text);
    if ((kind >= 84 && kind <= 89) || kind == kDimBalloonPlain || kind == kDimDetail) {
        SetTextPart(kDimPartMain, all.substr(0, kDimPartTextChars).c_str());
        return;
    }
    if (kind == kDimBalloonSplitCircle || kind == kDimBalloonSplitSquare) {
        const std::string cut = all.substr(0, 254);
        const size_t bar = cut.find('|');
        // Without a bar the upper part keeps its text. The position is then npos, and the minimum
        // below reduces it to the part's limit.
        if (bar != std::string::npos)
            SetTextPart(kDimPartUpper, cut.substr(bar + 1, kDimPartTextChars).c_str());
        SetTextPart(kDimPartMain, cut.substr(0, std::min(bar, kDimPartTextChars)).c_str());
        return;
    }
    if (IsSectionKind(kind)) {
        SetTextPart(kDimPartMain, all.substr(0, kDimPartTextChars).c_str());
        // A section keeps the same text in both parts, which is why GetTextString can return the
        // main one alone.
        SetTextPart(kDimPartUpper, all.substr(0, kDimPartTextChars).c_str());
        return;
    }
    // The last '#' marks the value, so earlier ones stay in the prefix: "#4 x #" has the prefix
    // "#4 x " and an empty suffix.
    const size_t hash = all.rfind('#');
    const bool value = hash != std::string::npos;
    SetAutoValue(value ? 1 : 0);
    const std::string prefix = value ? all.substr(0, hash) : std::string();
    const std::string suffix = value ? all.substr(hash + 1) : std::string();
    // The '#' is a placeholder in the main part until BuildValueText replaces it. Text without a
    // '#' goes whole into the main part and turns the automatic value off.
    SetTextPart(kDimPartMain, value ? "#" : all.substr(0, kDimPartTextChars).c_str());
    // Empty sides are removed rather than stored, which also clears a former prefix and suffix
    // when plain text is typed.
    if (prefix.empty())
        RemovePart(kDimPartPrefix);
    else
        SetTextPart(kDimPartPrefix, prefix.substr(0, kDimPartTextChars).c_str());
    if (suffix.empty())
        RemovePart(kDimPartSuffix);
    else
        SetTextPart(kDimPartSuffix, suffix.substr(0, kDimPartTextChars).c_str());
}

// ---- the displayed value --------------------------------------------------------------------

double DimenClass::GetDisplayedValue(DimenClass* dimension, TextClass** component,
                                     bool halveDiameters) {
    if (component)
        *component = nullptr;
    if (!dimension)
        return 0.0;
    const double v = dimension->MeasureValue();
    TextClass* main = dimension->GetPart(kDimPartMain);
    if (component)
        *component = main;
    // Unless the text was overridden and has a main part, the measured value is the answer.
    if (!(dimension->GetDimFlags() & kDimFlagOverridden) || !main)
        return v;
    std::string text = CopyText(main->GetText());
    // Radius and diameter signs become blanks before the text is split into lines.
    for (char& c : text)
        if (c == 'R' || c == kDiameterSign)
            c = ' ';
    constexpr int16_t kSlots = 8;
    char lines[kSlots][kTokenSize] = {};
    int16_t count = 0;
    SplitTokens(text.c_str(), lines, kSlots, &count, "\n");
    if (count <= 0)
        return 0.0;
    for (int16_t i = 0; i < count && i < kSlots; ++i) {
        std::string number;
        // Keeps just the characters of a number or a simple expression, so "R 3/4 TYP" is
        // evaluated as 3/4 and gives 0.75. A line that leaves nothing, or does not evaluate,
        // passes the turn to the next one.
        for (const char* c = lines[i]; *c; ++c)
            if ((*c >= '0' && *c <= '9') || std::strchr(".-+,/*", *c))
                number.push_back(*c);
        if (number.empty())
            continue;
        const char* end = nullptr;
        double value = 0.0;
        if (!EvalExpression(number.c_str(), &end, &value))
            continue;
        // The typed number is taken to be in the current unit, which is why a caller converting
        // old text has to install the old unit first. Angles are returned as typed.
        if (dimension->Kind() != kDimAngular)
            value = UnitsToInches(value, GetCurrentUnit());
        if (halveDiameters && (dimension->Kind() == 94 || dimension->Kind() == 95))
            value *= 0.5;
        return value;
    }
    // No line held a usable number, so the measured value stands in.
    return v;
}
