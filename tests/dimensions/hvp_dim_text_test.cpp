// Tests of the linear dimensions' text layout: the value text by kind and placement, stacked
// fractions and tolerances, prefix and suffix, and the dual-unit texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "common/test_prefs.h"
#include "dimensions/dimen_class.h"
#include "document/entity_test_support.h"
#include "entities/text_class.h"
#include "math/point_geometry.h"

namespace {

using zdtest::EntityTest;

// Lays out horizontal, vertical, linear and oblique dimensions from three points and checks where
// their texts land, how they turn and what they say. The first two points are measured and the
// third, P2, places the dimension line, so expected positions are worked out from P2. Each test
// builds its dimensions through Make, calls Changed to lay the texts out, and then reads
// components with GetPart and boxes with Box or GetTextBoxExtents. Nothing is read before Changed
// has returned 1.
class HVPDimTextTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // A dimension of standard 1 (stroke font) in the XY plane, its offset taken from P2.
    static std::unique_ptr<HVPDim> Make(uint8_t kind, std::vector<Pt3D> points, uint8_t placement,
                                        int32_t standard = 1) {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, standard);
        auto d = std::make_unique<HVPDim>(&record);
        d->Header.subtype = kind;
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetTextPlacement(placement);
        d->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        // Has to follow AssignPts, because the offset comes from the third point stored there.
        HVPDim::UpdateExtensions(*d);
        return d;
    }
    // The corners run in the text's own frame: 0 bottom left, 1 top left, 2 top right, 3 bottom
    // right. So 0 to 1 is the height, 0 to 3 the reading direction, and the middle of 0 and 2 the
    // centre. A failed assertion here leaves this helper but not the calling test, which goes on
    // with the box as it stands.
    static void Box(DimenClass& d, int32_t part, Pt3D box[5]) {
        ASSERT_TRUE(d.GetPartTextBox(part, box)) << part;
    }
};

TEST_F(HVPDimTextTest, OverAndUnderStandTheTextOffsetFromTheLine) {
    struct Case {
        uint8_t placement;
        bool fractions;
    };
    const Case cases[] = {{kDimTextOver, false}, {kDimTextOver, true}, {kDimTextUnder, false},
                          {kDimTextUnder, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.placement) << " fractions " << c.fractions);
        // The length of 4.5 has a fractional part, so the stacked cases have a numerator to show.
        // The dimension line lies at y = 1, the height of P2.
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4.5, 0, 0}, {2, 1, 0}}, c.placement);
        d->SetStackedFraction(c.fractions);
        d->SetTextOffset(0.1, true);
        ASSERT_EQ(d->Changed(), 1);
        Pt3D b[5];
        Box(*d, 0, b);
        const double h = Pt3DDistance(b[0], b[1]);
        // Stacked fractions push the value text further from the line by 0.198 of its height. With
        // a height of 0.2 that is 0.0396, so Over puts the bottom at 1.1396 and Under puts the top
        // at 0.8604, against 1.1 and 0.9 without fractions.
        const double raise = c.fractions ? h * 0.198 : 0.0;
        if (c.placement == kDimTextOver)
            EXPECT_NEAR(b[0].y, 1 + 0.1 + raise, 1e-9);
        else
            EXPECT_NEAR(b[1].y, 1 - 0.1 - raise, 1e-9);
        EXPECT_NEAR(d->GetPart(0)->GetAngle(), 0.0, 1e-9);
        if (c.fractions) {
            ASSERT_NE(d->GetPart(kDimPartNumerator), nullptr);
            EXPECT_STRNE(d->GetPart(kDimPartNumerator)->text, "");
        }
    }
}

TEST_F(HVPDimTextTest, AVerticalBreakInTextTurnsAndCentresOnTheLocation) {
    // P2 stands at y = 1.5 while the middle of the measured span is y = 2, so a text centred on
    // the span instead of on P2 would be noticed.
    auto d = Make(kDimVertical, {{0, 0, 0}, {0, 4, 0}, {-1, 1.5, 0}}, kDimTextBreakIn);
    ASSERT_EQ(d->Changed(), 1);
    TextClass* t = d->GetPart(0);
    EXPECT_NEAR(t->GetAngle(), 90.0, 1e-9);
    Pt3D b[5];
    Box(*d, 0, b);
    const Pt3D centre = PositionLerp(0.5, b[0], b[2]);
    EXPECT_NEAR(centre.x, -1, 1e-9);
    EXPECT_NEAR(centre.y, 1.5, 1e-9);
    EXPECT_NEAR(b[3].x - b[0].x, 0, 1e-9) << "it reads upwards";
    EXPECT_GT(b[3].y, b[0].y);
}

