// Tests of the document units: the unit constants, conversions of lengths, points, areas,
// volumes, densities and inertias, unit names and the formatted length texts.
#include "base/document_units.h"

#include "base/app_tree_fixture.h"
#include "base/unit_events.h"
#include "common/test_prefs.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

using zdtest::BuildLanguageFile;
using zdtest::LanguageTexts;

namespace {

// The unit names of the string table as the tests know them.
const std::map<uint32_t, std::string> kUnitTexts{
    {4074, "Feet and Inches"}, {4075, " ft-in"}, {4076, "Feet"},        {4077, " ft"},
    {4078, "Inches"},          {4079, " in"},    {4080, "Meters"},      {4081, " m"},
    {4082, "Decimeters"},      {4083, " dm"},    {4084, "Centimeters"}, {4085, " cm"},
    {4086, "Millimeters"},     {4087, " mm"},    {4088, "Points"},      {4089, " pt"},
    {4090, "lb*ft^2"},         {4091, "lb*in^2"}, {4092, "kg*m^2"},     {4095, "kg*mm^2"},
    {4097, "lb/in^3"},         {4098, "kg/m^3"}, {4104, "m^3"},        {4105, "dm^3"},
};

// Gives each test a freshly loaded string table in gIString, because unit names and suffixes are
// looked up there. Conversions need no table, but they share the fixture with the naming and
// formatting tests.
class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gIString = new IString();
        // A fatal failure here makes the framework skip the test body but still run TearDown, so
        // the table is unloaded either way.
        ASSERT_TRUE(gIString->LoadFromBytes(BuildLanguageFile(LanguageTexts(4107, kUnitTexts))));
    }
    void TearDown() override {
        IString_UnloadTable();
    }
    static std::string Format(double value, int16_t code, int16_t kind, int16_t width,
                              int16_t precision) {
        // The buffer starts with a known word so that a call which writes nothing can be told from
        // one that writes an empty text. The return value cannot show this: it is expected to be 1
        // even when the result is "untouched".
        char buffer[64] = "untouched";
        EXPECT_EQ(FormatUnitValue(value, code, kind, width, precision, buffer, sizeof buffer), 1);
        return buffer;
    }
    static std::string Name(int16_t code, int16_t kind, int16_t trim = 0) {
        char buffer[64] = "untouched";
        GetUnitName(code, kind, buffer, sizeof buffer, trim);
        return buffer;
    }
};

std::string G15(double v) {
    // The number is printed under a thread-local "C" locale, so the decimal point does not depend
    // on the process locale. The old locale has to be put back before freelocale, since freeing a
    // locale still in use is undefined.
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    locale_t old = uselocale(c);
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    uselocale(old);
    freelocale(c);
    return text;
}

} // namespace

