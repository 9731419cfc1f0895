// Tests of the dimension entity: owned components, the accessors with the drawing scale, the
// first offset of linear dimensions, font height changes, the text box of the components,
// rescaling, the default name and the classes of the kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "dimensions/dim_text_font.h"
#include "dimensions/dimen_class.h"
#include "dimensions/entity_fonts.h"
#include "dimensions/detail_dimen.h"
#include "dimensions/gdt_dim.h"
#include "dimensions/section_dimen.h"
#include "dimensions/gdt_frame.h"
#include "common/test_prefs.h"
#include "document/entity_defaults.h"
#include "document/entity_test_support.h"
#include "drafting/aux_view_class.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "math/point_geometry.h"
#include "renderdata/render_decal.h"
#include "views/view_class.h"

// Exact equality of points for the expectations.
inline bool operator==(const Pt3D& a, const Pt3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

namespace {

using zdtest::EntityTest;

// Owns the one drawing view the tests share. The document only points at view_, so a test that
// calls InView leaves a pointer into this fixture behind, and TearDown has to clear it.
class DimenTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // Puts the dimension into a drawing view of the scale.
    void InView(DimenClass& d, double scale) {
        // A dimension gets its scale from two things: the document's active view, which carries
        // the scale, and a view id in the dimension's own header. Setting one of them alone would
        // leave the case half prepared.
        view_.SetScale(scale);
        gDocument->activeDrawingView = &view_;
        // A view without an id gives 0, so 77 stands in for it and the header holds a nonzero id
        // either way.
        d.Header.drawingViewId = view_.GetId() ? view_.GetId() : 77;
    }
    void TearDown() override {
        // The pointer is cleared before the base class tears down, because view_ dies with the
        // fixture. The check covers a test that ends without a document.
        if (gDocument)
            gDocument->activeDrawingView = nullptr;
        EntityTest::TearDown();
    }
    // With tol 0 the coordinates must be equal, since EXPECT_NEAR accepts a difference up to and
    // including the tolerance.
    static void ExpectNear(const Pt3D& a, const Pt3D& b, double tol = 1e-9) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
    AuxViewClass view_;
};

TEST_F(DimenTest, ANewDimensionHasStandardThreeAndNoComponents) {
    // The default pen is changed before the dimension is built, because the constructor is what
    // copies its colour into the header.
    gEntityDefaults.dimensionPen.SetColor(RGB8(10, 20, 30));
    DimenClass d;
    EXPECT_EQ(d.IsType(0), QEN_DIMENSION);
    EXPECT_EQ(d.Kind(), 0);
    EXPECT_EQ(d.GetSettings().Standard, 3);
    EXPECT_DOUBLE_EQ(d.GetArrowLength(true), 0.38);
    EXPECT_TRUE(d.Header.lineStyle.GetColor().Equals(RGB8(10, 20, 30)));
    for (int32_t i = 0; i < kDimParts; ++i)
        EXPECT_EQ(d.GetPart(i), nullptr);
    EXPECT_EQ(d.GetGdtFrame(), nullptr);
    EXPECT_EQ(d.AttachPoint[0], 0);
    // The attachment reference is an optional, so "not attached" is an empty value and not a
    // reserved number.
    EXPECT_FALSE(d.AttachRef[0].has_value());
    EXPECT_EQ(d.NeedsRebuild, 0);
    EXPECT_DOUBLE_EQ(d.MeasureValue(), 0.0) << "no kind measures yet";
}

// The font an entity's text is in: a text's font, a dimension's font number and the font of a
// decal's mask text; none for other entities, for a decal masked otherwise, nor for a type and
// subtype that are not the entity's.
TEST_F(DimenTest, TextsDimensionsAndTextMaskedDecalsNameTheirFonts) {
    DimenClass d;
    d.SetFontNumber(7);
    TextClass t;
    t.SetFontId(9);
    zdtest::PlainEntity line;
    // A font number of -1 marks the variable as unwritten. It is put back before the failing
    // calls, so the later checks show that a failed lookup leaves the caller's value alone.
    int16_t font = -1;
    EXPECT_TRUE(GetEntityFontId(&d, &font));
    EXPECT_EQ(font, d.GetFontNumber());
    EXPECT_TRUE(GetEntityFontId(&t, &font));
    EXPECT_EQ(font, 9);
    qenRenderDecal decal;
    font = -1;
    EXPECT_FALSE(GetEntityFontId(&decal, &font)) << "a decal masked by no text";
    EXPECT_EQ(font, -1);
    // The mask mode decides, not the mask font. The decal is refused while the mode is still the
    // default one and accepted once the mode says text.
    decal.Placement().maskMode = DECAL_MASK_TEXT;
    decal.Placement().maskFont = 12;
    EXPECT_TRUE(GetEntityFontId(&decal, &font));
    EXPECT_EQ(font, 12);
    EXPECT_TRUE(GetFontOfEntity(QEN_DECAL, decal.IsSubType(255), &decal, &font));
    font = -1;
    EXPECT_FALSE(GetEntityFontId(&line, &font));
    EXPECT_FALSE(GetEntityFontId(nullptr, &font));
    EXPECT_EQ(font, -1);
    EXPECT_TRUE(GetFontOfEntity(QEN_TEXT, t.IsSubType(255), &t, &font));
    // A text's subtype is paired here with the dimension type. The entity does have a font, so the
    // refusal can come only from the type that does not match.
    EXPECT_FALSE(GetFontOfEntity(QEN_DIMENSION, t.IsSubType(255), &t, &font)) << "not its type";
}

TEST_F(DimenTest, ComponentIndicesOutsideTheRangeAreIgnored) {
    DimenClass d;
    // One index below the range and two above it. The getter, both setters and the removal must
    // all turn them down.
    for (int32_t bad : {-1, 55, 1000}) {
        EXPECT_EQ(d.GetPart(bad), nullptr);
        EXPECT_EQ(d.SetTextPart(bad, "x"), nullptr);
        EXPECT_FALSE(d.RemovePart(bad));
        // SetPart takes ownership through its argument and returns whatever it does not keep. For
        // a bad index that is the new text itself, so the caller still holds it and nothing is
        // lost.
        auto back = d.SetPart(bad, std::make_unique<TextClass>());
        EXPECT_NE(back, nullptr) << "a text that cannot be stored stays the caller's";
    }
    // A null text on an empty slot: nothing.
    EXPECT_EQ(d.SetTextPart(3, nullptr), nullptr);
    EXPECT_EQ(d.GetPart(3), nullptr);
    // A null text on a component removes it.
    ASSERT_NE(d.SetTextPart(3, "a"), nullptr);
    EXPECT_EQ(d.SetTextPart(3, nullptr), nullptr);
    EXPECT_EQ(d.GetPart(3), nullptr);
    EXPECT_FALSE(d.RemovePart(3));
    // SetPart hands the replaced component back; the dimension owns the new one.
    auto first = std::make_unique<TextClass>();
    // The raw address is kept before the move, because first is null afterwards and the identity
    // of the stored text could no longer be compared.
    TextClass* raw = first.get();
    EXPECT_EQ(d.SetPart(4, std::move(first)), nullptr);
    EXPECT_EQ(d.GetPart(4), raw);
    auto old = d.SetPart(4, std::make_unique<TextClass>());
    // The replaced text comes back with its ownership, so it lives on until old goes out of scope,
    // while the slot already holds the second text.
    EXPECT_EQ(old.get(), raw);
    EXPECT_TRUE(d.RemovePart(4));
}

TEST_F(DimenTest, ANewComponentTakesTheDimensionsFontHeightPenAndPlane) {
    for (uint8_t placement : {kDimTextHorizontal, kDimTextOver, kDimTextBreakIn}) {
        DimenClass d;
        // Placement, font, height, pen and plane are all set before the component exists, since
        // the test is about what SetTextPart copies at creation.
        d.SetTextPlacement(placement);
        d.SetFontNumber(5);
        d.SetFontStyle(3);
        d.SetFontHeight(0.4, true);
        d.Header.lineStyle.SetColor(RGB8(200, 0, 9));
        // The normal expected below is the cross product of these axes: (0,1,0) x (0,0,1) =
        // (1,0,0).
        d.SetPlane(Pt3D(0, 1, 0), Pt3D(0, 0, 1));
        TextClass* t = d.SetTextPart(0, "12.5");
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->GetText(), "12.5");
        // Subtype 1 is the horizontal text and 2 the aligned one. Of the three placements tried
        // here, just the horizontal one gives 1.
        EXPECT_EQ(t->Header.subtype, placement == kDimTextHorizontal ? 1 : 2) << int(placement);
        EXPECT_EQ(t->GetFontId(), 5);
        EXPECT_EQ(t->GetStyleFlags(), 3);
        EXPECT_NEAR(t->GetHeight(nullptr, true), 0.4, 1e-6);
        EXPECT_TRUE(t->Header.lineStyle.GetColor().Equals(RGB8(200, 0, 9)));
        // A component is marked consumed because it belongs to the dimension. Texts that come out
        // of an explode have this mark at 0.
        EXPECT_EQ(t->Header.consumed, 1);
        EXPECT_FLOAT_EQ(t->GetAngle(), 0.0f);
        ASSERT_EQ(t->NumDefPts, 1);
        EXPECT_EQ(t->Pts[0], Pt3D(0, 0, 0));
        EXPECT_EQ(t->xAxis, Pt3D(0, 1, 0));
        EXPECT_EQ(t->yAxis, Pt3D(0, 0, 1));
        EXPECT_EQ(t->normal, Pt3D(1, 0, 0));
    }
    // A component text holds 250 characters.
    DimenClass d;
    // With 300 characters the text is longer than a component can hold, so it is cut to the limit
    // instead of being refused.
    const std::string longText(300, 'x');
    EXPECT_EQ(std::strlen(d.SetTextPart(2, longText.c_str())->GetText()), kDimPartTextChars);
    // The same slot is reused, and moved back to the origin.
    TextClass* t = d.GetPart(2);
    // The text is moved away first, otherwise the return to the origin would not show.
    t->SetPts(0, Pt3D(3, 3, 3));
    // SetTextPart keeps the text object already in the slot, so a pointer to it stays good.
    // SetPart differs: it swaps the object.
    EXPECT_EQ(d.SetTextPart(2, "b"), t);
    EXPECT_EQ(t->Pts[0], Pt3D(0, 0, 0));
}

