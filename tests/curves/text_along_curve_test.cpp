// Texts laid out along a curve: the first character at the curve's start, a space one height
// on, every character's x along the tangent and one roll for all, and a text whose curve is
// gone keeps empty records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "curves/line_class.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/text_class.h"

namespace {

// "A" one stroke up to the right and "I" one upright stroke, both from the baseline.
const char* const kFont = "65 0.8\n1\n2 1\n0 0 0.5 1\n73 0.3\n1\n2 1\n0 0 0 1\n";

class TextAlongCurve : public zdtest::EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        PlotterFonts_LoadText(kFont, std::strlen(kFont));
    }
    // A stroke-font text of height 1 along the curve, the up hint +y.
    TextClass* Along(EntData* curve, const char* characters) {
        auto* t = new TextClass();
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0)};
        t->AssignPts(pts, 3);
        t->SetFontId(kFontPlotterId);
        t->SetHeight(1.0, true);
        t->SetSubType(3);
        t->SetText(characters);
        DocEntities()->Add(t);
        if (curve)
            LinkMgr::AddLink(curve, t, LINK_TEXT_CURVE, 0, 1);
        t->Changed();
        return t;
    }
    static Pt3D Point(const TextClass* t, int g, int q) {
        const DPt3D& p = t->glyphs[g].contours[0].points[q];
        return Pt3D(p.x, p.y, p.z);
    }
};

TEST_F(TextAlongCurve, CharactersFollowALineFromItsStart) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    DocEntities()->Add(line);
    TextClass* t = Along(line, "A A");
    ASSERT_EQ(t->glyphCount, 3);
    ASSERT_EQ(t->glyphs[0].contourCount, 1);
    const Pt3D a0 = Point(t, 0, 0), a1 = Point(t, 0, 1);
    EXPECT_NEAR((a0 - Pt3D(0, 0, 0)).Length(), 0.0, 1e-6) << "at the curve's start";
    EXPECT_GT(a1.x, a0.x) << "glyph x along the tangent";
    EXPECT_GT(a1.y, a0.y + 1e-3) << "rolled upright towards the hint";
    EXPECT_NEAR(a1.z, 0.0, 1e-6);
    // The second A: after the first one's width times 1.075 and one height for the space.
    const double width = a1.x - a0.x;
    const Pt3D b0 = Point(t, 2, 0), b1 = Point(t, 2, 1);
    EXPECT_NEAR(b0.x, width * 1.075 + 1.0, 1e-6);
    EXPECT_NEAR(b0.y, 0.0, 1e-6);
    EXPECT_NEAR((b1 - b0).x, a1.x - a0.x, 1e-6) << "the same roll";
    EXPECT_NEAR((b1 - b0).y, a1.y - a0.y, 1e-6);
}

TEST_F(TextAlongCurve, AStrokeWithoutWidthAdvancesByItsBoxDiagonal) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    DocEntities()->Add(line);
    TextClass* t = Along(line, "II");
    ASSERT_EQ(t->glyphCount, 2);
    // "I", a stroke of no width, measures its box's diagonal (one height) as its width.
    const Pt3D first = Point(t, 0, 0), second = Point(t, 1, 0);
    EXPECT_NEAR((second - first).Length(), 1.0 * 1.075, 1e-6);
}

TEST_F(TextAlongCurve, WithoutItsCurveATextKeepsEmptyRecords) {
    TextClass* t = Along(nullptr, "AA");
    ASSERT_EQ(t->glyphCount, 2);
    for (int g = 0; g < 2; ++g)
        for (int c = 0; c < t->glyphs[g].contourCount; ++c)
            EXPECT_EQ(t->glyphs[g].contours[c].pointCount, 0);
}

}  // namespace
