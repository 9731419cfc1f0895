// Tests of the geometric tolerance dimension: the texts its frame record gives, their layout in
// the size callout and the compartments of the frame, the frame's lines, leader and all-around
// mark as drawn, and the plain entities of its explode.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "common/recording_draw.h"
#include "common/test_prefs.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "dimensions/gdt_dim.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/gdt_symbols.h"
#include "document/draw_target.h"
#include "document/entity_test_support.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/text_class.h"

namespace {

using zdtest::EntityTest;

constexpr double kHeight = 0.25;  // the stroke font is all ascent: s = 0.25, t = 0
// The length of the shoulder after P1. With the default P1 at x = 1 it puts the anchor at x = 1.5.
constexpr double kLeader = 0.5;

// The symbol table is global state, so it is reset before and after each test. The helpers build a
// finished dimension and read back its texts, positions and drawn events.
class GdtDimTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        GDT_ResetSymbolTable();
    }
    void TearDown() override {
        GDT_ResetSymbolTable();
        EntityTest::TearDown();
    }
    // A frame dimension in the plane XY in the stroke font, its leader from P0 to P1.
    static std::unique_ptr<DimenClass> Make(const GDTFrame& frame, Pt3D p1 = Pt3D(1, 1, 0),
                                            Pt3D p0 = Pt3D(0, 0, 0)) {
        auto d = std::make_unique<DimenClass>();
        d->SetSubType(kDimGdt);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetFontNumber(kFontPlotterId);
        d->SetFontHeight(kHeight, true);
        d->SetArrowLeader(kLeader, true);
        d->SetUnits(1);
        d->SetDecimals(2);
        d->SetDimLeadingZeros(1);
        d->SetDimTrailingZeros(0);
        d->SetTolLeadingZeros(1);
        d->SetTolTrailingZeros(0);
        // The display mode is copied from the frame's type, so the dimension and its frame agree
        // on how tolerances are written.
        d->SetTolDisplayMode(frame.TolType);
        const Pt3D points[2] = {p0, p1};
        d->AssignPts(points, 2);
        // The dimension gets its own copy. The layout is written into that copy, so tests must
        // read origin and widths from GetGdtFrame and not from the frame they passed in.
        d->SetGdtFrame(std::make_unique<GDTFrame>(frame));
        // Rebuild comes last because it turns the record, points, font and units set above into
        // components and a layout.
        EXPECT_TRUE(GDTDim::Rebuild(*d));
        return d;
    }
    static GDTFrame OneRow() {
        GDTFrame f;
        f.TolType = 1;
        f.Value = 2.5;
        f.Rows[0].Characteristic = 8;
        f.Rows[0].Tolerance = 0.1;
        f.Rows[0].Datums[0].Kind = 1;
        f.Rows[0].Datums[0].Letters1[0] = 'A';
        return f;
    }
    static std::string TextOf(const DimenClass& d, int32_t i) {
        TextClass* part = d.GetPart(i);
        return part ? std::string(part->GetText()) : std::string("<none>");
    }
    static Pt3D At(const DimenClass& d, int32_t i) { return d.GetPart(i)->RefPts(0); }
    static double Width(const char* text) { return StrokeFont_TextWidth(text, kHeight); }
    static std::vector<zdtest::DrawEvent> Drawn(DimenClass& d, zdtest::DrawEventKind kind) {
        // The cast relies on the test environment having a recording target as its current output.
        // The reset makes a second call return just its own events.
        auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
        out.Reset();
        GDTDim::Draw(d, 1);
        return zdtest::TestDraw_EventsOf(kind);
    }
};

