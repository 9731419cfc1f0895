// Tests of the curve-length dimension: the value along the curve, the display list by the
// display quality, an end that follows its vertex, the frozen polyline after the link is cut,
// the drag of the middle point across the curve, the broken dimension line, explode, and the
// texts beside the value: the dual standards' alternate value, stacked fractions, prefix and
// suffix.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/document_units.h"
#include "common/recording_draw.h"
#include "common/test_prefs.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "document/draw_target.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

using zdtest::EntityTest;

constexpr uint8_t kLinkDimText = 78;

class LengthDimenTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        line_ = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    }
    void TearDown() override {
        // The dimensions live until here, so that their links are cut on both sides.
        for (auto& [parent, child] : links_)
            LinkMgr::Unlink(parent, child);
        owned_.clear();
        EntityTest::TearDown();
    }
    // A dimension of the line between the parameters, offset 0.5, Over unless told; the
    // fixture keeps it.
    LengthDimen* Make(double t0, double t1, uint8_t placement = kDimTextOver,
                                      int32_t standard = 1) {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, standard);
        auto d = std::make_unique<LengthDimen>(&record);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetFirstOffset(0.5, true);
        d->SetTextPlacement(placement);
        d->SetTolDisplayMode(0);
        const Pt3D pts[2] = {Pt3D(10 * t0, 0, 0), Pt3D(10 * t1, 0, 0)};
        d->AssignPts(pts, 2);
        d->SetTextString("#");
        d->AttachParam[0] = t0;
        d->AttachParam[1] = t1;
        LinkMgr::AddLink(line_.get(), d.get(), kLinkDimText, 0, 1);
        links_.push_back({line_.get(), d.get()});
        owned_.push_back(std::move(d));
        return owned_.back().get();
    }
    std::unique_ptr<LineClass> line_;
    std::vector<std::pair<EntData*, EntData*>> links_;
    std::vector<std::unique_ptr<LengthDimen>> owned_;
};

TEST_F(LengthDimenTest, MeasuresAlongTheCurveAndOffsetsItsLineToTheSide) {
    auto d = Make(0.2, 0.7);
    ASSERT_EQ(d->Changed(), 1);
    EXPECT_NEAR(d->MeasureValue(), 5.0, 1e-9);
    ASSERT_EQ(d->NumDefPts, 3);
    EXPECT_NEAR(d->Pts[2].x, 4.5, 1e-9);
    EXPECT_NEAR(d->Pts[2].y, 0.5, 1e-9);
    // Parameters stored backwards still measure a positive length.
    auto back = Make(0.7, 0.2);
    ASSERT_EQ(back->Changed(), 1);
    EXPECT_NEAR(back->MeasureValue(), 5.0, 1e-9);
}

TEST_F(LengthDimenTest, TheDisplayListFollowsTheDisplayQuality) {
    auto d = Make(0.0, 1.0);
    const struct {
        int16_t quality;
        int32_t points;
    } cases[] = {{4, 502}, {5, 252}, {0, 102}, {1, 112}, {2, 142}, {3, 192}};
    for (const auto& c : cases) {
        d->SetDisplayQuality(c.quality);
        EXPECT_EQ(d->NumDPts, c.points) << c.quality;
    }
    // The extension lines close the list: from the gap to past the dimension line.
    const int32_t k = d->NumDPts;
    EXPECT_NEAR(d->DPts[k - 1].x, 10.0, 1e-5);
    EXPECT_GT(d->DPts[k - 1].y, 0.5);
}

TEST_F(LengthDimenTest, AnEndOnAVertexFollowsItAndTheOriginVertexKeepsItsParameter) {
    auto d = Make(0.0, 1.0);
    d->AttachPoint[1] = 1;
    ASSERT_EQ(d->Changed(), 1);
    line_->Pts[1] = Pt3D(20, 0, 0);
    line_->Changed();
    ASSERT_EQ(d->Changed(), 1);
    EXPECT_NEAR(d->MeasureValue(), 20.0, 1e-9);
    EXPECT_NEAR(d->Pts[1].x, 20.0, 1e-9);
    // Vertex 0 is "no vertex": the stored parameter stays.
    line_->Pts[0] = Pt3D(-10, 0, 0);
    line_->Changed();
    ASSERT_EQ(d->Changed(), 1);
    EXPECT_NEAR(d->Pts[0].x, -10.0, 1e-9);
    EXPECT_DOUBLE_EQ(d->AttachParam[0], 0.0);
}