TEST(UnitConstants, ValuesOfTheTable) {
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    // The texts carry 15 significant digits, for example 1 / 12 as 0.0833333333333333. That hides
    // differences in the last bits, which is why some derived constants are compared exactly
    // further down.
    const Case cases[] = {
        {"IN_TO_FT", UNIT_IN_TO_FT, "0.0833333333333333"},
        {"IN_TO_YD", UNIT_IN_TO_YD, "0.0277777777777778"},
        {"M_TO_IN", UNIT_M_TO_IN, "39.3700787401575"},
        {"IN_TO_DM", UNIT_IN_TO_DM, "0.254"},
        {"DM_TO_IN", UNIT_DM_TO_IN, "3.93700787401575"},
        {"IN_TO_CM", UNIT_IN_TO_CM, "2.54"},
        {"CM_TO_IN", UNIT_CM_TO_IN, "0.393700787401575"},
        {"IN_TO_MM", UNIT_IN_TO_MM, "25.4"},
        {"MM_TO_IN", UNIT_MM_TO_IN, "0.0393700787401575"},
        {"PT_TO_IN", UNIT_PT_TO_IN, "0.0138888888888889"},
        {"IN_TO_MI", UNIT_IN_TO_MI, "1.57828282828283e-05"},
        {"KM_TO_IN", UNIT_KM_TO_IN, "39370.0787401575"},
        {"IN_TO_KM", UNIT_IN_TO_KM, "2.54e-05"},
        {"MICRO", UNIT_MICRO, "1e-06"},
        {"MILLI", UNIT_MILLI, "0.001"},
        {"IN_TO_DAM", UNIT_IN_TO_DAM, "0.00254"},
        {"DAM_TO_IN", UNIT_DAM_TO_IN, "393.700787401575"},
        {"IN_TO_HM", UNIT_IN_TO_HM, "0.000254"},
        {"HM_TO_IN", UNIT_HM_TO_IN, "3937.00787401575"},
        {"IN_PER_PT", UNIT_IN_PER_PT, "0.0138888888888889"},
        {"MM_TO_PT", UNIT_MM_TO_PT, "2.83464566929134"},
        {"PT_TO_MM", UNIT_PT_TO_MM, "0.352777777777778"},
        {"KG_TO_LB", UNIT_KG_TO_LB, "2.20462262184878"},
        {"LBIN3_TO_KGM3", UNIT_LBIN3_TO_KGM3, "27679.9047102031"},
        {"KGM3_TO_LBIN3", UNIT_KGM3_TO_LBIN3, "3.61272920000837e-05"},
        {"LBIN3_TO_KGDM3", UNIT_LBIN3_TO_KGDM3, "27.6799047102031"},
        {"KGDM3_TO_LBIN3", UNIT_KGDM3_TO_LBIN3, "0.0361272920000837"},
        {"LBIN3_TO_KGCM3", UNIT_LBIN3_TO_KGCM3, "0.0276799047102031"},
        {"KGCM3_TO_LBIN3", UNIT_KGCM3_TO_LBIN3, "36.1272920000837"},
        {"LBIN3_TO_KGMM3", UNIT_LBIN3_TO_KGMM3, "2.76799047102031e-05"},
        {"KGMM3_TO_LBIN3", UNIT_KGMM3_TO_LBIN3, "36127.2920000837"},
    };
    // Pins the number of rows, so a row dropped or added by accident is noticed.
    EXPECT_EQ(sizeof cases / sizeof cases[0], 31u);
    for (const Case& c : cases)
        EXPECT_EQ(G15(c.value), c.text) << c.name;
    // The derived constants follow their definitions exactly.
    EXPECT_EQ(UNIT_LBIN3_TO_KGM3, UNIT_M_TO_IN * UNIT_M_TO_IN * UNIT_M_TO_IN * 0.45359237);
    // Exact equality holds only while the constant is computed with the same operations; an
    // algebraically equal formula may round differently.
    EXPECT_EQ(UNIT_KGMM3_TO_LBIN3, 1.0 / UNIT_LBIN3_TO_KGMM3);
    EXPECT_EQ(UNIT_PT_TO_MM, 1.0 / (72.0 / (0.0254 * 1000.0)));
}

TEST_F(UnitsTest, LengthConversions) {
    // Codes 2 and 3 both give decimal feet, 30 / 12 = 2.5. Splitting into feet and inches happens
    // only when a value is formatted.
    EXPECT_EQ(InchesToUnits(30, 2), 2.5);
    EXPECT_EQ(InchesToUnits(30, 3), 2.5);
    EXPECT_EQ(InchesToUnits(30, 4), 762.0);
    EXPECT_EQ(UnitsToInches(762, 4), 30.0);
    EXPECT_EQ(InchesToUnits(30, 5), 76.2);
    EXPECT_EQ(InchesToUnits(100, 6), 2.54);
    EXPECT_EQ(InchesToUnits(72, 8), 2.0);
    EXPECT_EQ(InchesToUnits(10, 9), 2.54);
    EXPECT_EQ(InchesToUnits(2, 10), 144.0);
    // Code 1 is inches itself. The other codes here have no length factor, and their value comes
    // back unchanged instead of raising an error.
    for (int16_t code : {1, 7, 0, 11, -5})
        EXPECT_EQ(InchesToUnits(1.25, code), 1.25) << code;
    struct Case {
        int16_t code;
        double units;
        double inches;
    };
    // This direction is compared with a tolerance of a few last-place units, because factors such
    // as 1 / 2.54 are not exact in binary. Code 7 passes its value through here too.
    for (const Case& c : {Case{2, 2, 24}, Case{3, 2, 24}, Case{8, 2, 72}, Case{5, 2.54, 1},
                          Case{6, 0.0254, 1}, Case{9, 0.254, 1}, Case{10, 72, 1}, Case{7, 5, 5}})
        EXPECT_DOUBLE_EQ(UnitsToInches(c.units, c.code), c.inches) << c.code;

    // -1 is the current unit: the preference, or inches without a preferences store.
    EXPECT_EQ(GetCurrentUnit(), 1);
    EXPECT_EQ(InchesToUnits(30, -1), 30.0);
    // The preferences must appear only after the two checks above, which cover the case without a
    // store. From here to the end of the test, code -1 resolves to unit 4, so 30 inches become 762
    // mm.
    zdtest::ScopedBasePrefs prefs;
    prefs.unitType = 4;
    EXPECT_EQ(GetCurrentUnit(), 4);
    EXPECT_EQ(InchesToUnits(30, -1), 762.0);
    EXPECT_EQ(IsMetricUnit(-1), 1);
    EXPECT_EQ(IsMetricUnit(3), 0);
}