TEST_F(GdtDimTest, TheSizeCalloutTexts) {
    // Slot 0 holds the count, 2 the value, 3 and 4 the tolerances or limits. In the expected texts
    // "\xB1" stands as a literal of its own, because a hex escape would otherwise swallow the
    // digit that follows.
    struct Case {
        const char* what;
        int16_t count, tolType;
        double value, upper, lower;
        std::vector<std::string> parts;  // components 0 to 4
    } cases[] = {
        {"count 1: no count", 1, 1, 2.5, 0, 0, {"<none>", "<none>", "2.5", "<none>", "<none>"}},
        {"count 2", 2, 1, 2.5, 0, 0, {"2X ", "<none>", "2.5", "<none>", "<none>"}},
        {"symmetric", 0, 2, 2.5, 0.1, 0, {"<none>", "<none>", "2.5", "\xB1" "0.1", "<none>"}},
        {"limits stacked", 0, 5, 0, 10.5, 9.25, {"<none>", "<none>", "<none>", "10.5", "9.25"}},
        {"limits in line", 0, 6, 0, 10.5, 9.25, {"<none>", "<none>", "<none>", "10.5", " - 9.25"}},
        {"deviations", 0, 13, 2.5, 0.1, 0.05, {"<none>", "<none>", "2.5", "+0.1", "-0.05"}},
        {"no value", 0, 3, 2.5, 0.1, 0.05, {"<none>", "<none>", "<none>", "<none>", "<none>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GDTFrame f = OneRow();
        // A count appears from 2 upwards, as "2X ". With 1 or 0 the slot has no component at all.
        f.Count = c.count;
        f.TolType = c.tolType;
        f.Value = c.value;
        f.UpperTol = c.upper;
        f.LowerTol = c.lower;
        f.MinMax = 4;
        f.Reference = 1;
        auto d = Make(f);
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(TextOf(*d, i), c.parts[static_cast<size_t>(i)]) << i;
        // The suffixes do not depend on the tolerance type: they are there even in the case that
        // shows no value.
        EXPECT_EQ(TextOf(*d, 5), " THRU");
        EXPECT_EQ(TextOf(*d, 7), " REF");
    }
}

TEST_F(GdtDimTest, StackedLimitsLineUpTheirDecimalSeparators) {
    for (bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma" : "point");
        zdtest::ScopedBasePrefs prefs;
        prefs.commaAsDecimal = comma;
        GDTFrame f = OneRow();
        f.TolType = 5;
        f.UpperTol = 10.5;
        f.LowerTol = 9.25;
        auto d = Make(f);
        const std::string upper = comma ? "10,5" : "10.5";
        ASSERT_EQ(TextOf(*d, 3), upper);
        ASSERT_EQ(TextOf(*d, 4), comma ? "9,25" : "9.25");
        const char* head3 = comma ? "10," : "10.";
        const char* head4 = comma ? "9," : "9.";
        // The text up to and including the separator must end at the same x. As "10." is wider
        // than "9.", the lower limit starts further to the right.
        EXPECT_NEAR(At(*d, 3).x + Width(head3), At(*d, 4).x + Width(head4), 1e-9);
        EXPECT_GT(At(*d, 3).y, At(*d, 4).y) << "the upper limit above the lower";
        EXPECT_NEAR(At(*d, 3).y - At(*d, 4).y, kHeight, 1e-9);
    }
}

TEST_F(GdtDimTest, FrameOnlyHangsTheFrameFromTheAnchor) {
    for (int16_t kind : {int16_t(1), int16_t(3)}) {
        SCOPED_TRACE(kind);
        GDTFrame f = OneRow();
        f.FrameOnly = 1;
        // A count is set on purpose: with FrameOnly it must not produce a text, and neither must
        // the value.
        f.Count = 3;
        f.FrameKind = kind;
        f.Rows[1].Characteristic = 0;
        auto d = Make(f);
        for (int32_t i = 0; i <= 7; ++i)
            EXPECT_EQ(d->GetPart(i), nullptr) << i;
        const GDTFrame& laid = *d->GetGdtFrame();
        const Pt3D anchor = GDTDim::GetAnchor(*d, nullptr);
        EXPECT_NEAR(anchor.x, 1.5, 1e-12);
        // The frame's middle lies at the anchor's height. One row is 2 * 0.25 = 0.5 high, so its
        // top is 0.25 above; the two rows of kind 3 make 1.0, so the top is 0.5 above.
        EXPECT_NEAR(laid.Origin.y - anchor.y, kind == 3 ? 2 * kHeight : kHeight, 1e-12);
        EXPECT_NEAR(laid.RowHeight, 2 * kHeight, 1e-12);
        EXPECT_NEAR(laid.Widths[0], 3 * kHeight, 1e-12);
    }
}

TEST_F(GdtDimTest, WithoutSymbolsTheCompartmentsKeepTheirMinimumWidths) {
    GDTFrame f = OneRow();
    // Zone shape and material condition both ask for symbols. Without a symbol font their texts
    // exist but are empty and add no width.
    f.Rows[0].ZoneShape = 1;
    f.Rows[0].MatCond = 1;
    auto d = Make(f);
    EXPECT_EQ(TextOf(*d, 8), "") << "no gdt.ini: an empty characteristic symbol";
    EXPECT_EQ(TextOf(*d, 9), "");
    EXPECT_EQ(TextOf(*d, 11), "");
    const double s = kHeight;
    const double* w = d->GetGdtFrame()->Widths;
    // The characteristic compartment is one and a half rows wide: 1.5 * 0.5 = 0.75.
    EXPECT_NEAR(w[0], 1.5 * 2 * s, 1e-12);
    // The tolerance compartment is half a height of margin plus the text, and the material
    // condition keeps a quarter height although its symbol is empty.
    EXPECT_NEAR(w[1], s / 2 + Width("0.1"), 1e-12);
    EXPECT_NEAR(w[2], s / 4, 1e-12);
    EXPECT_NEAR(w[3], 0, 1e-12);
    EXPECT_NEAR(w[4], s + Width("A"), 1e-12);
    // The second datum is not used, so its compartment has no width.
    EXPECT_NEAR(w[5], 0, 1e-12);
}

TEST_F(GdtDimTest, DatumsAndUnitBasisTexts) {
    GDTFrame f = OneRow();
    GDTFrameRow& row = f.Rows[0];
    row.UnitBasis.Kind = 2;
    row.UnitBasis.Length1 = 25;
    row.UnitBasis.Length2 = 50;
    row.Datums[0].Kind = 2;
    row.Datums[0].Letters1[0] = 'A';
    row.Datums[0].Letters2[0] = 'B';
    row.Datums[0].Mod2 = 1;
    // Kind -1 ends the list, so the third datum below is filled in but gets no component.
    row.Datums[1].Kind = -1;
    row.Datums[2].Kind = 1;
    row.Datums[2].Letters1[0] = 'C';
    // A damaged record: four letters and no terminator; only three are taken.
    GDTFrame damaged = f;
    // Replacing the -1 lets the list go on to the third datum. The datums begin at slots 15, 19
    // and 23, four apart, which is why "C" is expected in 23.
    damaged.Rows[0].Datums[1].Kind = 1;
    std::memcpy(damaged.Rows[0].Datums[1].Letters1, "DEFG", 4);
    auto d = Make(f);
    EXPECT_EQ(TextOf(*d, 10), "0.1 / 25 X 50");
    EXPECT_EQ(TextOf(*d, 15), "A");
    EXPECT_EQ(TextOf(*d, 16), "<none>");
    EXPECT_EQ(TextOf(*d, 17), " - B");
    EXPECT_EQ(TextOf(*d, 18), "") << "the second datum's modifier symbol";
    for (int32_t i = 19; i <= 26; ++i)
        EXPECT_EQ(d->GetPart(i), nullptr) << "the list ends at kind -1: " << i;
    auto e = Make(damaged);
    EXPECT_EQ(TextOf(*e, 19), "DEF");
    EXPECT_EQ(TextOf(*e, 23), "C");
}

TEST_F(GdtDimTest, ACompositeFrameSharesItsCharacteristic) {
    GDTFrame f = OneRow();
    f.FrameKind = 3;
    f.Rows[1].Characteristic = 5;  // not shown: the first row's symbol stands for both
    f.Rows[1].Tolerance = 0.05;
    auto d = Make(f);
    const GDTFrame& laid = *d->GetGdtFrame();
    const double s = kHeight, h = laid.RowHeight;
    // The second row uses the first row's slots plus 19: 8 becomes 27 for the characteristic and
    // 10 becomes 29 for the tolerance. Slot 27 stays empty because the symbol is shared.
    EXPECT_EQ(d->GetPart(27), nullptr);
    ASSERT_NE(d->GetPart(8), nullptr);
    // Centred across both rows: its middle on the frame's middle line (no symbol font here, so
    // the symbol is not raised).
    ASSERT_EQ(GDT_GetSymbolFont(), 0);
    double a = 0;
    d->GetPart(8)->GetAscentDescent(&a, nullptr, true);
    // The reference point is on the baseline, so half the ascent is added to get the middle of the
    // text. The border between the rows lies one row height below the origin.
    EXPECT_NEAR(At(*d, 8).y + a / 2, laid.Origin.y - h, 1e-6);
    EXPECT_NEAR(At(*d, 8).x, laid.Origin.x + laid.Widths[0] / 2, 1e-12);
    ASSERT_EQ(TextOf(*d, 29), "0.05");
    EXPECT_NEAR(At(*d, 29).x, laid.Origin.x + laid.Widths[0] + s / 4, 1e-12);
    EXPECT_NEAR(At(*d, 29).x, At(*d, 10).x, 1e-12);
    EXPECT_NEAR(At(*d, 10).y - At(*d, 29).y, h, 1e-12);

    const auto lines = Drawn(*d, zdtest::DrawEventKind::Polyline);
    // Leader, shoulder, the outline of 8 points, the row divider, the characteristic divider,
    // the datum divider of the first row (the second row has no datum).
    ASSERT_EQ(lines.size(), 6u);
    // Two rows of different width need a stepped outline, drawn with 8 points where a single row
    // takes 5.
    EXPECT_EQ(lines[2].points.size(), 8u);
    const Pt3D o = laid.Origin;
    const double w0 = laid.Widths[0];
    ASSERT_EQ(lines[3].points.size(), 2u);
    EXPECT_NEAR(lines[3].points[0].x, o.x + w0, 1e-12) << "the row divider starts after it";
    EXPECT_NEAR(lines[3].points[0].y, o.y - h, 1e-12);
    EXPECT_NEAR(lines[4].points[0].x, o.x + w0, 1e-12);
    // The characteristic divider runs through both rows, as the symbol to its left belongs to
    // both.
    EXPECT_NEAR(lines[4].points[1].y, o.y - 2 * h, 1e-12) << "to the bottom of the last row";
}

TEST_F(GdtDimTest, OneRowDrawsAClosedRectangleAndTheMarks) {
    GDTFrame f = OneRow();
    f.AllAroundMark = 1;
    f.Rows[0].Datums[1].Kind = 1;
    f.Rows[0].Datums[1].Letters1[0] = 'B';
    auto d = Make(f);
    const GDTFrame& laid = *d->GetGdtFrame();
    const auto lines = Drawn(*d, zdtest::DrawEventKind::Polyline);
    // Leader, shoulder, the rectangle, the characteristic divider, two datum dividers.
    ASSERT_EQ(lines.size(), 6u);
    ASSERT_EQ(lines[2].points.size(), 5u);
    const Pt3D o = laid.Origin;
    const double h = laid.RowHeight;
    // The widths add up to the right edge of the frame, measured from its origin.
    double rw = 0;
    for (double w : laid.Widths)
        rw += w;
    EXPECT_NEAR(lines[2].points[0].y, o.y - h, 1e-12);
    EXPECT_NEAR(lines[2].points[2].x, o.x + rw, 1e-12);
    // The fifth point repeats the first, which closes the rectangle.
    EXPECT_NEAR(lines[2].points[4].x, lines[2].points[0].x, 1e-12);
    // The two datum dividers are as far apart as the first datum's compartment is wide.
    EXPECT_NEAR(lines[5].points[0].x - lines[4].points[0].x, laid.Widths[4], 1e-12);
    const auto arrows = Drawn(*d, zdtest::DrawEventKind::Arrowhead);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_NEAR(arrows[0].points[0].x, 0, 1e-12) << "the leader's arrow at P0";
    EXPECT_EQ(arrows[1].value, 8) << "the all-around frame circle";
    EXPECT_NEAR(arrows[1].points[0].x, 1, 1e-12);
    // The circle sits at P1, where leader and shoulder meet, with a size of half a row: 0.25.
    EXPECT_NEAR(arrows[1].length, h / 2, 1e-12);
    EXPECT_NEAR(arrows[1].angles[0], 0, 1e-12);
}

TEST_F(GdtDimTest, ALeaderToTheLeftShiftsCalloutAndFrame) {
    // P1 is at x = 0 and the shoulder runs left by 0.5, so the anchor is at -0.5 and the callout
    // starts at about -0.417.
    const double start = -0.5 + kHeight / 3;  // the anchor at -0.5, the callout a third of s on
    // A short callout: the frame is the wider, its right edge comes to the callout's start.
    {
        GDTFrame f = OneRow();
        f.TolType = 0;
        auto d = Make(f, Pt3D(0, 1, 0), Pt3D(1, 0, 0));
        const GDTFrame& laid = *d->GetGdtFrame();
        double wf = 0;
        for (double w : laid.Widths)
            wf += w;
        EXPECT_NEAR(laid.Origin.x + wf, start, 1e-12);
    }
    // A long callout: it is the wider and ends at the anchor.
    {
        GDTFrame f = OneRow();
        // Count, value, both deviations and both suffixes are filled in to make the callout wider
        // than the frame.
        f.Count = 12;
        f.TolType = 13;
        f.Value = 123.25;
        f.UpperTol = 0.125;
        f.LowerTol = 0.25;
        f.MinMax = 4;
        f.Reference = 1;
        auto d = Make(f, Pt3D(0, 1, 0), Pt3D(1, 0, 0));
        ASSERT_NE(d->GetPart(7), nullptr);
        // The last text must end at the anchor, so the whole callout has been shifted left by its
        // own width.
        EXPECT_NEAR(At(*d, 7).x + Width(" REF"), -0.5, 1e-9);
        EXPECT_LT(d->GetGdtFrame()->Origin.x, At(*d, 0).x + 1e-12);
    }
}

TEST_F(GdtDimTest, ExplodeGivesTheLinesAndTheTexts) {
    GDTFrame f = OneRow();
    f.FrameKind = 2;
    f.Rows[1].Characteristic = 1;
    f.Rows[1].Tolerance = 0.02;
    auto d = Make(f);
    // The list owns the new entities. The pointers collected from it below are valid as long as
    // the list is.
    std::vector<std::unique_ptr<EntData>> list;
    const int32_t n = d->Explode(&list);
    int32_t parts = 0;
    for (int32_t i = 0; i < kDimParts; ++i)
        parts += d->GetPart(i) ? 1 : 0;
    // Texts, leader, shoulder, outline, row divider, characteristic divider, one datum divider.
    ASSERT_EQ(n, parts + 6);
    std::vector<LineClass*> lines;
    for (auto& e : list)
        if (auto* line = dynamic_cast<LineClass*>(e.get()))
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[0]->Header.lineStyle.GetArrowEndFlag(), 0) << "the leader's end arrow";
    EXPECT_EQ(lines[1]->Header.lineStyle.GetArrowEndFlag(), 0);
    // This frame kind has two rows as well, and its outline again comes as one polyline of 8
    // points.
    EXPECT_EQ(lines[2]->NumDefPts, 8);
    for (auto& e : list) {
        if (dynamic_cast<TextClass*>(e.get())) {
            // The exploded texts no longer belong to a dimension, so the mark that components
            // carry must be gone.
            EXPECT_EQ(e->Header.consumed, 0) << "texts are plain";
        }
    }

    // Without a frame nothing is rebuilt, drawn or exploded.
    DimenClass bare;
    bare.SetSubType(kDimGdt);
    // The kind alone is not enough: without a frame record Rebuild reports false, and the explode
    // adds nothing to the list.
    EXPECT_FALSE(GDTDim::Rebuild(bare));
    std::vector<std::unique_ptr<EntData>> none;
    EXPECT_EQ(bare.Explode(&none), 0);
}

}  // namespace