TEST_F(LengthDimenTest, ACutLinkFreezesTheLastPolylineWhichStillDrawsAndMoves) {
    auto d = Make(0.0, 1.0);
    d->SetDisplayQuality(0);
    ASSERT_EQ(d->NumDPts, 102);
    const Pt3D last(&d->DPts[101]);
    LinkMgr::Unlink(line_.get(), d);
    links_.clear();
    EXPECT_DOUBLE_EQ(d->MeasureValue(), 0.0);
    ASSERT_EQ(d->NumDefPts, 102);
    EXPECT_NEAR(d->Pts[101].x, last.x, 1e-6);
    EXPECT_NEAR(d->Pts[101].y, last.y, 1e-6);
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    out.Reset();
    LengthDimen::Draw(*d, 1);
    EXPECT_GT(zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline).size(), 3u);
    Matrix3D move;
    move.Translate(0, 2, 0);
    d->Transform(XFORM_REFS_ONLY, &move);
    EXPECT_NEAR(d->Pts[101].y, last.y + 2, 1e-6);
    EXPECT_EQ(d->NumDefPts, 102);
    std::vector<std::unique_ptr<EntData>> list;
    d->Explode(&list);
    EXPECT_EQ(list.size(), 1u + 51u + 2u);  // the text, every pair, the two arrowed ends
}

TEST_F(LengthDimenTest, DraggingWithoutASelectionMovesOnlyTheMiddleAcrossTheCurve) {
    auto d = Make(0.0, 1.0);
    ASSERT_EQ(d->Changed(), 1);
    Matrix3D move;
    move.Translate(0, -2, 0);
    d->Transform(XFORM_REFS_ONLY, &move);
    EXPECT_NE(d->GetDimFlags() & 0x1, 0);
    EXPECT_NEAR(d->GetFirstOffset(true), 1.5, 1e-9);
    EXPECT_NEAR(d->Pts[2].y, -1.5, 1e-9);
    EXPECT_NEAR(d->Pts[0].x, 0.0, 1e-9);
    EXPECT_NEAR(d->Pts[1].x, 10.0, 1e-9);
    EXPECT_LT(d->DPts[0].y, 0.0);
}

TEST_F(LengthDimenTest, OverDrawsTheWholeLineHorizontalBreaksItAtTheText) {
    for (uint8_t placement : {kDimTextOver, kDimTextHorizontal}) {
        SCOPED_TRACE(int(placement));
        auto d = Make(0.0, 1.0, placement);
        d->SetDisplayQuality(0);
        ASSERT_EQ(d->Changed(), 1);
        auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
        out.Reset();
        LengthDimen::Draw(*d, 1);
        // The dimension line's drawn length along X.
        double drawn = 0.0;
        for (const auto& p : zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline))
            if (p.points.size() == 2 && std::fabs(p.points[0].y - 0.5) < 1e-6 &&
                std::fabs(p.points[1].y - 0.5) < 1e-6)
                drawn += std::fabs(p.points[1].x - p.points[0].x);
        if (placement == kDimTextOver) {
            EXPECT_NEAR(drawn, 10.0, 1e-5);
        } else {
            Pt3D box[5];
            ASSERT_TRUE(d->GetTextBoxExtents(kDimBoxGrow, box));
            EXPECT_NEAR(drawn, 10.0 - std::fabs(box[3].x - box[0].x), 1e-4);
        }
    }
}