TEST_F(UnitsTest, MetricCodes) {
    // The range runs one step past the known codes on both sides. Without preferences -1 resolves
    // to inches and therefore counts as not metric.
    for (int code = -1; code <= 11; ++code)
        EXPECT_EQ(IsMetricUnit(static_cast<int16_t>(code)),
                  code == 4 || code == 5 || code == 6 || code == 9 ? 1 : 0)
            << code;
}

TEST_F(UnitsTest, DerivedConversions) {
    // Areas use the squared length factor: a yard is 36 inches, so the divisor is 36 * 36 = 1296.
    // For code 4 the factor is 25.4 * 25.4 = 645.16.
    EXPECT_EQ(InchesToAreaUnits(144, 8), 144.0 / 1296.0);
    EXPECT_EQ(InchesToAreaUnits(144, 2), 1.0);
    EXPECT_DOUBLE_EQ(InchesToAreaUnits(1, 4), 645.16);
    EXPECT_DOUBLE_EQ(AreaUnitsToInches(645.16, 4), 1.0);
    EXPECT_DOUBLE_EQ(AreaUnitsToInches(1, 8), 1296.0);
    EXPECT_EQ(CubicInchesToUnits(1728, 2), 1.0);
    EXPECT_EQ(CubicInchesToUnits(46656, 8), 1.0);
    // Volumes use the cubed factor: 2.54 * 2.54 * 2.54 = 16.387064 cubic centimetres per cubic
    // inch.
    EXPECT_DOUBLE_EQ(CubicInchesToUnits(1, 5), 16.387064);
    EXPECT_DOUBLE_EQ(CubicUnitsToInches(16.387064, 5), 1.0);
    EXPECT_DOUBLE_EQ(CubicUnitsToInches(1, 3), 1728.0);
    // Steel: 0.284 pounds per cubic inch is about 7861 kilograms per cubic metre.
    EXPECT_NEAR(PerCubicInchToUnits(0.284, 6), 7861.0, 0.5);
    EXPECT_EQ(PerCubicInchToUnits(0.284, 6), 0.284 * UNIT_LBIN3_TO_KGM3);
    // Density for code 8 is taken per cubic foot, 12 * 12 * 12 = 1728, whereas the volume
    // conversion for the same code divides by 46656. Volume and density in code 8 therefore cannot
    // be multiplied directly.
    EXPECT_EQ(PerCubicInchToUnits(1, 8), 1728.0);
    EXPECT_EQ(PerCubicInchToUnits(2, 4), 2 * UNIT_LBIN3_TO_KGMM3);
    EXPECT_DOUBLE_EQ(UnitsToPerCubicInch(PerCubicInchToUnits(0.3, 9), 9), 0.3);
    EXPECT_EQ(UnitsToPerCubicInch(1728, 2), 1.0);
    // Inertia divides by the square of the length factor only, 144 / (12 * 12) = 1, because pounds
    // stay pounds. Metric codes also divide by the pounds per kilogram, as the next check spells
    // out.
    EXPECT_EQ(InertiaToUnits(144, 3), 1.0);
    EXPECT_EQ(InertiaToUnits(1, 4), 1.0 / (UNIT_KG_TO_LB * (UNIT_MM_TO_IN * UNIT_MM_TO_IN)));
    EXPECT_NEAR(InertiaToUnits(1, 4), 292.6397, 1e-4);  // 1 lb in^2 in kg mm^2
    EXPECT_NEAR(InertiaToUnits(1, 6), 0.000292639, 1e-9);
    // Code 10 is in this list although lengths do scale by 72 for it: areas, volumes, densities
    // and inertias have no point unit and return the input.
    for (int16_t code : {1, 7, 10, 0, 12}) {
        EXPECT_EQ(InchesToAreaUnits(3, code), 3.0);
        EXPECT_EQ(CubicInchesToUnits(3, code), 3.0);
        EXPECT_EQ(PerCubicInchToUnits(3, code), 3.0);
        EXPECT_EQ(InertiaToUnits(3, code), 3.0);
    }
}

