// Tests of dimension texts: the number formatter and its zero rules (also under a German
// locale and with the decimal comma), fractions, the value and tolerance components of each
// tolerance mode, the editable text, the displayed value and the display names of the kinds.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

#include "common/test_prefs.h"
#include "dimensions/dim_value_text.h"
#include "dimensions/dimen_class.h"
#include "document/entity_test_support.h"
#include "entities/text_class.h"

namespace {

using zdtest::EntityTest;

// A dimension whose measured value the test gives.
class MeasuredDim : public DimenClass {
public:
    // The kind is fixed at construction and steers what the texts look like, while the value can
    // be swapped later through the public field. A new value shows up only after the next
    // RefreshComponents.
    explicit MeasuredDim(uint8_t kind, double v = 0.0) : value(v) { SetSubType(kind); }
    double MeasureValue() override { return value; }
    double value;
};

class DimTextTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    static std::string Text(const DimenClass& d, int32_t i) {
        const TextClass* t = d.GetPart(i);
        return t ? std::string(t->GetText()) : std::string("<none>");
    }
    static void ExpectNear(const Pt3D& a, const Pt3D& b) {
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        EXPECT_NEAR(a.z, b.z, 1e-9);
    }
};

// One row of formatter input with the expected text. The flags leading and trailing mean that such
// zeros are kept: 0.25 gives ".25" with leading off and "0.25" with it on.
struct NumberCase {
    int16_t unit;
    bool marks;
    double value;
    int16_t kind, decimals;
    bool leading, trailing;
    const char* text;
};

// Lengths in inches shown in the unit; angles in degrees.
const NumberCase kNumbers[] = {
    {1, false, 2.5, 1, 3, false, false, "2.5"},
    {1, false, 0.25, 1, 3, false, false, ".25"},
    {1, false, -0.50, 1, 3, false, false, "-.5"},
    {1, false, 0.0, 1, 3, false, false, ".0"},
    {4, false, 0.0, 1, 3, false, false, "0"},
    {1, false, 0.0, 1, 3, true, false, "0"},
    {1, false, 2.5, 1, 3, true, true, "2.500"},
    {1, false, 0.25, 1, 3, true, false, "0.25"},
    {1, false, 2.0, 1, 3, false, false, "2"},
    {1, false, 20.0, 1, 3, false, false, "20"},
    {1, false, 2.6, 1, 0, false, false, "3"},
    {1, false, 2.6, 1, 9, false, false, "3"},  // decimals outside 0..6 count 0
    {4, false, 1.0, 1, 2, true, true, "25.40"},
    {4, false, 1.0, 1, 2, true, false, "25.4"},
    {3, false, 6.0, 1, 3, true, false, "6"},  // below a foot: no marks
    {1, false, 45.0, 2, 4, false, false, "45\xB0"},
    {1, false, 45.0, 2, 4, false, true, "45.00\xB0"},
    {1, false, 45.5, 2, 3, false, false, "45.5\xB0"},
    {1, false, 45.0, 2, 0, false, false, "45\xB0"},
    {1, false, 45.0, 2, 1, false, false, "45\xB0"},
    {1, false, 45.5, 2, 1, false, false, "45\xB0 30'"},
    {1, false, 10.25, 2, 2, false, false, "10\xB0 15'"},
    {1, false, 0.5, 2, 3, false, false, ".5\xB0"},
};

// Runs the whole table under one setting, with where only labelling failures. For the comma run
// each "." in the expected text becomes ",", so a period in the table may stand only for the
// decimal separator.
void ExpectNumbers(const char* where, bool comma) {
    for (const NumberCase& c : kNumbers) {
        std::string expected = c.text;
        if (comma)
            for (char& ch : expected)
                if (ch == '.')
                    ch = ',';
        EXPECT_EQ(FormatDimensionNumber(c.unit, c.marks, c.value, c.kind, c.decimals, c.leading,
                                        c.trailing),
                  expected)
            << where << ": " << c.value << " unit " << c.unit << " kind " << c.kind << " decimals "
            << c.decimals;
    }
}

