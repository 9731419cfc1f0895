// Tests of the readable texts of dimensions in drawing views: the stroke glyphs mirrored in the
// text's plane where the view would show them reversed or upside down.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "dimensions/dimen_class.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "entities/stroke_font.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"

namespace {

using zdtest::EntityTest;

// Compares the stroke points of a dimension's text before and after a drawing view is linked to
// it. Make builds the dimension outside any view, GlyphPoints records its strokes, InView adds the
// link, and then either Changed or a direct MirrorTextForView call lets the view act on the
// glyphs. The expected points are the recorded ones, reflected through the centre of the text's
// box where a mirroring is due.
std::vector<DPt3D> GlyphPoints(const TextClass& t) {
    std::vector<DPt3D> points;
    for (int32_t k = 0; k < t.glyphCount; ++k)
        for (int32_t c = 0; c < t.glyphs[k].contourCount; ++c)
            for (int32_t j = 0; j < t.glyphs[k].contours[c].pointCount; ++j)
                points.push_back(t.glyphs[k].contours[c].points[j]);
    return points;
}

// The axis passes through the origin. About Y, (x, y, z) goes to (-x, y, -z), which shows the
// plane from behind; about Z it goes to (-x, -y, z), which shows it upside down.
Matrix3D HalfTurnAbout(const Pt3D& axis) {
    const Pt3D origin(0, 0, 0);
    Matrix3D m;
    MakeAxisRotation(&origin, axis, 180.0, &m);
    return m;
}

// Two glyphs of one slanted and one upright stroke: "A" (advance 0.8) and "B" (0.6).
const char* const kFont =
    "65 0.8\n1\n3 1\n0 0 0.5 1 0.7 0.2\n"
    "66 0.6\n1\n2 1\n0 0 0 1\n";

class DimMirrorTextTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        PlotterFonts_LoadText(kFont, std::strlen(kFont));
    }
    void TearDown() override {
        // The link has to go while the dimension still exists, as view_ outlives it. The dimension
        // in turn goes before the stroke fonts are freed. d_ is null if a test ended before Make.
        if (d_)
            LinkMgr::Unlink(&view_, d_.get());
        d_.reset();
        PlotterFonts_Free();
        EntityTest::TearDown();
    }
    // A horizontal dimension in the XY plane whose value text is in the stroke font.
    DimenClass& Make(int16_t font = 32000) {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1);
        // Assigning here destroys the previous dimension, so a reference from an earlier Make is
        // no longer valid and the view must be unlinked from it first.
        d_ = std::make_unique<HVPDim>(&record);
        d_->Header.subtype = kDimHorizontal;
        d_->SetFontNumber(font);
        d_->SetTextPlacement(kDimTextOver);
        // Turns the automatic value off, so that the text stays "AB" and uses the two glyphs of
        // the test font instead of showing the measured length.
        d_->SetAutoValue(0);
        d_->SetTextPart(0, "AB");
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)};
        d_->AssignPts(pts, 3);
        HVPDim::UpdateExtensions(*d_);
        // An ASSERT cannot be used here, because it returns without a value and this function
        // returns a reference.
        EXPECT_EQ(d_->Changed(), 1);
        return *d_;
    }
    void InView(const Matrix3D* transform) {
        if (transform)
            view_.SetViewTransform(*transform);
        LinkMgr::AddLink(&view_, d_.get(), LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    }
    AuxViewClass view_;
    std::unique_ptr<HVPDim> d_;
};