TEST_F(DimenTest, LengthsFollowTheDrawingScaleAndTolerancesDoNot) {
    DimenClass d;
    InView(d, 2.0);
    ASSERT_DOUBLE_EQ(d.DrawingScale(), 2.0);
    // Pointers to members let one loop put all the scaled lengths through the same checks. A new
    // scaled length needs just one more row in the table.
    struct Length {
        const char* name;
        void (DimenClass::*set)(double, bool);
        double (DimenClass::*get)(bool) const;
    };
    const Length lengths[] = {
        {"arrow length", &DimenClass::SetArrowLength, &DimenClass::GetArrowLength},
        {"arrow height", &DimenClass::SetArrowHeight, &DimenClass::GetArrowHeight},
        {"arrow leader", &DimenClass::SetArrowLeader, &DimenClass::GetArrowLeader},
        {"text offset", &DimenClass::SetTextOffset, &DimenClass::GetTextOffset},
        {"first offset", &DimenClass::SetFirstOffset, &DimenClass::GetFirstOffset},
        {"next offset", &DimenClass::SetNextOffset, &DimenClass::GetNextOffset},
        {"extension gap", &DimenClass::SetExtensionGap, &DimenClass::GetExtensionGap},
        {"extension over", &DimenClass::SetExtensionOver, &DimenClass::GetExtensionOver},
    };
    for (const Length& l : lengths) {
        (d.*l.set)(1.0, false);
        // With scale 2, a length of 1.0 given with false is stored as 1.0 / 2 = 0.5. Reading with
        // true returns the stored 0.5, and reading with false multiplies it back to 1.0.
        EXPECT_DOUBLE_EQ((d.*l.get)(false), 1.0) << l.name;
        EXPECT_DOUBLE_EQ((d.*l.get)(true), 0.5) << l.name;
        (d.*l.set)(1.0, true);
        EXPECT_DOUBLE_EQ((d.*l.get)(true), 1.0) << l.name;
        // Given with true, 1.0 is stored as it is, so the scaled reading becomes 1.0 * 2 = 2.0.
        EXPECT_DOUBLE_EQ((d.*l.get)(false), 2.0) << l.name;
    }
    EXPECT_DOUBLE_EQ(d.GetSettings().ArrowLength, 1.0) << "the record holds the stored value";
    d.SetFontHeight(1.0, false);
    EXPECT_DOUBLE_EQ(d.GetSettings().FontHeight, 0.5);
    EXPECT_DOUBLE_EQ(d.GetFontHeight(false), 1.0);
    // Tolerances belong to the measured value and not to the drawn size, so their accessors have
    // no scale argument. The lower one keeps its sign.
    d.SetUpperTol(0.01);
    d.SetLowerTol(-0.02);
    EXPECT_DOUBLE_EQ(d.GetUpperTol(), 0.01);
    EXPECT_DOUBLE_EQ(d.GetLowerTol(), -0.02);
    // A view exempt from the scale, and a model dimension, have scale 1.
    d.SetFlags(ENT_FLAG_NO_VIEW_SCALE);
    // The stored length is still 1.0 from the loop. Without the flag this reading would be 2.0.
    EXPECT_DOUBLE_EQ(d.GetArrowLength(false), 1.0);
    gDocument->activeDrawingView = nullptr;
    DimenClass model;
    model.SetArrowLength(1.0, false);
    EXPECT_DOUBLE_EQ(model.GetArrowLength(true), 1.0);
}