TEST_F(DimTextTest, TheFormatterWritesValuesAndAnglesWithTheZeroRules) {
    ExpectNumbers("C", false);
    // The size includes the terminating zero. The full text would be "12.500", so four bytes leave
    // room for "12." and the terminator.
    char buffer[4];
    FormatDimensionNumber(1, false, 12.5, 1, 3, buffer, sizeof buffer, true, true);
    EXPECT_STREQ(buffer, "12.");
    FormatDimensionNumber(1, false, 12.5, 1, 3, nullptr, 10, true, true);  // nothing to write
}

TEST_F(DimTextTest, TheFormatterIgnoresTheLocaleAndFollowsTheCommaPreference) {
    // The name is copied into a string because a later setlocale call may overwrite the storage
    // behind the returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null and leaves the locale unchanged when the system lacks this one. The
    // table then still runs, and the label says that the German case was not exercised.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    ExpectNumbers(german ? "de_DE" : "(no German locale here)", false);
    // The old locale comes back before the comma run, so a comma in the output there can come only
    // from the preference.
    std::setlocale(LC_ALL, before.c_str());
    zdtest::ScopedBasePrefs prefs;
    prefs.commaAsDecimal = true;
    ExpectNumbers("comma", true);
}

TEST_F(DimTextTest, TheZeroRulesKeepANumber) {
    // Input text, the unit, the two keep flags and the text left after trimming. The unit matters
    // when only zeros remain after the separator: ".000" becomes "0" in unit 4 but ".0" in unit 1.
    struct Case {
        const char* in;
        int16_t unit;
        bool leading, trailing;
        const char* out;
    } cases[] = {
        {"0", 1, false, false, "0"},  // never empty
        {"-0", 1, false, false, "-0"},
        {"0.50", 1, false, true, ".50"},
        {"-0.50", 1, false, true, "-.50"},
        {"12.500", 1, true, false, "12.5"},
        {"12.000", 1, true, false, "12"},
        {"100", 1, true, false, "100"},
        {"10.0\xB0", 1, true, false, "10\xB0"},
        {".000", 4, false, false, "0"},
        {".000", 1, false, false, ".0"},
        {"0,250", 1, false, false, ",25"},
        {"", 1, false, false, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        // The text is edited in place. Trailing zeros go only behind a decimal separator, so "100"
        // stays whole, and a degree sign at the end is kept: "10.0\xB0" becomes "10\xB0". A comma
        // counts as a separator too.
        TrimDimensionZeros(c.unit, c.leading, c.trailing, text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST_F(DimTextTest, FractionsSplitIntoWholePartNumeratorAndDenominator) {
    // The precision is a power of two for the denominator. With precision 3, 2.375 is 19 eighths,
    // giving 2 and 3/8, and 2.5 is 2 and 4/8, reduced to 1/2. Rounding comes before the split, so
    // 2.999 is 23.992 eighths, rounds to 24 and gives a plain 3. In unit 4 the value is converted
    // first: 1.0 is 25.4, or 50.8 halves, which rounds to 51 and gives 25 1/2. Precisions 0 and 8
    // give whole numbers.
    struct Case {
        double value;
        int16_t unit, precision;
        bool feet;
        bool ok;
        const char *whole, *numerator, *denominator;
    } cases[] = {
        {2.375, 1, 3, false, true, "2", "3", "8"},
        {2.999, 1, 3, false, true, "3", "", ""},
        {2.5, 1, 3, false, true, "2", "1", "2"},
        {0.5, 1, 1, false, true, "", "1", "2"},
        {5.0, 1, 3, false, true, "5", "", ""},
        {2.6, 1, 0, false, true, "3", "", ""},
        {2.6, 1, 8, false, true, "3", "", ""},
        {-2.6, 1, 3, false, true, "-3", "", ""},
        {1.0, 4, 1, false, true, "25", "1", "2"},  // in millimetres
        {30.0, 3, 3, true, true, "2' 6", "", ""},
        {24.0, 3, 3, true, true, "2'", "", ""},
        {30.5, 3, 1, true, true, "2' 6", "1", "2"},
        {35.999, 3, 3, true, true, "3'", "", ""},  // a whole inch carries into the feet
        {7.0, 3, 3, true, true, "7", "", ""},
        {1e10, 1, 3, false, false, "", "", ""},
        {-2e9, 1, 3, false, false, "", "", ""},
        {NAN, 1, 3, false, false, "", "", ""},
        {INFINITY, 3, 3, true, false, "", "", ""},
    };
    for (const auto& c : cases) {
        // The strings start as "x" so that stale content would be noticed. Parts that do not apply
        // must come back empty, also when the call returns false.
        std::string w = "x", n = "x", d = "x";
        EXPECT_EQ(FormatFractionParts(c.value, c.unit, c.precision, &w, &n, &d, c.feet), c.ok)
            << c.value;
        EXPECT_EQ(w, c.whole) << c.value;
        EXPECT_EQ(n, c.numerator) << c.value;
        EXPECT_EQ(d, c.denominator) << c.value;
    }
    // Each output is optional. With all three null the call still reports whether the value can be
    // written as a fraction.
    EXPECT_TRUE(FormatFractionParts(2.375, 1, 3, nullptr, nullptr, nullptr, false));
}

TEST_F(DimTextTest, DeviationsStackAtTheRightOfTheValue) {
    MeasuredDim d(kDimHorizontal, 2.5);
    d.SetTolDisplayMode(3);
    d.SetUpperTol(0.002);
    d.SetLowerTol(-0.001);
    // Component 7 is filled beforehand so that its absence after the refresh shows a removal and
    // not merely that nothing was put there.
    d.SetTextPart(7, "dual");
    d.RefreshComponents();
    EXPECT_EQ(Text(d, 0), "2.5");
    EXPECT_EQ(Text(d, 1), "+0.002");
    EXPECT_EQ(Text(d, 2), "-0.001");
    EXPECT_EQ(d.GetPart(7), nullptr) << "the kind's own text is rebuilt by the kind";
    Pt3D c[5];
    ASSERT_TRUE(d.GetPart(0)->ComputeLayout(c));
    // The edge from c[3] to c[2] is one text height long. The upper deviation sits 0.75 of it from
    // c[3] towards c[2]. The lower one, at c[2] plus 1.35 times the way back, lies 0.35 beyond
    // c[3] on the other side, so the two are 1.1 heights apart.
    ExpectNear(d.GetPart(1)->Pts[0], c[3] + 0.75 * (c[2] - c[3]));
    ExpectNear(d.GetPart(2)->Pts[0], c[2] + 1.35 * (c[3] - c[2]));
    // A positive lower deviation gets its sign; modes 4 and 13 are the same display.
    for (int16_t mode : {4, 13}) {
        d.SetTolDisplayMode(mode);
        d.SetLowerTol(0.001);
        d.RefreshComponents();
        EXPECT_EQ(Text(d, 2), "+0.001") << mode;
    }
}

TEST_F(DimTextTest, EachToleranceModeBuildsItsTexts) {
    // Expected texts of components 0 to 2 for the value 2.5 with deviations +0.002 and -0.001.
    // Mode 5 puts 2.5 + 0.002 and 2.5 - 0.001 into two components, and mode 6 joins them in one.
    // Mode 2 writes only the upper deviation. Its literal is split after \xB1 because the hex
    // escape would otherwise take in the digits that follow.
    struct Case {
        int16_t mode;
        const char *main, *second, *third;
    } cases[] = {
        {1, "2.5", "<none>", "<none>"},
        {2, "2.5 \xB1" "0.002", "<none>", "<none>"},
        {5, "2.502", "2.499", "<none>"},
        {6, "2.502 - 2.499", "<none>", "<none>"},
        {7, "2.5", "<none>", "<none>"},
        {12, "2.5", "<none>", "<none>"},
        {99, "<none>", "old", "old"},  // unknown: nothing rebuilt
    };
    for (const Case& c : cases) {
        MeasuredDim d(kDimHorizontal, 2.5);
        d.SetTolDisplayMode(c.mode);
        d.SetUpperTol(0.002);
        d.SetLowerTol(-0.001);
        d.SetTextPart(1, "old");
        d.SetTextPart(2, "old");
        d.RefreshComponents();
        EXPECT_EQ(Text(d, 0), c.main) << c.mode;
        EXPECT_EQ(Text(d, 1), c.second) << c.mode;
        EXPECT_EQ(Text(d, 2), c.third) << c.mode;
    }
    // Stacked limits: the lower limit one text height above the upper along the text's height.
    MeasuredDim d(kDimHorizontal, 2.5);
    d.SetTolDisplayMode(5);
    d.RefreshComponents();
    Pt3D c[5];
    ASSERT_TRUE(d.GetPart(0)->ComputeLayout(c));
    ExpectNear(d.GetPart(1)->Pts[0], d.GetPart(0)->Pts[0] + (c[2] - c[3]));
    // Ties the offset checked above to the font height: c[2] - c[3] is exactly the step between
    // the two limits.
    EXPECT_NEAR(Length(c[2] - c[3]), d.GetFontHeight(true), 1e-6);
}

TEST_F(DimTextTest, FractionsAndAnglesInTheValueText) {
    // Stacked: whole part, numerator and denominator at two thirds of the height.
    MeasuredDim stacked(kDimHorizontal, 2.375);
    stacked.SetStackedFraction(true);
    stacked.SetTextPlacement(kDimTextHorizontal);
    stacked.RefreshComponents();
    EXPECT_EQ(Text(stacked, 0), "2");
    EXPECT_EQ(Text(stacked, 3), "3");
    EXPECT_EQ(Text(stacked, 4), "8");
    // The factor really is 0.6666: 0.25 times that is 0.16665, while an exact two thirds would be
    // 0.166667 and miss the tolerance of 1e-6.
    EXPECT_NEAR(stacked.GetPart(3)->GetHeight(nullptr, true), 0.25 * 0.6666, 1e-6);
    EXPECT_EQ(stacked.GetPart(4)->Header.subtype, 1);
    // Mode 10 stacks too; leaving the stacked display removes numerator and denominator.
    MeasuredDim ten(kDimHorizontal, 1.5);
    // SetStackedFraction is not called here, so the stacking comes from the mode alone.
    ten.SetTolDisplayMode(10);
    ten.RefreshComponents();
    EXPECT_EQ(Text(ten, 3), "1");
    ten.SetTolDisplayMode(1);
    ten.RefreshComponents();
    EXPECT_EQ(ten.GetPart(3), nullptr);
    EXPECT_EQ(Text(ten, 0), "1.5");
    // Inline: one text ending in a blank; a value too large for a fraction keeps its decimals.
    DimStdDef nine;
    DimStdDef::InitForStandard(&nine, 9);
    MeasuredDim inl(kDimHorizontal, 2.375);
    // The inline fraction comes from these settings; neither the tolerance mode nor the stacked
    // flag is set on the dimension.
    inl.SetSettings(nine);
    inl.RefreshComponents();
    EXPECT_EQ(Text(inl, 0), "2 3/8 ");
    // With a whole part of zero the text starts at the numerator, without a "0" or a blank in
    // front.
    inl.value = 0.5;
    inl.RefreshComponents();
    EXPECT_EQ(Text(inl, 0), "1/2 ");
    inl.value = 3e9;
    inl.RefreshComponents();
    EXPECT_EQ(Text(inl, 0), "3.000E+09") << "the decimal text, as lengths that large are written";
    // Angles in degrees, in the angle format of the decimals.
    MeasuredDim angle(kDimAngular, 30.5);
    angle.SetDecimals(1);
    // The unit must not touch an angle. One decimal selects degrees and minutes, so 30.5 becomes
    // 30 degrees and 0.5 * 60 = 30 minutes.
    angle.SetUnits(4);
    angle.RefreshComponents();
    EXPECT_EQ(Text(angle, 0), "30\xB0 30'");
    // A length follows the dimension's unit, or the document's.
    MeasuredDim mm(kDimHorizontal, 1.0);
    zdtest::ScopedBasePrefs prefs;
    prefs.unitType = 4;
    mm.RefreshComponents();
    EXPECT_EQ(Text(mm, 0), "25.4");
    // The dimension's own unit wins over the preference, so the same 1.0 goes from "25.4" to "1".
    mm.SetUnits(1);
    mm.RefreshComponents();
    EXPECT_EQ(Text(mm, 0), "1");
}

TEST_F(DimTextTest, TheEditableTextSplitsIntoPrefixValueAndSuffix) {
    MeasuredDim d(kDimDiameter, 1.0);
    // The "#" marks where the value goes. Text before it becomes component 6, text after it
    // component 5 with its blanks kept, and GetTextString joins 6, 0 and 5 again.
    d.SetTextString("\xD8#  THRU");
    EXPECT_EQ(d.GetAutoValue(), 1);
    EXPECT_EQ(Text(d, 6), "\xD8");
    EXPECT_EQ(Text(d, 0), "#");
    EXPECT_EQ(Text(d, 5), "  THRU");
    EXPECT_EQ(d.GetTextString(), "\xD8#  THRU");
    // The last "#" stands for the value.
    d.SetTextString("a#b#c");
    EXPECT_EQ(Text(d, 6), "a#b");
    EXPECT_EQ(Text(d, 5), "c");
    // A plain number is a fixed text: the refresh leaves it.
    MeasuredDim fixed(kDimHorizontal, 3.0);
    fixed.SetTextString("#");
    // With nothing around the "#", prefix and suffix do not exist at all, rather than being empty
    // texts.
    EXPECT_EQ(fixed.GetPart(5), nullptr);
    EXPECT_EQ(fixed.GetPart(6), nullptr);
    fixed.SetTextString("12.5");
    EXPECT_EQ(fixed.GetAutoValue(), 0);
    EXPECT_EQ(Text(fixed, 0), "12.5");
    // Mode 3 would normally add deviations. With the automatic value off, the refresh neither
    // replaces the text nor builds component 1.
    fixed.SetTolDisplayMode(3);
    fixed.RefreshComponents();
    EXPECT_EQ(Text(fixed, 0), "12.5");
    EXPECT_EQ(fixed.GetPart(1), nullptr);
    EXPECT_EQ(fixed.GetTextString(), "12.5");
    fixed.SetTextString(nullptr);  // nothing
    EXPECT_EQ(Text(fixed, 0), "12.5");

    // Kinds that treat the text differently. The split balloons divide it at "|" into components 0
    // and 1, the plain balloon keeps the bar as ordinary text, and kinds 99, 100, 101 and
    // kDimAlignedSection store the same text in both components but return it once.
    struct Case {
        uint8_t kind;
        const char *in, *first, *second, *back;
    } cases[] = {
        {kDimBalloonSplitCircle, "A|B", "A", "B", "A|B"},
        {kDimBalloonSplitSquare, "|B", "", "B", "|B"},
        {kDimBalloonFirst, "7", "7", "<none>", "7"},
        {kDimBalloonPlain, "7|8", "7|8", "<none>", "7|8"},
        {kDimDetail, "A", "A", "<none>", "A"},
        {99, "A", "A", "A", "A"},
        {100, "B", "B", "B", "B"},
        {101, "C", "C", "C", "C"},
        {kDimAlignedSection, "D", "D", "D", "D"},
    };
    for (const Case& c : cases) {
        MeasuredDim b(c.kind);
        b.SetTextString(c.in);
        EXPECT_EQ(Text(b, 0), c.first) << int(c.kind);
        EXPECT_EQ(Text(b, 1), c.second) << int(c.kind);
        EXPECT_EQ(b.GetTextString(), c.back) << int(c.kind);
    }
    // Without "|" the second text of a split balloon stays.
    MeasuredDim split(kDimBalloonSplitCircle);
    split.SetTextString("A|B");
    split.SetTextString("C");
    EXPECT_EQ(Text(split, 0), "C");
    EXPECT_EQ(Text(split, 1), "B");
}

TEST_F(DimTextTest, LongEditableTextsAreCutPerComponentAndBoundedInBuffers) {
    MeasuredDim d(kDimHorizontal);
    const std::string prefix(300, 'p'), suffix(300, 's');
    // Both sides are longer than a component may hold, so each is cut by itself. The "#" between
    // them survives, which gives the one extra character in the composed length.
    d.SetTextString((prefix + "#" + suffix).c_str());
    EXPECT_EQ(Text(d, 6).size(), kDimPartTextChars);
    EXPECT_EQ(Text(d, 5).size(), kDimPartTextChars);
    const std::string all = d.GetTextString();
    EXPECT_EQ(all.size(), 2 * kDimPartTextChars + 1) << "the composed text is not cut";
    char buffer[16];
    EXPECT_STREQ(d.GetTextString(buffer, sizeof buffer), std::string(15, 'p').c_str());
    // A null buffer gives null back, even with a size that is not zero.
    EXPECT_EQ(d.GetTextString(nullptr, 5), nullptr);
    // A split balloon reads at most 254 characters.
    MeasuredDim b(kDimBalloonSplitCircle);
    // The bar is character 261. The 254 characters read are 200 times "a" and 54 times "b", of
    // which component 0 keeps 250.
    b.SetTextString((std::string(200, 'a') + std::string(60, 'b') + "|c").c_str());
    EXPECT_EQ(Text(b, 0).size(), 250u);
    EXPECT_EQ(Text(b, 1), "<none>") << "the bar lies beyond the 254 characters read";
}

TEST_F(DimTextTest, TheDisplayedValueReadsAnOverriddenText) {
    zdtest::ScopedBasePrefs prefs;
    prefs.unitType = 4;  // a millimetre document
    MeasuredDim d(kDimDiameter, 0.75);
    // A pointer that is neither null nor valid, used only to show that the call writes null when
    // the dimension has no component 0. It must not be dereferenced.
    TextClass* component = reinterpret_cast<TextClass*>(1);
    EXPECT_DOUBLE_EQ(DimenClass::GetDisplayedValue(&d, &component, false), 0.75);
    EXPECT_EQ(component, nullptr);
    d.SetTextPart(0, "\xD8" "10.5");
    EXPECT_DOUBLE_EQ(DimenClass::GetDisplayedValue(&d, &component, true), 0.75) << "not overridden";
    EXPECT_EQ(component, d.GetPart(0));
    d.SetDimFlags(kDimFlagOverridden);
    // The number is read behind the diameter sign as millimetres and converted to inches: 10.5 /
    // 25.4 is about 0.4134.
    EXPECT_DOUBLE_EQ(DimenClass::GetDisplayedValue(&d, nullptr, false), 10.5 / 25.4);
    // The last argument asks for half of an overridden diameter, about 0.2067. The measured 0.75
    // above came back unhalved with the same argument, and the radius rows below are not halved
    // either.
    EXPECT_DOUBLE_EQ(DimenClass::GetDisplayedValue(&d, nullptr, true), 10.5 / 25.4 / 2);
    struct Case {
        uint8_t kind;
        const char* text;
        double value;
    } cases[] = {
        {kDimRadius, "R5", 5 / 25.4},
        {kDimRadius, "note\n2*3", 6 / 25.4},  // the first line that reads
        {kDimAngular, "45\xB0", 45.0},     // angles are not converted
        {kDimHorizontal, "none", 0.75},    // nothing reads: the measured value
        {kDimHorizontal, "", 0.0},         // no line at all
    };
    // The measured 0.75 differs from the other expected results, so a fallback to it is
    // recognisable. Text without a number falls back to it, but an empty text gives 0. The row
    // "2*3" shows that a line is evaluated as an expression.
    for (const Case& c : cases) {
        MeasuredDim o(c.kind, 0.75);
        o.SetDimFlags(kDimFlagOverridden);
        o.SetTextPart(0, c.text);
        EXPECT_NEAR(DimenClass::GetDisplayedValue(&o, nullptr, true), c.value, 1e-12) << c.text;
    }
    EXPECT_DOUBLE_EQ(DimenClass::GetDisplayedValue(nullptr, nullptr, true), 0.0);
}

TEST_F(DimTextTest, HostileTextsAndValuesNeverBreakTheTexts) {
    std::string everyByte;
    // Starts at 1 because a zero byte would end the C string early.
    for (int c = 1; c < 256; ++c)
        everyByte.push_back(static_cast<char>(c));
    const std::string texts[] = {
        "", "#", "##", "|", "||||", "#|#", std::string(300, '#'), "\xD8\xD8R R", "1/", "+",
        "9e999", "((((", "\n\n\n", everyByte, std::string(260, 'a') + "|b",
        std::string(251, 'p') + "#" + std::string(251, 's'),
    };
    const double values[] = {0.0, -1e300, 1e300, NAN, INFINITY, 2.5};
    for (const std::string& text : texts) {
        for (double value : values) {
            // The range takes in one kind on either side of 77 to 105. Thirty-one kinds in a row
            // also run through all tolerance modes from 0 to 13 by the remainder below.
            for (int kind = 76; kind <= 106; ++kind) {
                MeasuredDim d(static_cast<uint8_t>(kind), value);
                d.SetTolDisplayMode(static_cast<int16_t>(kind % 14));
                d.SetStackedFraction(kind % 3 == 0);
                // The text first goes through the editable path and a refresh. Then the raw text
                // is put into component 0 of an overridden dimension, so that GetDisplayedValue
                // has to parse it.
                d.SetTextString(text.c_str());
                d.RefreshComponents();
                d.SetDimFlags(kDimFlagOverridden);
                d.SetTextPart(0, text.c_str());
                DimenClass::GetDisplayedValue(&d, nullptr, true);
                for (int32_t i = 0; i < kDimParts; ++i)
                    if (const TextClass* t = d.GetPart(i)) {
                        // ASSERT ends the test at the first text that is too long, instead of
                        // repeating the failure for thousands of combinations.
                        ASSERT_LE(std::strlen(t->GetText()), kDimPartTextChars) << kind;
                    }
                Pt3D box[5];
                // The box is not compared with anything; the call only has to return for such
                // texts and values.
                d.GetTextBoxExtents(kDimBoxGrow, box);
            }
        }
    }
}

TEST_F(DimTextTest, TheKindsHaveDisplayNamesThatFindThemAgain) {
    EXPECT_EQ(GetDimensionSubtypeName(77), "Kind3932");
    EXPECT_EQ(GetDimensionSubtypeName(90), "Kind3939");
    EXPECT_EQ(GetDimensionSubtypeName(103), "Kind3946");
    EXPECT_EQ(GetDimensionSubtypeName(106), "Kind5307");
    // Kind 81 lies inside the range but shares the general name with numbers outside it.
    for (int32_t kind : {81, 75, 107, -3})
        EXPECT_EQ(GetDimensionSubtypeName(kind), "Dimension") << kind;
    // Includes 81, so "Dimension" must be found as 81. The other names in this range have to be
    // unique for the way back to work.
    for (int32_t kind = 77; kind <= 105; ++kind)
        EXPECT_EQ(GetDimensionSubtypeFromName(GetDimensionSubtypeName(kind).c_str()), kind);
    // Kinds 76 and 106 are not found by name, although 106 has a name of its own. Zero means not
    // found.
    EXPECT_EQ(GetDimensionSubtypeFromName(GetDimensionSubtypeName(76).c_str()), 0);
    EXPECT_EQ(GetDimensionSubtypeFromName(GetDimensionSubtypeName(106).c_str()), 0);
    EXPECT_EQ(GetDimensionSubtypeFromName(""), 0);
    EXPECT_EQ(GetDimensionSubtypeFromName(nullptr), 0);
    EXPECT_EQ(GetDimensionSubtypeFromName("kind3932"), 0) << "case counts";
    char buffer[6];
    // Six bytes hold five characters and the terminator, so "Kind3932" is cut to "Kind3".
    EXPECT_STREQ(GetDimensionSubtypeName(77, buffer, sizeof buffer), "Kind3");
    // Without a buffer the call returns the general name whatever the kind, so the result can
    // still be used as a string.
    EXPECT_STREQ(GetDimensionSubtypeName(77, nullptr, 0), "Dimension");
}

} // namespace
