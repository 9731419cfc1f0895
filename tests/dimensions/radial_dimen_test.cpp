// Tests of the radius and diameter dimensions: points completed from two points or from the
// parent curve, the leader's display points, the measured value, the texts beside the shoulder
// and the dual-unit texts, handle drags, drawing, explode and a parent without a circle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "common/recording_draw.h"
#include "common/test_prefs.h"
#include "curves/circles/circle_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "document/draw_target.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "kernel/kernel_startup.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

using zdtest::EntityTest;

// Link kind that Attach gives LinkMgr::AddLink to tie a dimension to its parent curve.
constexpr uint8_t kLinkDimension = 11;

// Compares coordinate by coordinate with EXPECT, so a miss is reported with the label and the test
// goes on to its later checks.
void ExpectAt(const Pt3D& got, const Pt3D& want, const char* what, double tol = 1e-6) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Builds on the document made in SetUp. The tests make a dimension with Make, link it to a parent
// with Attach where they need one, and then call Changed to rebuild it.
class RadialDimenTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // A dimension of standard 1 in the XY plane with the offsets 0.375, horizontal texts.
    static std::unique_ptr<RadialDimen> Make(uint8_t kind, std::vector<Pt3D> points,
                                             int32_t standard = 1) {
        // Make stops short of calling Changed, so a test can still link a parent, set units or
        // change the placement before the first rebuild.
        DimStdDef record;
        DimStdDef::InitForStandard(&record, standard);
        auto d = std::make_unique<RadialDimen>(&record);
        d->Header.subtype = kind;
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        // With both offsets at 0.375, an arc point at (0, 5) puts the text point at (0.375,
        // 5.375): the first offset runs on along the radius, the next one along the plane's X.
        d->SetFirstOffset(0.375, true);
        d->SetNextOffset(0.375, true);
        d->SetTextPlacement(kDimTextHorizontal);
        if (!points.empty())
            d->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        return d;
    }
    // Cuts the link of a parent and its dimension when it goes out of scope: declared after
    // both, it goes before either of them is freed.
    class LinkCut {
    public:
        LinkCut(EntData* parent, EntData* child) : parent_(parent), child_(child) {}
        // A copy would unlink the same pair a second time when it is destroyed, so copying is
        // ruled out. Attach can still return one by value, because a returned temporary is built
        // in place.
        LinkCut(const LinkCut&) = delete;
        LinkCut& operator=(const LinkCut&) = delete;
        ~LinkCut() { LinkMgr::Unlink(parent_, child_); }

    private:
        EntData* parent_;
        EntData* child_;
    };
    // A discarded result would be destroyed at the end of the statement and cut the link before
    // the rebuild could use it, hence the nodiscard. The caller has to keep the result in a named
    // variable.
    [[nodiscard]] static LinkCut Attach(EntData* parent, DimenClass* d) {
        LinkMgr::AddLink(parent, d, kLinkDimension, 0, 1);
        return LinkCut(parent, d);
    }
    // Copies the display points so they can be compared as Pt3D; a dimension with NumDPts of 0
    // gives an empty vector.
    static std::vector<Pt3D> Display(const DimenClass& d) {
        std::vector<Pt3D> out;
        for (int32_t i = 0; i < d.NumDPts; ++i)
            out.emplace_back(d.DPts[i].x, d.DPts[i].y, d.DPts[i].z);
        return out;
    }
};