TEST_F(LengthDimenTest, DualStandardsAddTheValueInTheOtherUnit) {
    zdtest::ScopedBasePrefs prefs;
    prefs.unitType = kUnitInches;
    struct Case {
        int32_t standard;
        bool autoValue;
        const char* main;   // component 0
        const char* added;  // component 7 (null: none)
    };
    const Case cases[] = {
        {6, true, "5 [127]", nullptr},
        {6, false, "FIX [127]", nullptr},  // beside a typed text too, once
        {7, true, "5", " [127]"},
        {7, false, "FIX", " [127]"},
    };
    // A value text that is not rebuilt (tolerance mode 0 keeps it) takes the value once.
    {
        auto d = Make(0.2, 0.7, kDimTextOver, 6);
        d->SetUnits(-1);
        d->SetDecimals(3);
        d->SetDimTrailingZeros(0);
        ASSERT_EQ(d->Changed(), 1);
        ASSERT_EQ(d->Changed(), 1);
        EXPECT_STREQ(d->GetPart(0)->text, "# [127]");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.standard << " auto " << c.autoValue);
        auto d = Make(0.2, 0.7, kDimTextOver, c.standard);
        d->SetTolDisplayMode(1);  // the value text rebuilt at each layout
        d->SetUnits(-1);
        d->SetDecimals(3);
        d->SetDimTrailingZeros(0);
        if (!c.autoValue) {
            d->SetAutoValue(0);
            d->SetTextPart(0, "FIX");
        }
        ASSERT_EQ(d->Changed(), 1);
        ASSERT_EQ(d->Changed(), 1) << "a second rebuild adds nothing more";
        EXPECT_STREQ(d->GetPart(0)->text, c.main);
        TextClass* added = d->GetPart(kDimPartAdded);
        if (!c.added) {
            EXPECT_EQ(added, nullptr);
            continue;
        }
        ASSERT_NE(added, nullptr);
        EXPECT_STREQ(added->text, c.added);
        // Below the value text, the whole group centred on P2.
        Pt3D main[5], below[5], all[5];
        ASSERT_TRUE(d->GetPartTextBox(0, main));
        ASSERT_TRUE(d->GetPartTextBox(kDimPartAdded, below));
        EXPECT_LT(below[1].y, main[0].y);
        ASSERT_TRUE(d->GetTextBoxExtents(0, all));
        const Pt3D centre = PositionLerp(0.5, all[0], all[2]);
        EXPECT_NEAR(centre.x, d->Pts[2].x, 1e-9);
        EXPECT_NEAR(centre.y, d->Pts[2].y, 1e-9);
    }
}

TEST_F(LengthDimenTest, StackedFractionsStandRightOfTheWholeNumber) {
    auto d = Make(0.2, 0.725);  // 5.25
    d->SetTolDisplayMode(1);
    d->SetStackedFraction(1);
    ASSERT_EQ(d->Changed(), 1);
    TextClass* numerator = d->GetPart(kDimPartNumerator);
    TextClass* denominator = d->GetPart(kDimPartDenominator);
    ASSERT_NE(numerator, nullptr);
    ASSERT_NE(denominator, nullptr);
    ASSERT_STRNE(numerator->text, "");
    Pt3D main[5], up[5], down[5];
    ASSERT_TRUE(d->GetPartTextBox(0, main));
    ASSERT_TRUE(d->GetPartTextBox(kDimPartNumerator, up));
    ASSERT_TRUE(d->GetPartTextBox(kDimPartDenominator, down));
    EXPECT_GE(up[0].x, main[3].x - 1e-9) << "after the whole number";
    EXPECT_GT(up[0].y, down[1].y - 1e-9) << "the numerator over the denominator";
    EXPECT_NEAR(numerator->GetHeight(nullptr, true), 0.6666 * d->GetFontHeight(true), 1e-6);
}

TEST_F(LengthDimenTest, APrefixAndASuffixStandOnTheValuesBaseLine) {
    auto d = Make(0.2, 0.7);
    d->SetTextPart(kDimPartPrefix, "~");
    d->SetTextPart(kDimPartSuffix, "mm");
    ASSERT_EQ(d->Changed(), 1);
    Pt3D main[5], pre[5], suf[5], all[5];
    ASSERT_TRUE(d->GetPartTextBox(0, main));
    ASSERT_TRUE(d->GetPartTextBox(kDimPartPrefix, pre));
    ASSERT_TRUE(d->GetPartTextBox(kDimPartSuffix, suf));
    const double w6 = d->GetPart(kDimPartPrefix)->GetWidth();
    EXPECT_NEAR(suf[0].x, main[3].x, 1e-6) << "the suffix right after the value";
    EXPECT_NEAR(pre[3].x, main[0].x - 0.05 * w6, 1e-6) << "the prefix a twentieth before it";
    EXPECT_NEAR(suf[0].y, main[0].y, 1e-6);
    EXPECT_NEAR(pre[0].y, main[0].y, 1e-6);
    // The group stays about P2: the suffix's shift back and the prefix's on cancel but for the
    // prefix's gap.
    ASSERT_TRUE(d->GetTextBoxExtents(0, all));
    EXPECT_NEAR(PositionLerp(0.5, all[0], all[2]).x, d->Pts[2].x, 0.05 * w6);
}

}  // namespace