TEST_F(HVPDimTextTest, AnAlignedTextReadsLeftToRightWhicheverWayTheLineRuns) {
    struct Case {
        uint8_t kind;
        Pt3D p0, p1, p2;
    };
    // Each P2 lies one unit square to the line's middle: from (4,3) to (0,0) the middle is (2,1.5)
    // and the unit normal (-0.6,0.8). The first line points at about 216.87 degrees, so its text
    // has to be turned round to 36.87 to be readable.
    const Case cases[] = {
        {kDimLinear, {4, 3, 0}, {0, 0, 0}, {2 - 0.6, 1.5 + 0.8, 0}},   // right to left, upwards
        {kDimOblique, {4, 0, 0}, {0, 3, 0}, {2 + 0.6, 1.5 + 0.8, 0}},  // right to left, downwards
        {kDimLinear, {0, 0, 0}, {4, 3, 0}, {2 - 0.6, 1.5 + 0.8, 0}},
        {kDimOblique, {0, 4, 0}, {0, 0, 0}, {-1, 2, 0}},  // straight down
    };
    for (const Case& c : cases) {
        for (uint8_t placement : {kDimTextBreakIn, kDimTextOver, kDimTextUnder}) {
            SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.p0.x << "," << c.p0.y
                                            << " placement " << int(placement));
            auto d = Make(c.kind, {c.p0, c.p1, c.p2}, placement);
            ASSERT_EQ(d->Changed(), 1);
            const double angle = d->GetPart(0)->GetAngle();
            // Upright texts lie above 270 degrees or at 90 and below. Exactly 270 is excluded, so
            // the line running straight down must carry a text at 90, reading upwards.
            EXPECT_TRUE(angle <= 90.0 + 1e-9 || angle > 270.0) << angle;
            Pt3D b[5];
            Box(*d, 0, b);
            const Pt3D reading = b[3] - b[0];
            EXPECT_TRUE(reading.x > 1e-9 || (std::fabs(reading.x) <= 1e-9 && reading.y > 0));
            // The text stands along the dimension line through P2.
            const Pt3D line = d->DimLinePts[3] - d->DimLinePts[0];
            // A zero cross product means parallel. The test does not ask for the same direction,
            // since a text turned round for reading runs against its line.
            EXPECT_NEAR(std::fabs(Cross(line, reading).z), 0.0, 1e-6);
        }
    }
}