TEST_F(DimenTest, TheSmallAccessorsAndTheAttributeBit) {
    DimenClass d;
    // The low byte of 0x1207 is 0x07, and the 0x12 above it is dropped.
    d.SetArrowType(0x1207);
    EXPECT_EQ(d.GetArrowType(), 7) << "only the low byte";
    d.SetUnits(-1);
    // A stored -1 means that the dimension has no unit of its own. Reading with false shows the
    // raw -1, while reading with true falls back to the unit in the preferences, 4 here. Once a
    // unit is stored, it wins over the preference.
    EXPECT_EQ(d.GetUnits(false), -1);
    zdtest::ScopedBasePrefs prefs;
    prefs.unitType = 4;
    EXPECT_EQ(d.GetUnits(true), 4);
    d.SetUnits(2);
    EXPECT_EQ(d.GetUnits(true), 2);
    d.SetPlane(Pt3D(2, 0, 0), Pt3D(0, 3, 0));
    EXPECT_EQ(d.GetSettings().PlaneNormal, Pt3D(0, 0, 6)) << "the cross product, not normalised";
    d.SetAttributeFlag(true);
    EXPECT_TRUE(d.IsAttributeFlagSet());
    // The attribute accessor and the flags word are two views of one bit, so a change through one
    // must show in the other.
    EXPECT_TRUE(d.GetDimFlags() & kDimFlagSizesFollow);
    d.SetAttributeFlag(false);
    EXPECT_FALSE(d.IsAttributeFlagSet());
    EXPECT_FALSE(d.GetDimFlags() & kDimFlagSizesFollow);
    d.SetStackedFraction(true);
    EXPECT_TRUE(d.IsStackedFraction());
    d.SetStackedFraction(false);
    EXPECT_FALSE(d.IsStackedFraction());
    // SetSettings takes a record and leaves the components alone.
    d.SetTextPart(0, "keep");
    DimStdDef other;
    // Standard 1 is used because a new dimension has 3, so the replaced record can be told from
    // the old one.
    DimStdDef::InitForStandard(&other, 1);
    d.SetSettings(other);
    EXPECT_EQ(d.GetSettings().Standard, 1);
    ASSERT_NE(d.GetPart(0), nullptr);
    EXPECT_STREQ(d.GetPart(0)->GetText(), "keep");
    d.SetGdtFrame(std::make_unique<GDTFrame>());
    EXPECT_NE(d.GetGdtFrame(), nullptr);
}