TEST_F(DimMirrorTextTest, TheViewDecidesWhichWayTheStrokesAreMirrored) {
    struct Case {
        const char* name;
        bool inView;
        bool withTransform;
        Matrix3D transform;
        bool mirrorX, mirrorY;
    };
    // The order matters: view_ is shared by all rounds and keeps the last transform it was given,
    // so the row without one has to come before those that set it.
    const Case cases[] = {
        {"no drawing view", false, false, Matrix3D(), false, false},
        {"a view without its view record", true, false, Matrix3D(), false, false},
        {"seen from the front", true, true, Matrix3D(), false, false},
        {"seen from behind", true, true, HalfTurnAbout(Pt3D(0, 1, 0)), true, false},
        {"upside down", true, true, HalfTurnAbout(Pt3D(0, 0, 1)), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DimenClass& d = Make();
        TextClass* t = d.GetPart(0);
        ASSERT_NE(t, nullptr);
        // Taken while no view is linked, so these are the strokes as they stand unmirrored.
        const std::vector<DPt3D> before = GlyphPoints(*t);
        ASSERT_FALSE(before.empty());
        const Pt3D at = t->RefPts(0);
        if (c.inView)
            InView(c.withTransform ? &c.transform : nullptr);
        ASSERT_EQ(d.Changed(), 1);
        const std::vector<DPt3D> after = GlyphPoints(*t);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(t->RefPts(0).x, at.x) << "the insertion point stays";
        EXPECT_EQ(t->RefPts(0).y, at.y);
        const double cx = at.x + t->GetWidth() / 2;
        const double cy = at.y + t->GetHeight(nullptr, true) / 2;
        for (size_t i = 0; i < before.size(); ++i) {
            // Reflection about the box's centre: with a box from x = 1 to 3, cx is 2 and a point
            // at 1.5 lands at 2.5. The box itself does not move, which is why the insertion point
            // stays.
            const double wantX = c.mirrorX ? 2 * cx - before[i].x : before[i].x;
            const double wantY = c.mirrorY ? 2 * cy - before[i].y : before[i].y;
            EXPECT_NEAR(after[i].x, wantX, 1e-5) << i;
            EXPECT_NEAR(after[i].y, wantY, 1e-5) << i;
            EXPECT_NEAR(after[i].z, before[i].z, 1e-5) << "in the text's plane";
        }
        // The next round's Make destroys this dimension, so the link is removed first.
        LinkMgr::Unlink(&view_, d_.get());
    }
}

TEST_F(DimMirrorTextTest, OtherFontsAreLeftAlone) {
    DimenClass& d = Make(1);
    TextClass* t = d.GetPart(0);
    ASSERT_NE(t, nullptr);
    // A text in this font may have no glyph array, in which case both lists are empty and only the
    // return value is tested. Where there are glyphs, they are compared exactly, since nothing may
    // have touched them.
    const std::vector<DPt3D> before = t->glyphs ? GlyphPoints(*t) : std::vector<DPt3D>();
    const Matrix3D behind = HalfTurnAbout(Pt3D(0, 1, 0));
    InView(&behind);
    EXPECT_EQ(d.MirrorTextForView(), 1);
    const std::vector<DPt3D> after = t->glyphs ? GlyphPoints(*t) : std::vector<DPt3D>();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].y, before[i].y);
    }
}

// A text upside down in the XY plane (X = -x, Y = -y): turned onto the world axes, mirrored both
// ways and turned back, so that each stroke point is reflected through the centre of the text's
// box, which lies half the width and height back from the insertion point.
TEST_F(DimMirrorTextTest, AnUpsideDownTextIsTurnedMirroredAndTurnedBack) {
    DimenClass& d = Make();
    TextClass* t = d.GetPart(0);
    t->xAxis = Pt3D(-1, 0, 0);
    t->yAxis = Pt3D(0, -1, 0);
    // Still X cross Y with both axes reversed, so the text is turned within its plane and not
    // flipped over.
    t->normal = Pt3D(0, 0, 1);
    t->SetAngle(0.0);
    // Rebuilds the strokes along the new axes, so the points recorded next are already upside
    // down.
    t->Changed();
    const std::vector<DPt3D> before = GlyphPoints(*t);
    ASSERT_FALSE(before.empty());
    const Matrix3D identity;
    InView(&identity);  // s = (-1, -1, 1)
    EXPECT_EQ(d.MirrorTextForView(), 1);
    const std::vector<DPt3D> after = GlyphPoints(*t);
    const Pt3D at = t->RefPts(0);
    // The text runs towards negative x and y, hence the minus: inserted at x = 5 with width 2, its
    // box spans 3 to 5, cx is 4, and a point at 4.5 moves to 3.5.
    const double cx = at.x - t->GetWidth() / 2;
    const double cy = at.y - t->GetHeight(nullptr, true) / 2;
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].x, 2 * cx - before[i].x, 1e-5) << i;
        EXPECT_NEAR(after[i].y, 2 * cy - before[i].y, 1e-5) << i;
    }
}

} // namespace