// Standard 6 appends the other unit to the value text itself, and leaves a typed text alone.
// Standard 7 puts it into a component of its own, which appears beside a typed text as well.
TEST_F(HVPDimTextTest, DualStandardsAddTheValueInTheOtherUnit) {
    zdtest::ScopedBasePrefs prefs;
    struct Case {
        int32_t standard;
        int16_t unit;
        bool autoValue;
        const char* main;   // component 0
        const char* added;  // component 7 (null: none)
    };
    const Case cases[] = {
        {6, kUnitInches, true, "1 [25.4]", nullptr},
        {6, kUnitInches, false, "FIX", nullptr},
        {6, kUnitMillimeters, true, "25.4 [1]", nullptr},
        {7, kUnitInches, true, "1", " [25.4]"},
        {7, kUnitInches, false, "FIX", " [25.4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.standard << " unit " << c.unit << " auto "
                                        << c.autoValue);
        // The case's unit reaches the dimension through this preference, which the -1 given to
        // SetUnits selects. The stored length of 1 counts as an inch: it shows as 1 under inches
        // and as 25.4 under millimetres.
        prefs.unitType = c.unit;
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}}, kDimTextOver,
                      c.standard);
        d->SetUnits(-1);
        d->SetDecimals(3);
        // Without this, three decimals would write 1.000 and 25.400 where the cases expect 1 and
        // 25.4.
        d->SetDimTrailingZeros(0);
        d->SetFontHeight(0.05, true);  // the texts fit between the extension lines
        if (!c.autoValue) {
            // With the automatic value off, the typed text survives both rebuilds below instead of
            // being replaced by the measured value.
            d->SetAutoValue(0);
            d->SetTextPart(0, "FIX");
        }
        ASSERT_EQ(d->Changed(), 1);
        // The alternate value must not pile up, as in "1 [25.4] [25.4]", when the layout runs
        // again on its own result.
        ASSERT_EQ(d->Changed(), 1) << "a second rebuild adds nothing more";
        EXPECT_STREQ(d->GetPart(0)->text, c.main);
        TextClass* added = d->GetPart(kDimPartAdded);
        if (!c.added) {
            EXPECT_EQ(added, nullptr);
            continue;
        }
        ASSERT_NE(added, nullptr);
        EXPECT_STREQ(added->text, c.added);
        // Below the value text, and the whole group centred on P2.
        Pt3D main[5], below[5], all[5];
        Box(*d, 0, main);
        Box(*d, kDimPartAdded, below);
        EXPECT_LT(below[1].y, main[0].y);
        ASSERT_TRUE(d->GetTextBoxExtents(0, all));
        // Although the placement is Over, the two-line group straddles the dimension line: its
        // centre is P2 at (0.5, 1), not a point above the line.
        const Pt3D centre = PositionLerp(0.5, all[0], all[2]);
        EXPECT_NEAR(centre.x, 0.5, 1e-9);
        EXPECT_NEAR(centre.y, 1.0, 1e-9);
    }
}

TEST_F(HVPDimTextTest, StackedToleranceTextsKeepTheLineOnTheBaseline) {
    // Mode 3 (deviation tolerances) with Over: the lower tolerance stands on the value text's
    // former baseline, so the group's bottom is the text offset above the line; Under: the
    // group's top is the text offset below it.
    for (uint8_t placement : {kDimTextOver, kDimTextUnder}) {
        SCOPED_TRACE(int(placement));
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}}, placement);
        d->SetTolDisplayMode(3);
        d->SetTextOffset(0.1, true);
        ASSERT_EQ(d->Changed(), 1);
        ASSERT_NE(d->GetPart(kDimPartUpper), nullptr);
        ASSERT_NE(d->GetPart(kDimPartLower), nullptr);
        Pt3D group[5], main[5], upper[5], lower[5];
        ASSERT_TRUE(d->GetTextBoxExtents(0x3, group));
        Box(*d, 0, main);
        Box(*d, kDimPartUpper, upper);
        Box(*d, kDimPartLower, lower);
        EXPECT_GT(upper[0].y, lower[0].y) << "upper above lower";
        // The tolerances start no further left than the value's right edge. The small allowance
        // lets the two boxes touch.
        EXPECT_GT(upper[0].x, main[3].x - 1e-9) << "right of the value";
        // Over fixes the group's bottom, which is the lower tolerance's bottom at 1.1, and the
        // rest grows upwards. Under fixes the group's top at 0.9 and lets it grow downwards, so
        // there the lower tolerance has no set height to compare with.
        if (placement == kDimTextOver) {
            EXPECT_NEAR(lower[0].y, 1 + 0.1, 1e-9) << "on the former baseline";
            EXPECT_NEAR(group[0].y, 1 + 0.1, 1e-9);
        } else {
            EXPECT_NEAR(group[1].y, 1 - 0.1, 1e-9);
        }
    }
}