// Starts from a centre and an arc point at distance 5 and lets Changed add the third point.
TEST_F(RadialDimenTest, TwoPointsGetTheirTextPointAndTheLeaderByKind) {
    struct Case {
        uint8_t kind;
        Pt3D p1;
        Pt3D p2;
        std::vector<Pt3D> display;
    };
    // The expected leader depends on the kind: 92 and 94 begin at the arc point, 93 begins at the
    // centre, and 95 begins at the opposite arc point and passes through the centre. Along X both
    // offsets add up, so the text point for (5, 0) is 5 + 0.375 + 0.375 = 5.75.
    const Case cases[] = {
        // Along the plane's X the knee is P1, moved halfway to the anchor.
        {92, {5, 0, 0}, {5.75, 0, 0}, {{5, 0, 0}, {5.375, 0, 0}, {5.75, 0, 0}}},
        {93, {0, 5, 0}, {0.375, 5.375, 0},
         {{0, 0, 0}, {0, 5, 0}, {0, 5.375, 0}, {0.375, 5.375, 0}}},
        {94, {-5, 0, 0}, {-5.75, 0, 0}, {{-5, 0, 0}, {-5.375, 0, 0}, {-5.75, 0, 0}}},
        {95, {5, 0, 0}, {5.75, 0, 0},
         {{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5.375, 0, 0}, {5.75, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto d = Make(c.kind, {{0, 0, 0}, c.p1});
        ASSERT_EQ(d->Changed(), 1);
        ASSERT_EQ(d->NumDefPts, 3);
        ExpectAt(d->Pts[2], c.p2, "text point");
        const auto dp = Display(*d);
        // The sizes have to agree before the loop indexes both lists; a fatal check here prevents
        // a read past the shorter one.
        ASSERT_EQ(dp.size(), c.display.size());
        for (size_t i = 0; i < dp.size(); ++i)
            ExpectAt(dp[i], c.display[i], "display point");
        // Kinds 94 and 95 measure across the curve, 2 * 5 = 10; kinds 92 and 93 give the plain
        // distance of 5.
        EXPECT_DOUBLE_EQ(d->MeasureValue(), c.kind >= 94 ? 10.0 : 5.0);
    }
}

// Runs the same dimension to the right and to the left of the centre, since the side decides which
// edge of the text group is tied to the shoulder.
TEST_F(RadialDimenTest, HorizontalTextsStartOrEndHalfATextHeightBeyondTheShoulder) {
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        auto d = Make(92, {{0, 0, 0}, {5 * side, 0, 0}});
        d->SetTextString("R #");
        ASSERT_EQ(d->Changed(), 1);
        const double p2 = d->Pts[2].x;
        // The gap between P2 and the text is half the height of the main text, taken from the part
        // itself so the check holds for whatever height the standard sets.
        const double g = d->GetPart(kDimPartMain)->GetHeight(nullptr, true) / 2;
        // In these boxes corners 0 and 1 are the lower and upper left ones and corner 3 is on the
        // right. The fifth entry ends the outline.
        Pt3D all[5], main[5], prefix[5];
        ASSERT_TRUE(d->GetTextBoxExtents(0, all));
        ASSERT_TRUE(d->GetPartTextBox(kDimPartMain, main));
        ASSERT_TRUE(d->GetPartTextBox(kDimPartPrefix, prefix));
        EXPECT_NEAR(d->GetPart(kDimPartMain)->GetAngle(), 0.0, 1e-12);
        EXPECT_LT(prefix[0].x, main[0].x) << "the sign reads before the value";
        if (side > 0) {
            EXPECT_NEAR(prefix[0].x, p2 + g, 1e-9) << "the group starts right of P2";
        } else {
            // On the left the value is the last text before the shoulder, so its right edge is the
            // one that keeps the gap; the sign still stands in front of it.
            EXPECT_NEAR(main[3].x, p2 - g, 1e-9) << "the group ends left of P2";
        }
        // Centred on the shoulder's height.
        EXPECT_NEAR((main[0].y + main[1].y) / 2, 0.0, 1e-9);
    }
}

// Follows one dimension through several drags in turn; each expected position builds on the one
// before.
TEST_F(RadialDimenTest, DraggingTheTextPointSetsTheOffsetsAndTheArcPointCarriesIt) {
    auto d = Make(93, {{0, 0, 0}, {0, 5, 0}});
    ASSERT_EQ(d->Changed(), 1);
    Matrix3D move;
    move.Translate(0.1, 0, 0);
    // No point selection: the drag takes the text point.
    ASSERT_EQ(d->Transform(XFORM_REFS_ONLY, &move), 1);
    // The text point went from (0.375, 5.375) to (0.475, 5.375). The shift along X lands in the
    // next offset, 0.375 + 0.1, while the first offset, measured along the radius, is unchanged.
    EXPECT_NEAR(d->GetNextOffset(true), 0.475, 1e-12);
    EXPECT_NEAR(d->GetFirstOffset(true), 0.375, 1e-12);
    ExpectAt(d->Pts[2], Pt3D(0.475, 5.375, 0), "text point");
    // The last argument is a displacement, not a target: the arc point goes from (0, 5) to (5, 0).
    // The text point is then set again from the stored offsets, 5 + 0.375 + 0.475 = 5.85, so the
    // earlier drag survives.
    RadialDimen::MoveHandle(*d, 1, Pt3D(5, -5, 0));
    ExpectAt(d->Pts[2], Pt3D(5.85, 0, 0), "text point after the arc point");
    // A move of the arc point with the text point selected too moves the arc point only.
    const int32_t both[2] = {1, 2};
    d->SetRefs(2, both, 0);
    Matrix3D up;
    up.Translate(0, 1, 0);
    ASSERT_EQ(d->Transform(XFORM_REFS_ONLY, &up), 1);
    // Clears the point selection, so that it plays no part in the whole move below.
    d->SetRefs(0, nullptr, 0);
    ExpectAt(d->Pts[1], Pt3D(5, 1, 0), "arc point");
    // Every point moves with a whole move.
    const Pt3D p0 = d->Pts[0];
    ASSERT_EQ(d->Transform(XFORM_ALL_POINTS, &up), 1);
    ExpectAt(d->Pts[0], p0 + Pt3D(0, 1, 0), "centre");
}

// Covers both ways a parent fills in the points: a complete dimension whose old geometry no longer
// fits the circle, and a single picked point.
TEST_F(RadialDimenTest, TheParentGivesCentreAndRadiusAndTheLeaderKeepsItsShape) {
    ASSERT_TRUE(KernelStart());
    CircleClass circle(Pt3D(1, 1, 0), 2.0);
    circle.Changed();
    auto d = Make(93, {{0, 0, 0}, {0, 5, 0}, {0.375, 5.375, 0}});
    const auto link = Attach(&circle, d.get());
    ASSERT_EQ(d->Changed(), 1);
    ExpectAt(d->Pts[0], Pt3D(1, 1, 0), "centre");
    // The old direction from centre to arc point was (0, 1). From the new centre with radius 2
    // that gives (1, 1 + 2).
    ExpectAt(d->Pts[1], Pt3D(1, 3, 0), "arc point along the old direction");
    // The shoulder keeps its distance from the arc point, 0.375 in both directions, although the
    // radius shrank from 5 to 2.
    ExpectAt(d->Pts[2], Pt3D(1.375, 3.375, 0), "shoulder on the same side");
    EXPECT_DOUBLE_EQ(d->MeasureValue(), 2.0);
    // From one picked point on the curve.
    auto picked = Make(94, {{1, -1, 0}});
    const auto pickedLink = Attach(&circle, picked.get());
    ASSERT_EQ(picked->Changed(), 1);
    ASSERT_EQ(picked->NumDefPts, 3);
    ExpectAt(picked->Pts[0], Pt3D(1, 1, 0), "centre");
    ExpectAt(picked->Pts[2], Pt3D(1.375, -1.375, 0), "text point");
    // Kind 94 doubles the circle's radius of 2.
    EXPECT_DOUBLE_EQ(picked->MeasureValue(), 4.0);
}

TEST_F(RadialDimenTest, AnEllipseMeasuresItsNearerRadius) {
    EllipseClass ellipse;
    ellipse.SetMajorRadius(8);
    ellipse.SetMinorRadius(3);
    ellipse.Changed();
    struct Case {
        double distance;
        uint8_t kind;
        double value;
    };
    // The radius closer to the distance between centre and arc point wins. The midpoint of 3 and 8
    // is 5.5, where the tie goes to the minor radius; at 6 the major one is nearer. Kinds 94 and
    // 95 then double the result, giving 16 and 6.
    const Case cases[] = {{5, 92, 3}, {6, 92, 8}, {5.5, 92, 3}, {5.5, 95, 6}, {6, 94, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " kind " << int(c.kind));
        auto d = Make(c.kind, {{0, 0, 0}, {0, c.distance, 0}, {0.4, c.distance + 0.4, 0}});
        const auto link = Attach(&ellipse, d.get());
        // Measures without calling Changed first, so the arc point is still at the distance the
        // case asks for.
        EXPECT_DOUBLE_EQ(RadialDimen::Measure(*d), c.value);
    }
    // The ray from the centre meets the ellipse: the arc point moves onto it.
    Pt3D centre, point(1, 1, 0);
    double r = 0;
    ASSERT_TRUE(RadialDimen::GetParentCircle(&ellipse, &centre, &point, &r));
    // Putting (k, k) into x²/64 + y²/9 = 1 gives k of about 2.809, and the distance from the
    // centre is k * sqrt(2), about 3.972.
    const double k = 1 / std::sqrt(1 / 64.0 + 1 / 9.0);
    ExpectAt(point, Pt3D(k, k, 0), "on the ellipse", 1e-12);
    EXPECT_NEAR(r, k * std::sqrt(2.0), 1e-12);
}

// An arc point outside the arc's sweep is treated differently by kinds 92 and 93, and a closed
// circle must not be taken for an arc with ends.
TEST_F(RadialDimenTest, ARadiusInsideStaysOnItsArcAnOutsideOneKeepsItsPoint) {
    ASSERT_TRUE(KernelStart());  // the points along the arc come from the kernel
    // A quarter arc of radius 5 from (5, 0) to (0, 5); the arc point dragged to (-5, 0).
    CircleClass arc(Pt3D(0, 0, 0), 5.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    arc.Changed();
    for (uint8_t kind : {uint8_t{92}, uint8_t{93}}) {
        SCOPED_TRACE(int(kind));
        auto d = Make(kind, {{0, 0, 0}, {-5, 0, 0}, {-5.75, 0, 0}});
        const auto link = Attach(&arc, d.get());
        ASSERT_EQ(d->Changed(), 1);
        const double h = 5 / std::sqrt(2.0);
        // The point at 180 degrees lies outside the sweep of 0 to 90. Kind 92 goes to the middle
        // of the arc, at 45 degrees, where both coordinates are 5 / sqrt(2), about 3.536. Kind 93
        // leaves the point where it was.
        ExpectAt(d->Pts[1], kind == 92 ? Pt3D(h, h, 0) : Pt3D(-5, 0, 0), "arc point");
    }
    // A whole circle has no ends: its seam is not left.
    CircleClass circle(Pt3D(0, 0, 0), 5.0);
    circle.Changed();
    auto d = Make(92, {{0, 0, 0}, {5, 0, 0}, {5.75, 0, 0}});
    const auto link = Attach(&circle, d.get());
    ASSERT_EQ(d->Changed(), 1);
    ExpectAt(d->Pts[1], Pt3D(5, 0, 0), "arc point at the seam");
}

TEST_F(RadialDimenTest, AParentWithoutACircleFailsTheRebuildAndKeepsEverything) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    line.SetSubType(2);
    line.Changed();
    auto d = Make(92, {{0, 0, 0}, {5, 0, 0}});
    // The first rebuild runs without a parent, so there is a finished text and text point to
    // compare with after the failed one.
    ASSERT_EQ(d->Changed(), 1);
    // Text and position are copied here, because the second rebuild works on the same part.
    const std::string text = d->GetPart(kDimPartMain)->text;
    const Pt3D at = d->GetPart(kDimPartMain)->RefPts(0);
    const auto link = Attach(&line, d.get());
    // Beyond the line's start, where a curve parent's end would send the dimension back to
    // the middle.
    d->Pts[1] = Pt3D(-3, 4, 0);
    // The parent yields no circle, so Changed returns 0 and must leave the points alone, including
    // the arc point just written.
    EXPECT_EQ(d->Changed(), 0);
    ASSERT_EQ(d->NumDefPts, 3);
    ExpectAt(d->Pts[1], Pt3D(-3, 4, 0), "arc point");
    // This is still the text point of the first rebuild, 5 + 0.375 + 0.375; it has not followed
    // the arc point to (-3, 4).
    ExpectAt(d->Pts[2], Pt3D(5.75, 0, 0), "text point");
    EXPECT_EQ(d->GetPart(kDimPartMain)->text, text);
    ExpectAt(d->GetPart(kDimPartMain)->RefPts(0), at, "text");
}

TEST_F(RadialDimenTest, TooFewPointsWithoutAParentKeepWhatTheyHave) {
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    auto d = Make(92, {{3, 4, 0}});
    // Having too few points is not a failure: Changed returns 1 but builds no leader, and drawing,
    // exploding and measuring then have to cope with the missing points.
    EXPECT_EQ(d->Changed(), 1);
    ASSERT_EQ(d->NumDefPts, 1);
    ExpectAt(d->Pts[0], Pt3D(3, 4, 0), "the one point");
    EXPECT_EQ(d->NumDPts, 0);
    // Empties the recording, so the check below counts just what this Draw call adds.
    out.Reset();
    RadialDimen::Draw(*d, 1);
    EXPECT_TRUE(zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline).empty());
    std::vector<std::unique_ptr<EntData>> list;
    RadialDimen::Explode(*d, &list);
    EXPECT_TRUE(list.empty());
    EXPECT_DOUBLE_EQ(d->MeasureValue(), 0.0);
}

// The document unit is inches, so the second value is the first one times 25.4: a radius of 5
// gives 127 and a diameter of 10 gives 254.
TEST_F(RadialDimenTest, DualStandardsAddTheSignedValueInTheOtherUnit) {
    zdtest::ScopedBasePrefs prefs;
    prefs.unitType = kUnitInches;
    {
        // Standard 6 writes the second value into the main text itself, with the sign inside the
        // brackets.
        auto d = Make(92, {{0, 0, 0}, {5, 0, 0}}, 6);
        d->SetUnits(-1);
        d->SetDecimals(1);
        // With trailing zeros off the values read 5 and 127, without a decimal part.
        d->SetDimTrailingZeros(0);
        ASSERT_EQ(d->Changed(), 1);
        ASSERT_EQ(d->Changed(), 1) << "a second rebuild adds nothing more";
        EXPECT_STREQ(d->GetPart(kDimPartMain)->text, "5 [R127]");
    }
    for (uint8_t placement : {kDimTextHorizontal, kDimTextBreakIn}) {
        SCOPED_TRACE(int(placement));
        // Standard 7 puts the second value in a part of its own, which is placed below the other
        // texts.
        auto d = Make(94, {{0, 0, 0}, {5, 0, 0}}, 7);
        d->SetUnits(-1);
        d->SetDecimals(1);
        d->SetDimTrailingZeros(0);
        d->SetTextPlacement(placement);
        ASSERT_EQ(d->Changed(), 1);
        TextClass* added = d->GetPart(kDimPartAdded);
        ASSERT_NE(added, nullptr);
        // The literal is split after the escape because a hex escape takes in every hex digit that
        // follows; written together, 254 would become part of the character code.
        EXPECT_EQ(std::string(added->text), std::string(" [\xD8") + "254]");
        Pt3D rest[5], below[5], all[5];
        // The box without the added part serves as the reference for checking that the added one
        // is below it and centred on it.
        ASSERT_TRUE(d->GetTextBoxExtents(kDimBoxSkipAdded, rest));
        ASSERT_TRUE(d->GetPartTextBox(kDimPartAdded, below));
        EXPECT_LT(below[1].y, rest[0].y) << "under the others";
        EXPECT_NEAR((below[0].x + below[3].x) / 2, (rest[0].x + rest[3].x) / 2, 1e-9)
            << "centred under them";
        ASSERT_TRUE(d->GetTextBoxExtents(0, all));
        // The middle of the left edge of the whole group lies on P2, so the extra line counts in
        // the vertical centring.
        ExpectAt(PositionLerp(0.5, all[0], all[1]), d->Pts[2], "anchored at P2", 1e-9);
    }
}

TEST_F(RadialDimenTest, DrawingPutsTheArrowsAtTheArcPointsAndTheToleranceOutline) {
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    struct Case {
        uint8_t kind;
        std::vector<std::pair<Pt3D, Pt3D>> arrows;  // tip, tail
    };
    // Kind 92 has its arrow outside the curve, with the tail at the knee at 5.375. Kinds 93 and 95
    // have the tail at the centre, and 95 has a second arrow at the opposite arc point.
    const Case cases[] = {
        {92, {{{5, 0, 0}, {5.375, 0, 0}}}},
        {93, {{{5, 0, 0}, {0, 0, 0}}}},
        {95, {{{-5, 0, 0}, {0, 0, 0}}, {{5, 0, 0}, {0, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto d = Make(c.kind, {{0, 0, 0}, {5, 0, 0}});
        d->SetArrowType(2);
        ASSERT_EQ(d->Changed(), 1);
        out.Reset();
        d->DrawGeometry(1);
        const auto arrows = zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Arrowhead);
        ASSERT_EQ(arrows.size(), c.arrows.size());
        for (size_t i = 0; i < arrows.size(); ++i) {
            ExpectAt(arrows[i].points[0], c.arrows[i].first, "tip");
            ExpectAt(arrows[i].points[1], c.arrows[i].second, "tail");
            EXPECT_EQ(arrows[i].value, 2);
        }
        bool leader = false;
        // The leader is recognised by its number of points. Its pen must have the start arrow off,
        // as the arrowheads are drawn as events of their own.
        for (const auto& e : zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline))
            leader = leader || (e.points.size() == static_cast<size_t>(d->NumDPts) &&
                                e.hasPen && e.pen.GetArrowStartFlag() == 0);
        EXPECT_TRUE(leader);
    }
    for (int16_t mode : {7, 8}) {
        SCOPED_TRACE(mode);
        auto d = Make(92, {{0, 0, 0}, {5, 0, 0}});
        d->SetTolDisplayMode(mode);
        ASSERT_EQ(d->Changed(), 1);
        Pt3D box[5];
        ASSERT_TRUE(d->GetTextBoxExtents(kDimBoxGrowToo, box));
        out.Reset();
        RadialDimen::Draw(*d, 1);
        const auto lines = zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline);
        ASSERT_EQ(lines.size(), 2u) << "the leader and the outline";
        // Mode 7 outlines the text box with five points; mode 8 draws one line from corner 3 to
        // the last point of the outline.
        ASSERT_EQ(lines[1].points.size(), mode == 7 ? 5u : 2u);
        ExpectAt(lines[1].points[0], mode == 7 ? box[0] : box[3], "outline start", 1e-9);
        ExpectAt(lines[1].points.back(), box[4], "outline end", 1e-9);
    }
}

TEST_F(RadialDimenTest, ExplodeGivesTheLeaderPiecesWithTheStartArrow) {
    struct Case {
        uint8_t kind;
        std::vector<bool> arrowed;  // one per line
    };
    // A leader of n display points gives n - 1 lines: 3, 4, 3 and 5 points for these kinds. Kind
    // 95 has an arrow at both ends of the diameter, so its first two pieces carry one.
    const Case cases[] = {
        {92, {true, false}},
        {93, {true, false, false}},
        {94, {true, false}},
        {95, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto d = Make(c.kind, {{0, 0, 0}, {0, 5, 0}});
        d->SetArrowType(2);
        d->SetArrowLength(0.3, true);
        d->SetArrowHeight(0.1, true);
        d->SetTolDisplayMode(7);  // the box is not exploded
        ASSERT_EQ(d->Changed(), 1);
        std::vector<std::unique_ptr<EntData>> list;
        d->Explode(&list);
        // These pointers are borrowed; the entities belong to the list, which has to outlive them.
        std::vector<LineClass*> lines;
        for (auto& e : list)
            if (auto* l = dynamic_cast<LineClass*>(e.get()))
                lines.push_back(l);
        ASSERT_EQ(lines.size(), c.arrowed.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const dsLineFont& pen = lines[i]->Header.lineStyle;
            EXPECT_EQ(pen.GetArrowStartFlag(), c.arrowed[i] ? 1 : 0) << i;
            EXPECT_EQ(pen.GetArrowEndFlag(), 0) << i;
            if (c.arrowed[i]) {
                EXPECT_EQ(pen.GetArrowStart(), 2);
                EXPECT_FLOAT_EQ(pen.GetArrowLength(), 0.3f);
                EXPECT_FLOAT_EQ(pen.GetArrowWidth(), 0.1f);
                // The arrowed piece starts at an arc point.
                EXPECT_NEAR(Pt3DDistance(lines[i]->Pts[0], Pt3D(0, 0, 0)), 5.0, 1e-6) << i;
            }
        }
    }
}

}  // namespace