TEST_F(UnitsTest, UnitNames) {
    // The second argument selects the form: 1 is the full name, 2 the suffix with its leading
    // space, 3 the short symbol where one exists. Millimetres have none, so form 3 gives the
    // suffix again. An unknown form such as 4 empties the buffer.
    EXPECT_EQ(Name(1, 1), "Inches");
    EXPECT_EQ(Name(1, 2), " in");
    EXPECT_EQ(Name(1, 3), "\"");
    EXPECT_EQ(Name(2, 3), "'");
    EXPECT_EQ(Name(3, 3), " ' ");
    EXPECT_EQ(Name(4, 3), " mm");
    EXPECT_EQ(Name(4, 3, 1), "mm");
    EXPECT_EQ(Name(10, 1), "Points");
    EXPECT_EQ(Name(1, 4), "");
    // The degree sign is a single Windows-1252 byte, not UTF-8.
    EXPECT_EQ(Name(7, 2), "\xB0");
    // Codes without a name of their own fall back to the inch suffix, even when the full name is
    // asked for.
    EXPECT_EQ(Name(8, 1), " in");
    EXPECT_EQ(Name(42, 2), " in");
    // Four bytes hold three letters and the terminator, so "Millimeters" is cut to "Mil".
    char small[4] = "xyz";
    GetUnitName(4, 1, small, sizeof small, 0);
    EXPECT_STREQ(small, "Mil");
    GetUnitName(4, 1, small, 0, 0);  // no room: nothing written
    EXPECT_STREQ(small, "Mil");
    // There is nothing to compare here; the call only has to return without touching the null
    // pointer.
    GetUnitName(4, 1, nullptr, 10, 0);

    int16_t code = 99;
    EXPECT_EQ(UnitCodeFromName("Meters", &code), 1);
    EXPECT_EQ(code, 6);
    EXPECT_EQ(UnitCodeFromName("Feet and Inches", &code), 1);
    EXPECT_EQ(code, 3);
    // Reset to a value that is no unit code, so the final check proves that none of the three
    // failing lookups wrote to it. The first fails because names must match in letter case.
    code = 99;
    EXPECT_EQ(UnitCodeFromName("meters", &code), 0);
    EXPECT_EQ(UnitCodeFromName("", &code), 0);
    EXPECT_EQ(UnitCodeFromName(nullptr, &code), 0);
    EXPECT_EQ(code, 99);
}