TEST_F(HVPDimTextTest, APrefixAndASuffixWithALineBreakMoveAlone) {
    // The value text's place without prefix or suffix.
    auto plain = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}}, kDimTextOver);
    ASSERT_EQ(plain->Changed(), 1);
    // The reference point and width of the bare value text are the base for every expected
    // position below. The other dimensions use the same points and placement, so any difference
    // comes from the affix.
    const Pt3D m0 = plain->GetPart(0)->RefPts(0);
    const double wMain = plain->GetPart(0)->GetWidth();
    struct Case {
        int32_t part;
        const char* text;
        bool breaks;
    };
    // The doubled backslash is C++ escaping: the text holds \P, the line break code of formatted
    // drawing text.
    const Case cases[] = {{kDimPartPrefix, "AB", false}, {kDimPartPrefix, "A\\PB", true},
                          {kDimPartSuffix, "AB", false}, {kDimPartSuffix, "A\\PB", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << " " << c.text);
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}}, kDimTextOver);
        ASSERT_NE(d->SetTextPart(c.part, c.text), nullptr);
        ASSERT_EQ(d->Changed(), 1);
        TextClass* affix = d->GetPart(c.part);
        const double w = affix->GetWidth();
        const double mainX = d->GetPart(0)->RefPts(0).x;
        const double affixX = affix->RefPts(0).x;
        if (c.part == kDimPartPrefix) {
            // A prefix moves the value right by half its own width to keep the pair centred. With
            // w = 0.4 the value moves 0.2 right and the prefix starts 0.22 left of the old place,
            // ending 0.02 before the value, which is the gap of 0.05 w. A line break sends the
            // prefix a further value width to the left.
            EXPECT_NEAR(mainX, m0.x + w / 2, 1e-9);
            EXPECT_NEAR(affixX, m0.x - 1.05 * w + w / 2 - (c.breaks ? wMain : 0.0), 1e-9);
        } else if (c.breaks) {
            // A suffix with a break does not widen the value's line, so the value stays put and
            // the suffix starts at the same x.
            EXPECT_NEAR(mainX, m0.x, 1e-9);
            EXPECT_NEAR(affixX, m0.x, 1e-9);
        } else {
            // Without a break the value gives way by half the suffix's width, and the suffix
            // follows it with no gap, unlike the prefix.
            EXPECT_NEAR(mainX, m0.x - w / 2, 1e-9);
            EXPECT_NEAR(affixX, m0.x + wMain - w / 2, 1e-9);
        }
        EXPECT_NEAR(affix->GetAngle(), d->GetPart(0)->GetAngle(), 1e-9);
    }
}

TEST_F(HVPDimTextTest, PlacementFiveMakesEveryComponentPlainWithTolerances) {
    for (int16_t mode : {1, 3}) {
        SCOPED_TRACE(mode);
        // The measured line climbs at about 53 degrees, so an angle of 0 shows that this placement
        // ignores the line's slope.
        auto d = Make(kDimOblique, {{0, 0, 0}, {3, 4, 0}, {0.7, 2.6, 0}}, kDimTextComputed);
        d->SetTolDisplayMode(mode);
        d->SetTextPart(kDimPartPrefix, "R");
        ASSERT_EQ(d->Changed(), 1);
        // Components that the dimension does not use are null and are passed over.
        for (int32_t i = 0; i < kDimParts; ++i)
            if (TextClass* t = d->GetPart(i)) {
                // The change to subtype 1 is expected with mode 3 and left unchecked for mode 1.
                // The angle has to be 0 in both.
                if (mode > 1) {
                    EXPECT_EQ(t->Header.subtype, 1) << i;
                }
                EXPECT_NEAR(t->GetAngle(), 0.0, 1e-9) << "placed like Horizontal";
            }
        Pt3D b[5];
        Box(*d, 0, b);
        EXPECT_NEAR(b[3].y, b[0].y, 1e-9);
    }
}

TEST_F(HVPDimTextTest, TheUnnamedPlacementIsLaidOutAsHorizontal) {
    for (uint8_t kind : {kDimHorizontal, kDimVertical, kDimOblique}) {
        SCOPED_TRACE(int(kind));
        // A vertical dimension needs points that differ in y. The other two kinds share a level
        // pair.
        const std::vector<Pt3D> pts = kind == kDimVertical
                                          ? std::vector<Pt3D>{{0, 0, 0}, {0, 4, 0}, {-1, 2, 0}}
                                          : std::vector<Pt3D>{{0, 0, 0}, {4, 0, 0}, {2, 1, 0}};
        auto d = Make(kind, pts, kDimTextUnknown);
        ASSERT_EQ(d->Changed(), 1);
        Pt3D b[5];
        Box(*d, 0, b);
        const Pt3D centre = PositionLerp(0.5, b[0], b[2]);
        EXPECT_NEAR(d->GetPart(0)->GetAngle(), 0.0, 1e-9);
        // The text is centred at the height of P2, on the line itself, rather than lifted above it
        // as Over would do.
        EXPECT_NEAR(centre.y, pts[2].y, 1e-9);
    }
}

} // namespace
