// Tests of the detail label: the label centred under the circle, the circle's point count by
// display quality, a moved label keeping its place, the whole label moved with two points
// selected, the explode into the circle's segments, and a record with too few points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "curves/line_class.h"
#include "dimensions/detail_dimen.h"
#include "dimensions/dimen_class.h"
#include "document/entity_test_support.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"

namespace {

using zdtest::EntityTest;

void ExpectAt(const Pt3D& got, const Pt3D& want, const char* what, double tol = 1e-6) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

class DetailDimenTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // A circle of radius 2 at the origin in the plane XY with the label "A" 0.25 high.
    static std::unique_ptr<DetailDimen> Make(uint8_t quality = 0) {
        auto d = std::make_unique<DetailDimen>();
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetFontNumber(kFontPlotterId);
        d->SetFontHeight(0.25, true);
        d->Header.displayQuality = quality;
        const Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0)};
        d->AssignPts(points, 2);
        d->SetTextPart(0, "A");
        d->Changed();
        return d;
    }
    static void Drag(DimenClass& d, int32_t n, const int32_t* indices, const Pt3D& by) {
        Matrix3D move;
        move.Translate(by.x, by.y, by.z);
        d.SetRefs(n, indices, 0);
        d.Transform(XFORM_REFS_ONLY, &move);
    }
};

TEST_F(DetailDimenTest, TheLabelIsCentredUnderTheCircle) {
    auto d = Make();
    const double w = StrokeFont_TextWidth("A", 0.25);
    ASSERT_EQ(d->NumDefPts, 3);
    ExpectAt(d->GetPart(0)->RefPts(0), Pt3D(-w / 2, -2.3, 0), "the label's origin");
    ExpectAt(d->Pts[2], Pt3D(-w / 2, -2.3, 0), "kept as the third point");
    // A label 0.5 wide sits at x -0.25.
    d->GetPart(0)->SetText("AB");
    const double wide = d->GetPart(0)->GetWidth();
    d->Changed();
    EXPECT_NEAR(d->Pts[2].x, -wide / 2, 1e-9);
}

TEST_F(DetailDimenTest, TheCirclesPointsFollowTheDisplayQuality) {
    const struct { uint8_t quality; int32_t points; } cases[] = {
        {0, 50}, {1, 55}, {2, 70}, {3, 95}, {4, 250}, {5, 125}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.quality));
        auto d = Make(c.quality);
        ASSERT_EQ(d->NumDPts, c.points);
        ExpectAt(Pt3D(&d->DPts[0]), Pt3D(&d->DPts[c.points - 1]), "closed");
        EXPECT_NEAR(Pt3D(&d->DPts[c.points / 2]).Length(), 2.0, 1e-5) << "on the circle";
    }
    auto d = Make(0);
    d->SetDisplayQuality(4);
    EXPECT_EQ(d->NumDPts, 250) << "rebuilt at once";
    // A kind-102 dimension of the base class (as a document reads it) does the same.
    DimenClass plain;
    plain.SetSubType(kDimDetail);
    const Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    plain.AssignPts(points, 2);
    plain.SetDisplayQuality(5);
    EXPECT_EQ(plain.NumDPts, 125);
}

TEST_F(DetailDimenTest, AMovedLabelKeepsItsPlace) {
    auto d = Make();
    const int32_t label = 2;
    const Pt3D before = d->Pts[2];
    Drag(*d, 1, &label, Pt3D(1, 0.5, 0));
    EXPECT_EQ(d->GetDimFlags() & 0x3, 0x3);
    ExpectAt(d->Pts[2], before + Pt3D(1, 0.5, 0), "where it was put");
    ExpectAt(d->GetPart(0)->RefPts(0), before + Pt3D(1, 0.5, 0), "the text with it");
    // A larger circle no longer moves it.
    const int32_t rim = 1;
    Drag(*d, 1, &rim, Pt3D(3, 0, 0));
    EXPECT_NEAR(d->Pts[1].x, 5, 1e-12);
    ExpectAt(d->Pts[2], before + Pt3D(1, 0.5, 0), "kept");
    // Centre and label selected together: the whole label moves.
    const int32_t both[2] = {0, 2};
    Drag(*d, 2, both, Pt3D(0, 1, 0));
    ExpectAt(d->Pts[0], Pt3D(0, 1, 0), "centre");
    ExpectAt(d->Pts[1], Pt3D(5, 1, 0), "rim");
    ExpectAt(d->Pts[2], before + Pt3D(1, 1.5, 0), "label");
    ExpectAt(d->GetPart(0)->RefPts(0), before + Pt3D(1, 1.5, 0), "label text");
}

TEST_F(DetailDimenTest, ExplodeGivesTheCirclesSegmentsAndTheLabel) {
    auto d = Make(0);
    std::vector<std::unique_ptr<EntData>> list;
    ASSERT_EQ(d->Explode(&list), 50);
    int32_t lines = 0, texts = 0;
    for (auto& e : list) {
        lines += dynamic_cast<LineClass*>(e.get()) ? 1 : 0;
        texts += dynamic_cast<TextClass*>(e.get()) ? 1 : 0;
    }
    EXPECT_EQ(lines, 49);
    EXPECT_EQ(texts, 1);
}

TEST_F(DetailDimenTest, ARecordWithOnePointKeepsWhatItHas) {
    DetailDimen d;
    const Pt3D centre(1, 1, 0);
    d.AssignPts(&centre, 1);
    d.SetTextPart(0, "A");
    d.Changed();
    EXPECT_EQ(d.NumDPts, 0);
    EXPECT_EQ(d.NumDefPts, 1);
    Matrix3D move;
    move.Translate(1, 0, 0);
    d.Transform(XFORM_ALL_POINTS, &move);
    ExpectAt(d.Pts[0], Pt3D(2, 1, 0), "moved");
    std::vector<std::unique_ptr<EntData>> list;
    EXPECT_EQ(d.Explode(&list), 1) << "only the label";
}

}  // namespace