TEST_F(UnitsTest, MassPropertyNames) {
    char buffer[32];
    EXPECT_EQ(GetInertiaUnitName(4, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "kg*mm^2");
    // Without a buffer the name is still returned, so callers must use the returned pointer and
    // not rely on their own buffer.
    EXPECT_STREQ(GetInertiaUnitName(8, nullptr, 0), "lb*ft^2");
    EXPECT_STREQ(GetDensityUnitName(6, buffer, sizeof buffer), "kg/m^3");
    EXPECT_STREQ(GetVolumeUnitName(9, buffer, sizeof buffer), "dm^3");
    for (int16_t code : {7, 10, 0, 11}) {
        EXPECT_STREQ(GetInertiaUnitName(code, nullptr, 0), "???");
        EXPECT_STREQ(GetDensityUnitName(code, buffer, sizeof buffer), "???");
    }
    EXPECT_STREQ(GetVolumeUnitName(7, buffer, 0), "???");
}

TEST_F(UnitsTest, FormatUnitValue) {
    // 30 inches are 2 feet and 6 inches, joined by the byte 0xAD. The literal is split because a
    // hex escape would otherwise swallow the digit 6. A part that is zero is left out, as the next
    // two lines show, and a minus sign stands on the feet only.
    EXPECT_EQ(Format(30, 3, 3, 0, 2), "2'\xAD" "6.00\"");
    EXPECT_EQ(Format(24, 3, 3, 0, 2), "2'");
    EXPECT_EQ(Format(6, 3, 3, 0, 2), "6.00\"");
    EXPECT_EQ(Format(-30, 3, 3, 0, 2), "-2'\xAD" "6.00\"");
    // With both parts zero something must still be shown, and the feet part appears in exponent
    // form.
    EXPECT_EQ(Format(0, 3, 3, 0, 2), "0E+00'");
    EXPECT_EQ(Format(30, 3, 2, 0, 1), "2 ft\xAD" "6.0 in");
    // The width covers the number alone: "762.00" is padded to eight characters and the suffix
    // follows.
    EXPECT_EQ(Format(30, 4, 2, 8, 2), "  762.00 mm");
    EXPECT_EQ(Format(1.5, 1, 3, 0, 3), "1.500\"");
    // Very small and very large values switch to exponent form, still with the requested number of
    // decimals.
    EXPECT_EQ(Format(1e-12, 1, 3, 0, 3), "1.000E-12\"");
    EXPECT_EQ(Format(2e9, 1, 2, 0, 2), "2.00E+09 in");
    EXPECT_EQ(Format(45, 7, 1, 0, 1), "45.0\xB0");
    // For code 7 a negative precision empties the buffer, unlike the length code in the next
    // check, which leaves it as it was.
    EXPECT_EQ(Format(45, 7, 1, 0, -1), "");
    EXPECT_EQ(Format(45, 1, 1, 0, -1), "untouched");  // a negative precision writes nothing
    EXPECT_EQ(Format(36, 8, 1, 0, 2), "untouched");   // yards are never formatted
    EXPECT_EQ(Format(36, 11, 1, 0, 2), "untouched");
    char buffer[8];
    EXPECT_EQ(FormatUnitValue(1, 1, 1, 0, 2, nullptr, 10), 0);
    // 123456 * 25.4 is 3135782.4; seven characters and the terminator fill the eight bytes.
    EXPECT_EQ(FormatUnitValue(123456.0, 4, 1, 0, 3, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "3135782");  // cut to the buffer, always terminated
}

TEST_F(UnitsTest, FormatLengthText) {
    char buffer[32];
    // Zero returns 0 and yet writes a text: a fixed "0.0" padded to seven characters, without unit
    // and regardless of the precision of 3. A return of 0 thus does not mean that the buffer is
    // unset.
    EXPECT_EQ(FormatLengthText(0, 4, 2, 3, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "    0.0");
    EXPECT_EQ(FormatLengthText(1.5, 4, 2, 2, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "  38.10 mm");
    EXPECT_EQ(FormatLengthText(1, 1, 2, 2, nullptr, 0), 0);
    zdtest::ScopedBasePrefs prefs;
    prefs.commaAsDecimal = true;
    FormatLengthText(0, 4, 2, 3, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "    0,0");
    FormatLengthText(30, 3, 2, 1, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "2 ft\xAD" "6,0 in");
    // Only the first point becomes a comma.
    gIString->LoadFromBytes(BuildLanguageFile(LanguageTexts(4107, {{4087, " m.m."}})));
    // The replacement works on the finished text, suffix included. Turning every point into a
    // comma would also damage the points of the unit name loaded above.
    FormatLengthText(1.5, 4, 2, 2, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "  38,10 m.m.");
}

TEST_F(UnitsTest, FormattingIgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string it returned.
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    // A failed EXPECT does not leave the function, so the restoring call below still runs. An
    // ASSERT here could leave the German locale set for later tests.
    EXPECT_EQ(Format(30, 4, 2, 0, 1), "762.0 mm");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(UnitEvents, AUnitChangeIsToldToTheInstalledListenerOnly) {
    struct Counting : UnitEvents {
        void UnitsChanged() override { ++count; }
        int count = 0;
    };
    OnUnitPrefsChanged();  // the default listener: nothing happens
    Counting first, second;
    // Installing returns the listener that was active before, or null if that was the default one.
    // Only one listener is active at a time, so the first one stops counting once the second is
    // installed.
    EXPECT_EQ(UnitEvents_Install(&first), nullptr);
    OnUnitPrefsChanged();
    EXPECT_EQ(UnitEvents_Install(&second), &first);
    OnUnitPrefsChanged();
    OnUnitPrefsChanged();
    // Null brings the default listener back. This must happen before the two local listeners go
    // out of scope, or a pointer to a dead object would stay installed.
    EXPECT_EQ(UnitEvents_Install(nullptr), &second);
    OnUnitPrefsChanged();
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 2);
    EXPECT_EQ(&UnitsEvents(), &UnitsEvents());  // the default stays the same object
}