TEST_F(DimenTest, SettingTheFirstOffsetMovesTheDimensionLineOfALinearDimension) {
    HVPDim d;
    d.SetSubType(kDimHorizontal);
    const Pt3D two[2] = {Pt3D(0, 0, 0), Pt3D(4, 1, 0)};
    d.AssignPts(two, 2);
    // With two points there is no point that places the dimension line, so the offset is stored
    // and the points stay put.
    d.SetFirstOffset(0.8, true);
    EXPECT_DOUBLE_EQ(d.GetFirstOffset(true), 0.8);
    EXPECT_EQ(d.Pts[0], two[0]);
    EXPECT_EQ(d.Pts[1], two[1]);

    // P2 above P1: the offset counts from P1 along the plane's Y axis.
    const Pt3D three[3] = {Pt3D(0, 0, 0), Pt3D(4, 1, 0), Pt3D(2, 3, 0)};
    d.AssignPts(three, 3);
    // P2 at y = 3 is 2 from P1's level and 3 from P0's, so the offset counts from P1: 1 + 0.5 =
    // 1.5. The x of P2 is kept.
    d.SetFirstOffset(0.5, true);
    ExpectNear(d.Pts[2], Pt3D(2, 1.5, 0));
    // P2 below P0 and P1: it is nearer P0's level, and the direction stays +Y.
    d.Pts[2] = Pt3D(2, -3, 0);
    // At y = -3 the distance to P0's level is 3 and to P1's is 4, so the count starts at P0: 0 +
    // (-0.5) = -0.5. The caller gives the negative sign, as the direction does not flip with the
    // side.
    d.SetFirstOffset(-0.5, true);
    ExpectNear(d.Pts[2], Pt3D(2, -0.5, 0));

    // A vertical one moves along X; the drawing scale divides the stored offset.
    HVPDim v;
    v.SetSubType(kDimVertical);
    const Pt3D up[3] = {Pt3D(0, 0, 0), Pt3D(0, 4, 0), Pt3D(-2, 2, 0)};
    v.AssignPts(up, 3);
    InView(v, 2.0);
    // At scale 2 the given 1.0 is stored as 0.5. P1 lies above P0, so the offset direction is -X
    // and P2 goes from x = -2 to 0 - 0.5 = -0.5, with its y unchanged.
    v.SetFirstOffset(1.0, false);
    EXPECT_DOUBLE_EQ(v.GetFirstOffset(true), 0.5);
    ExpectNear(v.Pts[2], Pt3D(-0.5, 2, 0));

    // Other kinds only store it.
    BalloonDim b;
    b.AssignPts(three, 3);
    b.SetFirstOffset(2.0, true);
    // A balloon also has a third point, but for this kind it does not place a dimension line and
    // must stay where it is.
    EXPECT_EQ(b.Pts[2], three[2]);
}

