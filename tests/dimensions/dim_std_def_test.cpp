// Tests of the dimension settings record: the built-in defaults of every standard, the standard
// number and its fraction flags, the name, the style comparison and the copy from a standard.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <type_traits>

#include "dimensions/dim_defaults.h"
#include "dimensions/dim_std_def.h"
#include "document/entity_test_support.h"

// Exact equality of points for the expectations.
inline bool operator==(const Pt3D& a, const Pt3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

namespace {

using zdtest::EntityTest;

class DimStdDefTest : public EntityTest {};

TEST_F(DimStdDefTest, EveryStandardStartsFromItsColumnOfDefaults) {
    // One line of the expected defaults. The rows below are filled by position, so a field moved
    // or added here shifts their values without a compile error wherever the types still convert.
    struct Row {
        int32_t standard;
        // The number the record holds afterwards. It differs from the requested one when there is
        // no such built-in standard: 12 is stored as 0.
        uint16_t stored;
        int16_t arrowType;
        double arrowLength, arrowHeight, arrowLeader, over, gap, nextOffset, firstOffset;
        int16_t leadingZeros, lineInside;
        uint8_t placement;
        double tolSize;
        int16_t tolMode, flags;
    };
    // One twenty-fourth, about 0.0417: the arrow height of the rows that do not use 0.125.
    const double h = 1.0 / 24.0;
    // Rows 6 and 7 repeat the first row's values. Row 8 adds the flag 0x4 and row 9 the flag 0x40
    // with tolerance mode 9. The last row is for numbers without a built-in standard; its values
    // are those of row 6, under the number 0.
    const Row rows[] = {
        {1, 1, 1, 0.125, h, 0.375, 0.05, 0.05, 0.375, 0.375, 0, 0, 1, 1.0, 1, 0},
        {2, 2, 1, 0.25, 0.125, 0.197, 0.049, 0.0, 0.276, 0.394, 1, 1, 3, 0.7, 1, 0},
        {3, 3, 1, 0.38, 0.125, 0.375, 0.05, 0.0, 0.375, 0.375, 1, 0, 3, 1.0, 1, 0},
        {4, 4, 1, 0.28, 0.125, 0.197, 0.049, 0.0, 0.276, 0.394, 1, 1, 3, 0.7, 1, 0},
        {5, 5, 6, 0.125, h, 0.375, 0.05, 0.05, 0.375, 0.375, 0, 0, 3, 1.0, 1, 0},
        {6, 6, 1, 0.125, h, 0.375, 0.05, 0.05, 0.375, 0.375, 0, 0, 1, 1.0, 1, 0},
        {7, 7, 1, 0.125, h, 0.375, 0.05, 0.05, 0.375, 0.375, 0, 0, 1, 1.0, 1, 0},
        {8, 8, 1, 0.125, h, 0.375, 0.05, 0.05, 0.375, 0.375, 0, 0, 1, 1.0, 1, 0x4},
        {9, 9, 1, 0.125, h, 0.375, 0.05, 0.05, 0.375, 0.375, 0, 0, 1, 1.0, 9, 0x40},
        {12, 0, 1, 0.125, h, 0.375, 0.05, 0.05, 0.375, 0.375, 0, 0, 1, 1.0, 1, 0},
    };
    for (const Row& r : rows) {
        DimStdDef d;
        // Nothing of an old record survives.
        d.ArrowLength = 99;
        // Values that no row expects, so a field which InitForStandard skipped would show up
        // below.
        d.Name[0] = 'x';
        d.DimFlags = 0x7FF;
        d.SectionFlag = 5;
        d.Decimals = 9;
        DimStdDef::InitForStandard(&d, r.standard);
        SCOPED_TRACE(r.standard);
        EXPECT_EQ(d.Standard, r.stored);
        EXPECT_EQ(d.ArrowType, r.arrowType);
        EXPECT_DOUBLE_EQ(d.ArrowLength, r.arrowLength);
        EXPECT_DOUBLE_EQ(d.ArrowHeight, r.arrowHeight);
        EXPECT_DOUBLE_EQ(d.ArrowLeader, r.arrowLeader);
        EXPECT_DOUBLE_EQ(d.ExtensionOver, r.over);
        EXPECT_DOUBLE_EQ(d.ExtensionGap, r.gap);
        EXPECT_DOUBLE_EQ(d.TextOffset, 0.088);
        EXPECT_DOUBLE_EQ(d.NextOffset, r.nextOffset);
        EXPECT_DOUBLE_EQ(d.FirstOffset, r.firstOffset);
        // The dimension and its tolerance share one expected value for leading zeros, while
        // trailing zeros are 0 for every row.
        EXPECT_EQ(d.DimLeadingZeros, r.leadingZeros);
        EXPECT_EQ(d.TolLeadingZeros, r.leadingZeros);
        EXPECT_EQ(d.DimTrailingZeros, 0);
        EXPECT_EQ(d.TolTrailingZeros, 0);
        EXPECT_EQ(d.DimLineInside, r.lineInside);
        EXPECT_EQ(d.TextPlacement, r.placement);
        EXPECT_DOUBLE_EQ(d.TolTextSizePct, r.tolSize);
        EXPECT_EQ(d.TolDisplayMode, r.tolMode);
        EXPECT_EQ(d.DimFlags, r.flags);
        EXPECT_DOUBLE_EQ(d.UpperTolerance, 0.001);
        // The negative sign depends on the current defaults not being in tolerance mode 4; the
        // next test covers that case.
        EXPECT_DOUBLE_EQ(d.LowerTolerance, -0.001);
        // The common defaults.
        EXPECT_EQ(d.Units, -1);
        EXPECT_EQ(d.Decimals, 3);
        EXPECT_EQ(d.TolDecimals, 3);
        EXPECT_EQ(d.WitnessStart, 1);
        EXPECT_EQ(d.WitnessEnd, 1);
        EXPECT_EQ(d.FontNumber, 32000);
        EXPECT_EQ(d.FontStyle, 0);
        EXPECT_DOUBLE_EQ(d.FontHeight, 0.25);
        EXPECT_DOUBLE_EQ(d.LastRescale, 1.0);
        EXPECT_EQ(d.AutoValue, 1);
        EXPECT_EQ(d.SectionFlag, 0);
        EXPECT_EQ(d.Name[0], '\0');
        // These use the exact comparison of points defined above, without a tolerance.
        EXPECT_EQ(d.PlaneX, Pt3D(1, 0, 0));
        EXPECT_EQ(d.PlaneY, Pt3D(0, 1, 0));
        EXPECT_EQ(d.PlaneNormal, Pt3D(0, 0, 1));
    }
    DimStdDef::InitForStandard(nullptr, 3);  // nothing to fill, nothing happens
}

TEST_F(DimStdDefTest, TheDefaultsToleranceModeFourGivesAPositiveLowerDeviation) {
    DimStdDef defaults;
    DimStdDef::InitForStandard(&defaults, 3);
    // The mode is set in the shared defaults and not in the records filled below. InitForStandard
    // looks at those defaults when it chooses the sign of the lower deviation.
    defaults.TolDisplayMode = 4;
    DimDefaults_Set(defaults);
    // Three built-in standards and one unknown number: the sign does not depend on which of them
    // is filled.
    for (int32_t standard : {1, 3, 9, 12}) {
        DimStdDef d;
        DimStdDef::InitForStandard(&d, standard);
        EXPECT_DOUBLE_EQ(d.UpperTolerance, 0.001) << standard;
        EXPECT_DOUBLE_EQ(d.LowerTolerance, 0.001) << standard;
    }
    // The defaults are shared state. With mode 4 left in them, later calls of InitForStandard
    // would go on giving +0.001 where other tests expect -0.001.
    DimDefaults_Reset();
    EXPECT_EQ(DimDefaults().Standard, 3);
    EXPECT_DOUBLE_EQ(DimDefaults().LowerTolerance, -0.001);
}

TEST_F(DimStdDefTest, TheStandardNumberSetsAndClearsTheFractionFlags) {
    DimStdDef d;
    DimStdDef::InitForStandard(&d, 3);
    // SetStandard does more than store the number: for 8 it also sets the flag 0x4, and the change
    // back to 3 takes that flag away again.
    d.SetStandard(8);
    EXPECT_TRUE(d.DimFlags & kDimFlagStacked);
    EXPECT_TRUE(d.IsStackedFraction());
    d.SetStandard(3);
    EXPECT_FALSE(d.DimFlags & kDimFlagStacked);
    EXPECT_FALSE(d.IsStackedFraction());
    d.SetStandard(9);
    EXPECT_TRUE(d.DimFlags & kDimFlagInline);
    d.SetStandard(3);
    EXPECT_TRUE(d.DimFlags & kDimFlagInline) << "0x40 stays when leaving standard 9";
    // The inline flag alone is enough. The number is 3 here, and the record still counts as an
    // inline fraction.
    EXPECT_TRUE(d.IsInlineFraction());
    // Above 9 only the number changes.
    d.DimFlags = kDimFlagStacked;
    // The flag was set by hand before this call. A change to 3 would have cleared it, a change to
    // 14 does not.
    d.SetStandard(14);
    EXPECT_EQ(d.GetStandard(), 14);
    EXPECT_EQ(d.DimFlags, kDimFlagStacked);
    // The standards 8 and 9 imply their flag without it.
    d.DimFlags = 0;
    // Writing the field directly goes past SetStandard, so the flags stay 0 and the answer can
    // come from the number alone.
    d.Standard = 8;
    EXPECT_TRUE(d.IsStackedFraction());
    d.Standard = 9;
    EXPECT_TRUE(d.IsInlineFraction());
}

TEST_F(DimStdDefTest, TheNameKeepsThirtyTwoCharactersAndCopiesBounded) {
    DimStdDef d;
    const std::string forty(40, 'N');
    d.SetName(forty.c_str());
    // Without a buffer GetName gives the name itself. Of the forty characters set, the first 32
    // are left.
    EXPECT_EQ(std::string(d.GetName(nullptr, 0)), std::string(32, 'N'));
    char small[6];
    // Six bytes hold five characters and the terminator, so a short buffer yields a cut but
    // terminated string.
    EXPECT_STREQ(d.GetName(small, sizeof small), "NNNNN");
    d.SetName("ISO");
    char big[64];
    EXPECT_STREQ(d.GetName(big, sizeof big), "ISO");
    // Null is accepted and empties the name; the test of the shipped file relies on this.
    d.SetName(nullptr);
    EXPECT_STREQ(d.GetName(nullptr, 0), "");
}

TEST_F(DimStdDefTest, TheRecordIsAPlainBlockThatCopiesWhole) {
    // A member that manages memory of its own, such as a std::string for the name, would stop the
    // compilation here, before any code that copies the record as a block could go wrong.
    static_assert(std::is_trivially_copyable_v<DimStdDef>);
    DimStdDef a;
    DimStdDef::InitForStandard(&a, 2);
    a.SetName("DIN copy");
    DimStdDef b = a;  // standards, defaults and undo copy it so; nothing is shared
    b.SetName("other");
    b.ArrowLength = 9;
    EXPECT_STREQ(a.Name, "DIN copy");
    // 0.25 is the arrow length of standard 2. The 9 written to the copy has not reached the
    // original.
    EXPECT_DOUBLE_EQ(a.ArrowLength, 0.25);
}

TEST_F(DimStdDefTest, SameStyleComparesTheLookOfTheStandard) {
    DimStdDef a, b;
    DimStdDef::InitForStandard(&a, 7);
    DimStdDef::InitForStandard(&b, 7);
    // Both are fields that count for standard 1 below. For standard 7 they are not looked at,
    // since equal numbers decide.
    b.ArrowType = 5;
    b.ExtensionGap = 3;
    EXPECT_TRUE(DimStdDef::IsSameStyle(a, b)) << "standards 6 to 9 match by number";
    DimStdDef::InitForStandard(&a, 1);
    DimStdDef::InitForStandard(&b, 1);
    EXPECT_TRUE(DimStdDef::IsSameStyle(a, b));
    // Just the number differs here; the other fields still agree.
    b.Standard = 2;
    EXPECT_FALSE(DimStdDef::IsSameStyle(a, b)) << "another number never matches";
    // One change to one of two equal records, and whether they still count as the same style
    // afterwards. The lambdas capture nothing, so they convert to the plain function pointer.
    struct Change {
        const char* what;
        void (*apply)(DimStdDef&);
        bool same;
    };
    // The rows expecting true are fields outside the comparison, apart from the tiny gap change,
    // which shows that lengths are compared with a tolerance: 1e-9 passes, a gap of 1 instead of
    // 0.05 does not. Of the two flags tried, the one for following sizes counts and the one for
    // overridden does not.
    const Change changes[] = {
        {"arrow length", [](DimStdDef& d) { d.ArrowLength = 2; }, true},
        {"arrow height", [](DimStdDef& d) { d.ArrowHeight = 2; }, true},
        {"first offset", [](DimStdDef& d) { d.FirstOffset = 2; }, true},
        {"decimals", [](DimStdDef& d) { d.Decimals = 5; }, true},
        {"tolerances", [](DimStdDef& d) { d.UpperTolerance = 1; }, true},
        {"font", [](DimStdDef& d) { d.FontNumber = 3; }, true},
        {"tiny gap change", [](DimStdDef& d) { d.ExtensionGap += 1e-9; }, true},
        {"arrow type", [](DimStdDef& d) { d.ArrowType = 3; }, false},
        {"extension over", [](DimStdDef& d) { d.ExtensionOver = 1; }, false},
        {"extension gap", [](DimStdDef& d) { d.ExtensionGap = 1; }, false},
        {"leading zeros", [](DimStdDef& d) { d.DimLeadingZeros = 1; }, false},
        {"tolerance trailing zeros", [](DimStdDef& d) { d.TolTrailingZeros = 1; }, false},
        {"text offset", [](DimStdDef& d) { d.TextOffset = 1; }, false},
        {"placement", [](DimStdDef& d) { d.TextPlacement = 4; }, false},
        {"tolerance size", [](DimStdDef& d) { d.TolTextSizePct = 0.5; }, false},
        {"sizes follow", [](DimStdDef& d) { d.DimFlags |= kDimFlagSizesFollow; }, false},
        {"other flags", [](DimStdDef& d) { d.DimFlags |= kDimFlagOverridden; }, true},
    };
    for (const Change& c : changes) {
        // A fresh pair for each row, so one change cannot hide or cause the result of the next.
        DimStdDef x, y;
        DimStdDef::InitForStandard(&x, 1);
        DimStdDef::InitForStandard(&y, 1);
        c.apply(y);
        EXPECT_EQ(DimStdDef::IsSameStyle(x, y), c.same) << c.what;
    }
}

// A standards table of a few records.
class Table : public DimStandardsLookup {
public:
    // The pointer leads into the map and holds as long as the entry does. Null stands for an
    // unknown number, which CopyFromStandard answers with the defaults of standard 0.
    const DimStdDef* FindByStandard(int32_t number) const override {
        auto it = records.find(number);
        return it == records.end() ? nullptr : &it->second;
    }
    // The key is what a lookup goes by. The tests keep it equal to the number inside the record.
    std::map<int32_t, DimStdDef> records;
};

TEST_F(DimStdDefTest, CopyFromStandardTakesTheLookAndByStandardTheNumbersAndFont) {
    // Without a table: the built-in defaults of the number, the rest left.
    DimStdDef d;
    DimStdDef::InitForStandard(&d, 3);
    d.Decimals = 5;
    d.Units = 4;
    CopyFromStandard(&d, 2, true, nullptr);
    // Standard 3 would have 0.38 here, so 0.25 shows that the values of standard 2 were taken
    // although there is no table.
    EXPECT_DOUBLE_EQ(d.ArrowLength, 0.25);
    EXPECT_EQ(d.TextPlacement, 3);
    EXPECT_EQ(d.Decimals, 5);
    EXPECT_EQ(d.Units, 4);

    Table table;
    DimStdDef din;
    DimStdDef::InitForStandard(&din, 2);
    din.SetName("DIN");
    // From here on the entry departs from the built-in DIN values (decimals 3, font 32000, height
    // 0.25), so the checks can tell whether a value came from the table or stayed in the record.
    din.Decimals = 1;
    din.TolDecimals = 1;
    din.FontNumber = 7;
    din.FontHeight = 0.5;
    din.DimFlags = kDimFlagStacked | kDimFlagAlwaysAligned;
    table.records[2] = din;
    // Starts as a copy, so the decimals, font and flags of the changed DIN entry are also those of
    // standard 12. The two then differ in how much of them is copied.
    DimStdDef user = din;
    user.Standard = 12;
    user.SetName("Shop");
    user.ArrowType = 7;
    user.WitnessEnd = 0;
    table.records[12] = user;

    DimStdDef mine;
    DimStdDef::InitForStandard(&mine, 1);
    // These five fields get values unlike the defaults, because they have to survive the copy and
    // a reset to a default must be noticed.
    mine.Units = 6;
    mine.LastRescale = 2;
    mine.AutoValue = 0;
    mine.SectionFlag = 3;
    mine.PlaneX = Pt3D(0, 1, 0);
    CopyFromStandard(&mine, 2, true, &table);
    EXPECT_EQ(mine.Standard, 2);
    EXPECT_STREQ(mine.Name, "DIN");
    EXPECT_DOUBLE_EQ(mine.ArrowLength, 0.25);
    EXPECT_EQ(mine.TextPlacement, 3);
    // The table says 1 decimal, but for this standard the value is not taken over; the same goes
    // for font 7 and its height.
    EXPECT_EQ(mine.Decimals, 3) << "standards 1 to 5 keep the record's decimals";
    EXPECT_EQ(mine.FontNumber, 32000) << "and its font";
    EXPECT_DOUBLE_EQ(mine.FontHeight, 0.25);
    // The table's entry has both flags. The stacked one is dropped and the aligned one comes
    // through.
    EXPECT_EQ(mine.DimFlags, kDimFlagAlwaysAligned) << "0x4 cleared for standards 1 to 5";
    // Never taken from a standard.
    EXPECT_EQ(mine.Units, 6);
    EXPECT_DOUBLE_EQ(mine.LastRescale, 2);
    EXPECT_EQ(mine.AutoValue, 0);
    EXPECT_EQ(mine.SectionFlag, 3);
    EXPECT_EQ(mine.PlaneX, Pt3D(0, 1, 0));

    // Two equal starting points that differ only in the third argument, which decides whether the
    // font is taken along.
    DimStdDef withoutFont = mine, withFont = mine;
    CopyFromStandard(&withoutFont, 12, false, &table);
    CopyFromStandard(&withFont, 12, true, &table);
    for (const DimStdDef* r : {&withoutFont, &withFont}) {
        EXPECT_EQ(r->Standard, 12);
        EXPECT_STREQ(r->Name, "Shop");
        EXPECT_EQ(r->ArrowType, 7);
        EXPECT_EQ(r->Decimals, 1) << "a user standard gives its decimals";
        EXPECT_EQ(r->TolDecimals, 1);
        EXPECT_EQ(r->WitnessEnd, 0);
        // For standard 12 the stacked flag is kept, unlike for DIN above.
        EXPECT_EQ(r->DimFlags, kDimFlagStacked | kDimFlagAlwaysAligned);
    }
    // With false the record keeps its font 32000 at 0.25; with true it takes font 7 at 0.5 from
    // the table.
    EXPECT_EQ(withoutFont.FontNumber, 32000);
    EXPECT_DOUBLE_EQ(withoutFont.FontHeight, 0.25);
    EXPECT_EQ(withFont.FontNumber, 7);
    EXPECT_DOUBLE_EQ(withFont.FontHeight, 0.5);

    // A number the table lacks: the defaults of "other".
    DimStdDef lost = mine;
    // With a table present, a number it lacks does not leave the record alone: the number becomes
    // 0 and the arrow length goes from DIN's 0.25 to 0.125.
    CopyFromStandard(&lost, 15, true, &table);
    EXPECT_EQ(lost.Standard, 0);
    EXPECT_DOUBLE_EQ(lost.ArrowLength, 0.125);
    CopyFromStandard(nullptr, 2, true, &table);  // ignored
}

} // namespace