TEST_F(DimenTest, LinearDimensionsTakeTheirDirectionsFromThePlaneAndThePoints) {
    // The offset direction lies a quarter turn from the measuring direction. Linear and oblique
    // kinds measure along the points. Horizontal and vertical ones measure along the plane's axis,
    // whichever way the points run, and turn the offset round when P1 lies on the negative side. A
    // zero component counts as positive, which also settles coinciding points.
    struct Case {
        uint8_t kind;
        Pt3D p1;
        Pt3D measure, offset;
    } cases[] = {
        {kDimLinear, Pt3D(0, 2, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0)},
        {kDimOblique, Pt3D(3, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {kDimHorizontal, Pt3D(3, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {kDimHorizontal, Pt3D(-3, 1, 0), Pt3D(1, 0, 0), Pt3D(0, -1, 0)},
        {kDimVertical, Pt3D(1, 3, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0)},
        {kDimVertical, Pt3D(1, -3, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0)},
        {kDimVertical, Pt3D(4, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0)},  // d . Y = 0
        {kDimVertical, Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0)},  // coinciding points
        {kDimAngular, Pt3D(3, 0, 0), Pt3D(7, 7, 7), Pt3D(8, 8, 8)},    // left as given
    };
    for (const Case& c : cases) {
        DimenClass d;
        d.SetSubType(c.kind);
        const Pt3D pts[2] = {Pt3D(0, 0, 0), c.p1};
        d.AssignPts(pts, 2);
        // The start values are no unit vectors, so a direction the call has not written can be
        // recognised. The angular case relies on it.
        Pt3D m(7, 7, 7), o(8, 8, 8);
        HVPDim::GetDirections(d, &m, &o);
        SCOPED_TRACE(int(c.kind));
        ExpectNear(m, c.measure);
        ExpectNear(o, c.offset);
    }
}

TEST_F(DimenTest, WithTheAttributeBitTheKindsSizesFollowTheTextHeight) {
    // The three flags say whether the arrow leader, the first offset and the next offset grow with
    // the height. The other lengths checked below double for all the kinds listed.
    struct Case {
        uint8_t kind;
        bool leader, first, next;
    };
    const Case cases[] = {
        {kDimHorizontal, true, false, true}, {kDimBalloonFirst, false, true, true},
        {kDimBalloonPlain, false, true, true}, {kDimRadius, true, false, false},
        {kDimDiameter + 1, true, false, false}, {kDimAngular, true, true, true},
        {kDimCenterMark, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        DimenClass d;
        d.SetSubType(c.kind);
        d.SetTextPart(0, "1");
        // This has to be a copy: GetSettings returns a reference to the live record, and the
        // comparison needs the values from before the change.
        const DimStdDef before = d.GetSettings();  // height 0.25
        // The bit must be on before the height changes, because the other lengths are scaled
        // inside SetFontHeight, by new height over old: 0.5 / 0.25 = 2.
        d.SetAttributeFlag(true);
        d.SetFontHeight(0.5, true);
        const DimStdDef& s = d.GetSettings();
        EXPECT_DOUBLE_EQ(s.FontHeight, 0.5);
        EXPECT_NEAR(d.GetPart(0)->GetHeight(nullptr, true), 0.5, 1e-6);
        EXPECT_DOUBLE_EQ(s.ArrowLength, before.ArrowLength * 2);
        EXPECT_DOUBLE_EQ(s.ArrowHeight, before.ArrowHeight * 2);
        EXPECT_DOUBLE_EQ(s.ExtensionGap, before.ExtensionGap * 2);
        EXPECT_DOUBLE_EQ(s.ExtensionOver, before.ExtensionOver * 2);
        EXPECT_DOUBLE_EQ(s.TextOffset, before.TextOffset * 2);
        // A factor of 1 states that the length must keep its value exactly, so a kind that scales
        // too much fails as well.
        EXPECT_DOUBLE_EQ(s.ArrowLeader, before.ArrowLeader * (c.leader ? 2 : 1));
        EXPECT_DOUBLE_EQ(s.FirstOffset, before.FirstOffset * (c.first ? 2 : 1));
        EXPECT_DOUBLE_EQ(s.NextOffset, before.NextOffset * (c.next ? 2 : 1));
    }
    // Without the bit only the height changes.
    DimenClass plain;
    plain.SetFontHeight(1.0, true);
    EXPECT_DOUBLE_EQ(plain.GetArrowLength(true), 0.38);
}

TEST_F(DimenTest, SyncGivesTheToleranceTextsTheirShareOfTheHeight) {
    // Modes 3, 4 and 13 give the tolerance texts the reduced height. Mode 2 is the counterexample
    // that keeps them at full size.
    for (int16_t mode : {3, 4, 13, 2}) {
        DimenClass d;
        d.SetTolTextSizePct(0.7);
        d.SetTolDisplayMode(mode);
        d.SetTextPlacement(kDimTextBreakIn);
        for (int32_t i : {0, 1, 2})
            d.SetTextPart(i, "9");
        d.GetPart(0)->SetAngle(30);
        // A wrong height on one tolerance text and a rotation on the main text alone give the sync
        // something to repair in both directions.
        d.GetPart(1)->SetHeight(2.0, true);
        d.SetFontNumber(32000);
        d.SyncTextComponents();
        const double full = d.GetFontHeight(true);
        // With a height of 0.25 and a share of 0.7, the tolerance texts come out at 0.175.
        const double share = mode == 2 ? full : 0.7 * full;
        EXPECT_NEAR(d.GetPart(0)->GetHeight(nullptr, true), full, 1e-6) << mode;
        EXPECT_NEAR(d.GetPart(1)->GetHeight(nullptr, true), share, 1e-6) << mode;
        EXPECT_NEAR(d.GetPart(2)->GetHeight(nullptr, true), share, 1e-6) << mode;
        EXPECT_FLOAT_EQ(d.GetPart(2)->GetAngle(), 30.0f) << "the first component's rotation";
        EXPECT_EQ(d.GetPart(2)->Header.subtype, 2);
    }
}

TEST_F(DimenTest, ThePlacementChoosesHorizontalOrAlignedComponents) {
    struct Case {
        uint8_t kind, placement;
        int16_t flags;
        uint8_t subtype;
    };
    // Horizontal placement gives horizontal texts unless the always-aligned flag is set. Over and
    // under do the same on a horizontal dimension but follow the line on a vertical one. Text that
    // breaks into the line is aligned.
    const Case cases[] = {
        {kDimVertical, kDimTextHorizontal, 0, 1},
        {kDimVertical, kDimTextHorizontal, kDimFlagAlwaysAligned, 2},
        {kDimHorizontal, kDimTextOver, 0, 1},
        {kDimHorizontal, kDimTextUnder, 0, 1},
        {kDimHorizontal, kDimTextUnder, kDimFlagAlwaysAligned, 2},
        {kDimVertical, kDimTextOver, 0, 2},
        {kDimHorizontal, kDimTextBreakIn, 0, 2},
    };
    for (const Case& c : cases) {
        DimenClass d;
        d.SetSubType(c.kind);
        d.SetTextPart(0, "1");
        // A second component in a distant slot shows that placement and angle reach more than the
        // main text.
        d.SetTextPart(9, "2");
        // The components exist before the placement and the flags change, so their subtype is out
        // of date until ApplyTextPlacement runs.
        d.SetTextPlacement(c.placement);
        d.SetDimFlags(c.flags);
        d.ApplyTextPlacement(15.0);
        for (int32_t i : {0, 9}) {
            EXPECT_EQ(d.GetPart(i)->Header.subtype, c.subtype)
                << int(c.kind) << " " << int(c.placement) << " " << c.flags;
            EXPECT_FLOAT_EQ(d.GetPart(i)->GetAngle(), 15.0f);
        }
    }
}

TEST_F(DimenTest, TheTextBoxCoversTheComponentsAndGrowsByHalfAHeight) {
    // All texts empty and no component 0: nothing is taken.
    DimenClass empty;
    empty.SetTextPart(5, "");
    empty.SetTextPart(6, "");
    // Five points describe the box: lower left, upper left, upper right, lower right and the first
    // again to close it.
    Pt3D box[5];
    for (Pt3D& p : box)
        p = Pt3D(9, 9, 9);
    EXPECT_FALSE(empty.GetTextBoxExtents(0, box));
    EXPECT_EQ(box[0], Pt3D(9, 9, 9)) << "the box is left as it was";

    DimenClass d;
    d.SetTextPlacement(kDimTextBreakIn);
    d.SetFontNumber(32000);  // fixed advances: 0.7 heights a character
    TextClass* main = d.SetTextPart(0, "10");
    TextClass* suffix = d.SetTextPart(5, "mm");
    TextClass* prefix = d.SetTextPart(6, "\xD8");
    ASSERT_TRUE(main && suffix && prefix);
    const double h = d.GetFontHeight(true);
    // The texts are placed by hand, so the expected box follows from these positions and the fixed
    // character width.
    suffix->SetPts(0, Pt3D(2, 0, 0));   // after the value
    prefix->SetPts(0, Pt3D(-1, 0, 0));  // before it
    Pt3D mainBox[5];
    ASSERT_TRUE(d.GetPartTextBox(0, mainBox));
    ASSERT_TRUE(d.GetTextBoxExtents(0, box));
    EXPECT_EQ(box[4], box[0]);
    ExpectNear(box[0], Pt3D(-1, 0, 0), 1e-6);
    ExpectNear(box[1] - box[0], mainBox[1] - mainBox[0], 1e-6);
    // The right edge is the suffix's start plus its two characters: with h = 0.25 that is 2 + 2 *
    // 0.7 * 0.25 = 2.35.
    ExpectNear(box[3], Pt3D(2 + 2 * 0.7 * h, 0, 0), 1e-6);
    ExpectNear(box[2], box[3] + (box[1] - box[0]), 1e-6);
    // The skip flags leave the prefix and the suffix out.
    ASSERT_TRUE(d.GetTextBoxExtents(kDimBoxSkipPrefix | kDimBoxSkipSuffix, box));
    for (int i = 0; i < 4; ++i)
        ExpectNear(box[i], mainBox[i], 1e-6);
    // Growing adds half the first height on every side.
    Pt3D grown[5];
    ASSERT_TRUE(d.GetTextBoxExtents(kDimBoxSkipPrefix | kDimBoxSkipSuffix | kDimBoxGrow, grown));
    // Half of 0.25 moves each side out by 0.125. The lower left corner goes down and left, the
    // upper right one up and right.
    const double m = 0.5 * h;
    ExpectNear(grown[0], mainBox[0] + Pt3D(-m, -m, 0), 1e-6);
    ExpectNear(grown[2], mainBox[2] + Pt3D(m, m, 0), 1e-6);
    // A tolerance of 0, because the closing point must be the first point again and not a second
    // computation of it.
    ExpectNear(grown[4], grown[0], 0);
    // Every height zero: 0.07.
    for (int32_t i : {0, 5, 6})
        d.GetPart(i)->style.height = 0;
    // Without a height there is nothing to take half of, so a fixed margin of 0.07 is used. The
    // box has no height either, and it is widened along X alone.
    ASSERT_TRUE(d.GetTextBoxExtents(kDimBoxSkipPrefix | kDimBoxSkipSuffix | kDimBoxGrowToo, grown));
    Pt3D flat[5];
    ASSERT_TRUE(d.GetPartTextBox(0, flat));
    ExpectNear(grown[0], flat[0] + Pt3D(-0.07, 0, 0), 1e-6);
}

TEST_F(DimenTest, RescalingMultipliesTheLengthsAndMovesTheDimensionLine) {
    HVPDim d;
    d.SetSubType(kDimHorizontal);
    const Pt3D three[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)};
    d.AssignPts(three, 3);
    d.SetFirstOffset(1.0, true);
    d.SetTextPart(0, "4");
    const DimStdDef before = d.GetSettings();
    const float height = d.GetPart(0)->style.height;
    // A ratio of 1 changes nothing, and zero or a negative one is no usable factor. All three
    // return 0 and must leave the record and the last ratio untouched.
    EXPECT_EQ(d.ScaleLineWeight(1.0, 0), 0);
    EXPECT_EQ(d.ScaleLineWeight(0.0, 0), 0);
    EXPECT_EQ(d.ScaleLineWeight(-2.0, 0), 0);
    EXPECT_DOUBLE_EQ(d.GetSettings().ArrowLength, before.ArrowLength) << "nothing changed";
    EXPECT_DOUBLE_EQ(d.GetSettings().FontHeight, before.FontHeight);
    EXPECT_DOUBLE_EQ(d.GetSettings().LastRescale, 1.0);
    EXPECT_EQ(d.ScaleLineWeight(4.0, 4.0), 0) << "the reference over the ratio is 1";

    EXPECT_EQ(d.ScaleLineWeight(2.0, 0), 1);
    const DimStdDef& s = d.GetSettings();
    EXPECT_DOUBLE_EQ(s.LastRescale, 2.0);
    // The first element names std::pair so that the list has a type, and the others are converted
    // to it.
    for (auto [now, was] : {std::pair{s.ArrowHeight, before.ArrowHeight},
                            {s.ArrowLength, before.ArrowLength}, {s.ArrowLeader, before.ArrowLeader},
                            {s.ExtensionOver, before.ExtensionOver},
                            {s.ExtensionGap, before.ExtensionGap}, {s.TextOffset, before.TextOffset},
                            {s.NextOffset, before.NextOffset}, {s.FontHeight, before.FontHeight},
                            {s.FirstOffset, before.FirstOffset}})
        EXPECT_DOUBLE_EQ(now, was * 2);
    // The first offset doubles from 1 to 2, so P2 moves from y = 1 to y = 2. Scaling the record
    // without the point would leave the two in disagreement.
    ExpectNear(d.Pts[2], Pt3D(2, 2, 0));  // the dimension line follows the first offset
    EXPECT_FLOAT_EQ(d.GetPart(0)->style.height, height * 2);
    // A reference: the factor is reference / ratio.
    EXPECT_EQ(d.ScaleLineWeight(2.0, 1.0), 1);
    EXPECT_DOUBLE_EQ(d.GetSettings().FontHeight, before.FontHeight);
}

TEST_F(DimenTest, TheDefaultNameIsABlankAndTheKindInCapitals) {
    BalloonDim b;
    EXPECT_EQ(b.DefaultName(false), " KIND3929");
    b.Header.id = 42;
    EXPECT_EQ(b.DefaultName(true), " KIND3929_42");
    char buffer[64];
    EXPECT_STREQ(b.GetDefaultName(buffer, sizeof buffer, 1), " KIND3929_42");
    char small[5];
    // Five bytes hold four characters and the terminator, so the name is cut after " KIN".
    EXPECT_STREQ(b.GetDefaultName(small, sizeof small, 1), " KIN") << "bounded, terminated";
    // A null buffer of size 0 is allowed, and the name is still returned.
    EXPECT_STREQ(b.GetDefaultName(nullptr, 0, 0), " KIND3929");
    HVPDim h;
    EXPECT_EQ(h.DefaultName(false), " KIND3931");
    // The name depends on the class's kind as a whole: other balloon subtypes give the same text.
    b.SetSubType(kDimBalloonPlain);
    EXPECT_EQ(b.DefaultName(false), " KIND3929");
    b.SetSubType(kDimBalloonSplitSquare);
    EXPECT_EQ(b.DefaultName(false), " KIND3929");
}

TEST_F(DimenTest, TheKindsSetTheirSubtypeAndTakeTheGivenRecord) {
    DimStdDef record;
    DimStdDef::InitForStandard(&record, 1);
    // The bit is set in the record handed to the constructors, so the table can tell the kinds
    // that keep it from those that clear it.
    record.DimFlags = kDimFlagSizesFollow;
    struct Case {
        std::unique_ptr<DimenClass> d;
        uint8_t kind;
        bool mirrors;
    };
    Case cases[] = {
        {std::make_unique<HVPDim>(&record), 0, true},
        {std::make_unique<CenterMark>(&record), 82, false},
        {std::make_unique<AngularDimen>(&record), 83, true},
        {std::make_unique<BalloonDim>(&record), 84, true},
        {std::make_unique<RadialDimen>(&record), 92, true},
        {std::make_unique<OrdinateDim>(&record), 96, true},
        {std::make_unique<SectionDimen>(&record), 100, false},
        {std::make_unique<AlignedSectionDimen>(&record), 100, false},
        {std::make_unique<DetailDimen>(&record), 102, false},
        {std::make_unique<GDTDim>(&record), 104, false},
        {std::make_unique<LengthDimen>(&record), 105, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.d->Kind(), c.kind);
        EXPECT_EQ(c.d->GetSettings().Standard, 1) << int(c.kind);
        EXPECT_EQ(c.d->IsAttributeFlagSet(), c.mirrors) << int(c.kind);
    }
    // Both section classes have kind 100 and differ in this option, 0 or 1. The indices follow the
    // order of the table above, so a row inserted before them shifts these checks.
    EXPECT_EQ(cases[6].d->GetTolDisplayMode(), 0) << "a section line's option";
    EXPECT_EQ(cases[7].d->GetTolDisplayMode(), 1);
    HVPDim plain;
    EXPECT_EQ(plain.GetSettings().Standard, 3);
}

TEST_F(DimenTest, OnlyAMainTextInTheStrokeFontCountsAsStrokeText) {
    DimenClass d;
    // Without a main text the answer is false, whatever font the dimension is set to.
    EXPECT_FALSE(d.UsesStrokeFont());
    EXPECT_FALSE(DimIsTextInStrokeFont(&d));
    d.SetTextPart(0, "1");
    EXPECT_TRUE(d.UsesStrokeFont()) << "new dimensions write in the stroke font";
    EXPECT_TRUE(DimIsTextInStrokeFont(&d));
    d.SetFontNumber(3);
    EXPECT_FALSE(d.UsesStrokeFont());
    // The font number goes back to 32000 first, so that the change of kind alone accounts for the
    // false.
    d.SetFontNumber(32000);
    d.SetSubType(kDimGdt);
    EXPECT_FALSE(d.UsesStrokeFont());
    zdtest::PlainEntity line;
    EXPECT_FALSE(DimIsTextInStrokeFont(&line));
    EXPECT_FALSE(DimIsTextInStrokeFont(nullptr));
}

TEST_F(DimenTest, AHorizontalComponentIsBoxedAlongItsOwnAxes) {
    // A plain text in an outline font would stand on the screen's axes.
    ViewClass view;
    // The global points at a local view and is set back to null before that view goes out of
    // scope.
    gCurrentView = &view;
    DimenClass d;
    d.SetTextPlacement(kDimTextHorizontal);
    d.SetFontNumber(FindFontByName("Arial"));
    d.SetPlane(Pt3D(0, 1, 0), Pt3D(-1, 0, 0));  // a plane turned a quarter
    TextClass* t = d.SetTextPart(0, "12");
    ASSERT_EQ(t->Header.subtype, 1);
    Pt3D box[5];
    Pt3D screen[5];
    ASSERT_TRUE(t->ComputeLayout(screen));
    EXPECT_GT(screen[3].x - screen[0].x, 0.0) << "the plain text alone lies along the screen";
    ASSERT_TRUE(d.GetPartTextBox(0, box));
    gCurrentView = nullptr;
    // The box is computed with a different view id in the text's header for a moment, and the
    // caller must not see that change.
    EXPECT_EQ(t->Header.drawingViewId, 0) << "the view id is put back";
    // From the lower left to the lower right corner is the direction of the baseline. The plane's
    // X axis is (0,1,0), so the baseline must run along Y with no x part.
    const Pt3D base = box[3] - box[0];
    EXPECT_NEAR(base.x, 0.0, 1e-9);
    EXPECT_GT(base.y, 0.0) << "along the component's X axis";
    EXPECT_FALSE(d.GetPartTextBox(1, box));
    EXPECT_FALSE(d.GetPartTextBox(60, box));
}

TEST_F(DimenTest, MovingComponentsMovesTheirFirstPoints) {
    DimenClass d;
    d.SetTextPart(0, "a");
    d.SetTextPart(5, "b");
    // The values are added to the position and do not replace it: slot 5 goes to (1,2,3), and a
    // later move by (1,0,0) makes that (2,2,3).
    d.SetComponentsMoved(5, 1, 2, 3);
    EXPECT_EQ(d.GetPart(0)->Pts[0], Pt3D(0, 0, 0));
    EXPECT_EQ(d.GetPart(5)->Pts[0], Pt3D(1, 2, 3));
    // Index -1 addresses all components. Other indices outside the range are ignored.
    d.SetComponentsMoved(-1, 1, 0, 0);
    EXPECT_EQ(d.GetPart(0)->Pts[0], Pt3D(1, 0, 0));
    EXPECT_EQ(d.GetPart(5)->Pts[0], Pt3D(2, 2, 3));
    d.SetComponentsMoved(70, 1, 0, 0);  // ignored
    EXPECT_EQ(d.GetPart(0)->Pts[0], Pt3D(1, 0, 0));
}

} // namespace
