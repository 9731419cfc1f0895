// Tests of text drawing, extents and picking against the recording draw target: text output
// while a text faces the screen, filled outlines with their holes once the view turns, the
// stroke font always as strokes, line steps, the smallest drawn height, text boxes, the
// baseline extents and the hits of a text's box, its point and a text box's corners.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "document/entity_test_support.h"
#include "document/hit_tests.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/text_class.h"
#include "entities/text_draw.h"
#include "entities/text_layout.h"
#include "entities/text_metrics.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "views/view_class.h"

namespace {

using zdtest::EntityTest;

// An "O" of the stroke font: one open stroke of three points.
const char* const kStrokeFont = "79 0.8\n1\n3 1\n0 0 0.4 1 0.8 0\n";

// Every character an "O": an outer square 0..100 with a square hole 30..70 (glyph units),
// 100 units wide; 10 pixels a character at any height; ascent 80 %.
class SquareOutlines : public TextMetrics {
public:
    bool FontAscentDescent(int16_t, int16_t pixelHeight, uint8_t, int16_t* ascent,
                           int16_t* descent) override {
        *ascent = static_cast<int16_t>(pixelHeight * 8 / 10);
        *descent = static_cast<int16_t>(pixelHeight - *ascent);
        return true;
    }
    int32_t TextWidth(const TextStyle& style, const char* text) override {
        // Dividing last means rounding down once for the whole text. At a pixel height of 12, two
        // characters are 2 * 12 * 100 / 120 = 20 pixels wide. The ratio 100 / 120 matches outlines
        // 100 units wide in a height of 120 units.
        return static_cast<int32_t>(std::strlen(text)) * style.pixelHeight * 100 / 120;
    }
    bool GlyphOutlines(const TextStyle&, const char* text, TextGlyph* records,
                       int32_t count) override {
        // Filling stops at the record count or at the end of the text, whichever comes first, so a
        // short text leaves the remaining records as they were.
        for (int32_t k = 0; k < count && text[k]; ++k) {
            TextGlyph& g = records[k];
            // The arrays come from MemAlloc and are handed over with the records; nothing in this
            // class frees them.
            g.contours = static_cast<GlyphContour*>(MemAlloc(sizeof(GlyphContour) * 2));
            g.contourCount = 2;
            // Each glyph is shifted by its place in the text, so points are relative to the text
            // and not to the character: the second hole runs from 130 to 170.
            const double x0 = 100.0 * k;
            const double sides[2][2] = {{0, 100}, {30, 70}};
            for (int c = 0; c < 2; ++c) {
                GlyphContour& contour = g.contours[c];
                // MemAlloc runs no constructor, so the contour gets its default values before
                // single fields are set.
                contour = GlyphContour{};
                contour.points = static_cast<DPt3D*>(MemAlloc(sizeof(DPt3D) * 4));
                contour.pointFlags = static_cast<uint8_t*>(MemAlloc(4));
                const double lo = sides[c][0], hi = sides[c][1];
                const double xy[4][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
                for (int q = 0; q < 4; ++q) {
                    contour.points[q] = DPt3D(static_cast<float>(x0 + xy[q][0]),
                                              static_cast<float>(xy[q][1]), 0.0f);
                    contour.pointFlags[q] = 1;
                }
                contour.pointCount = 4;
                // Both squares run in the same direction, so only this flag tells the hole from
                // the outer contour.
                contour.isHole = static_cast<uint8_t>(c);
            }
        }
        return true;
    }
};

// Drawing goes through globals: the installed metrics, the current view and the recorded events.
// The fixture points the first two at its own members and empties the third, so each test starts
// from the same state and compares events with a known view.
class TextDrawTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        PlotterFonts_LoadText(kStrokeFont, std::strlen(kStrokeFont));
        Text_InstallMetrics(&metrics_);
        // 400 x 400 pixels over the model square -10..10 seen from the top.
        view_.SetPixelRect(0, 0, 400, 400);
        // 20 units over 400 pixels make 20 pixels a unit, the factor behind the pixel numbers in
        // the tests below.
        view_.SetViewWindow(-10, -10, 0, 10, 10, 0);
        gCurrentView = &view_;
        // Clearing comes last so that nothing recorded during the setup is counted by a test.
        TestDraw_Clear();
    }
    void TearDown() override {
        // Both globals hold addresses of members that die with the fixture, so they are reset
        // before that.
        gCurrentView = nullptr;
        Text_InstallMetrics(nullptr);
        EntityTest::TearDown();
    }
    // A text of height 1 in Arial at the origin with the outline flag set.
    static void MakeOutlined(TextClass& t, const char* characters) {
        const Pt3D at(0, 0, 0);
        t.AssignPts(&at, 1);
        t.SetFontId(FindFontByName("Arial"));
        t.SetHeight(1.0, true);
        // This call sets a text apart from the plain ones below: after Changed it has glyphs,
        // whereas a text without the flag has none.
        t.SetFlagBit29(0);
        t.SetText(characters);
        // Changed follows the last setter, so that the glyphs are made from the final font, height
        // and characters.
        t.Changed();
    }
    // The view turned about its y axis through the origin.
    void Turn(double degrees) {
        Matrix3D turn;
        const Pt3D origin(0, 0, 0);
        MakeAxisRotation(&origin, Pt3D(0, 1, 0), degrees, &turn);
        // A failed ASSERT in a helper leaves only the helper, and the calling test goes on.
        ASSERT_EQ(view_.SetViewMatrix(turn), 1);
    }
    static int Count(DrawEventKind kind) { return static_cast<int>(TestDraw_EventsOf(kind).size()); }

    SquareOutlines metrics_;
    ViewClass view_;
};

TEST_F(TextDrawTest, AnOutlinedPlainTextUsesTextOutputFacingTheScreenAndFillsOnceTurned) {
    TextClass t;
    MakeOutlined(t, "O");
    ASSERT_NE(t.glyphs, nullptr);
    // Events are cleared after the text is built, so only those of the draw call are counted.
    TestDraw_Clear();
    t.DrawGeometry(1);
    EXPECT_EQ(Count(DrawEventKind::Text), 1) << "facing the screen exactly: text output";
    EXPECT_EQ(Count(DrawEventKind::FillPolygon), 0);
    const auto texts = TestDraw_EventsOf(DrawEventKind::Text);
    int16_t px = 0, py = 0;
    view_.WorldToScreen(0, 0, 0, &px, &py);
    EXPECT_EQ(texts[0].rect[0], px) << "the baseline starts at the insertion point";
    EXPECT_EQ(texts[0].rect[1], py);
    const auto fonts = TestDraw_EventsOf(DrawEventKind::Font);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].value, t.GetFontId());
    EXPECT_EQ(fonts[0].value2, 20) << "one unit of the 20-unit window over 400 pixels";

    // The text is not changed between the two draws, so the choice between text output and
    // outlines has to be made at draw time from the view.
    Turn(10.0);
    TestDraw_Clear();
    t.DrawGeometry(1);
    EXPECT_EQ(Count(DrawEventKind::Text), 0) << "turned 10 degrees: drawn from its outlines";
    const auto fills = TestDraw_EventsOf(DrawEventKind::FillPolygon);
    // The order matters: the hole is painted over the filled outer square, and the other way round
    // it would be covered.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].value, 1) << "the outer contour";
    EXPECT_EQ(fills[1].value, 20) << "the hole in the background's pattern";
    EXPECT_EQ(fills[0].mode, 1);

    // Highlighted, the fills keep the mode's magnitude.
    TestDraw_Clear();
    // A negative mode asks for highlighting, and the fill gets its absolute value: -10 arrives as
    // 10.
    t.DrawGeometry(-10);
    const auto lit = TestDraw_EventsOf(DrawEventKind::FillPolygon);
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(lit[0].mode, 10);
}

TEST_F(TextDrawTest, AStrokeFontTextIsStrokesAtAnyAngle) {
    // The flat view comes first because the turned view stays in place for the rest of the test.
    for (double turn : {0.0, 10.0}) {
        if (turn != 0.0)
            Turn(turn);
        TextClass t;
        const Pt3D at(0, 0, 0);
        t.AssignPts(&at, 1);
        t.SetFontId(kFontPlotterId);
        t.SetAngle(0);
        t.SetHeight(1.0, true);
        t.SetText("OO");
        t.Changed();
        TestDraw_Clear();
        t.DrawGeometry(1);
        EXPECT_EQ(Count(DrawEventKind::Text), 0) << turn;
        EXPECT_EQ(Count(DrawEventKind::FillPolygon), 0) << turn;
        const auto lines = TestDraw_EventsOf(DrawEventKind::Polyline);
        // Two characters of one stroke each make two polylines. Each keeps the font's three
        // points; a closed shape would need a fourth that returns to the start.
        ASSERT_EQ(lines.size(), 2u) << "one open stroke a character, " << turn;
        EXPECT_EQ(lines[0].points.size(), 3u) << "the closing segment is left out";
    }
}

TEST_F(TextDrawTest, TextOutputStepsLinesAndSkipsTinyTexts) {
    TextClass t;
    const Pt3D at(0, 0, 0);
    t.AssignPts(&at, 1);
    t.SetFontId(FindFontByName("Arial"));
    t.SetHeight(1.0, true);
    // The characters \P inside a text start a new line and are not drawn themselves.
    t.SetText("AB\\PCD");
    t.Changed();
    TestDraw_Clear();
    t.DrawGeometry(1);
    const auto texts = TestDraw_EventsOf(DrawEventKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "AB");
    EXPECT_EQ(texts[1].text, "CD");
    // Screen y grows downwards, so the second line has the larger value.
    EXPECT_EQ(texts[1].rect[1] - texts[0].rect[1], 22) << "1.1 times 20 pixels lower";
    EXPECT_EQ(texts[1].rect[0], texts[0].rect[0]);

    // 0.1 units are 2 pixels: nothing is drawn.
    t.SetHeight(0.1, true);
    t.SetText("AB");
    t.Changed();
    TestDraw_Clear();
    t.DrawGeometry(1);
    EXPECT_EQ(Count(DrawEventKind::Text), 0);
    // No font is selected either, so the size is tested before any output is prepared.
    EXPECT_EQ(Count(DrawEventKind::Font), 0);
}

TEST_F(TextDrawTest, EveryContourOfAGlyphIsDrawn) {
    // 14 contours, more than the 12 the collecting table keeps.
    std::vector<std::vector<DPt3D>> points(14);
    // The contours only borrow the storage of these vectors, which therefore have to outlive the
    // draw call. Both outer vectors get their full size up front, so the addresses taken in the
    // loop stay valid.
    std::vector<std::vector<uint8_t>> flags(14);
    std::vector<GlyphContour> contours(14);
    for (int c = 0; c < 14; ++c) {
        points[c] = {DPt3D(c, 0, 0), DPt3D(c + 0.5f, 0, 0), DPt3D(c + 0.5f, 1, 0)};
        flags[c] = {1, 1, 1};
        contours[c].points = points[c].data();
        contours[c].pointFlags = flags[c].data();
        contours[c].pointCount = 3;
    }
    TextGlyph glyph;
    glyph.contours = contours.data();
    glyph.contourCount = 14;
    TestDraw_Clear();
    TextClass_DrawGlyphs(&glyph, 1, kTextWalkFill, 1);
    // Each contour gives an outline and a fill. If the table's limit also cut the drawing short,
    // both counts would be 12.
    EXPECT_EQ(Count(DrawEventKind::Polyline), 14);
    EXPECT_EQ(Count(DrawEventKind::FillPolygon), 14);
}

TEST_F(TextDrawTest, ATextBoxWrapsItsBoxTextIntoItsCorners) {
    TextClass t;
    // The corners are the upper left and the lower right, which on screen become left, top, right
    // and bottom of the rectangle.
    const Pt3D corners[2] = {Pt3D(-5, 5, 0), Pt3D(5, -5, 0)};
    t.AssignPts(corners, 2);
    t.SetSubType(4);
    t.SetFontId(FindFontByName("Arial"));
    t.SetHeight(1.0, true);
    t.SetString("a longer text that wraps");
    t.SetBoxAlign(1);
    TestDraw_Clear();
    t.DrawGeometry(1);
    const auto boxes = TestDraw_EventsOf(DrawEventKind::TextBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "a longer text that wraps");
    EXPECT_EQ(boxes[0].mode, 1) << "centred";
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The expected corners go through the view's own conversion, so the test makes no assumption
    // about how it rounds to pixels.
    view_.WorldToScreen(-5, 5, 0, &x0, &y0);
    view_.WorldToScreen(5, -5, 0, &x1, &y1);
    EXPECT_EQ(boxes[0].rect[0], x0);
    EXPECT_EQ(boxes[0].rect[1], y0);
    EXPECT_EQ(boxes[0].rect[2], x1);
    EXPECT_EQ(boxes[0].rect[3], y1);
}

TEST_F(TextDrawTest, ExtentsGiveTheBaselineOrTheGlyphPoints) {
    TextClass plain;
    const Pt3D at(1, 2, 0);
    plain.AssignPts(&at, 1);
    plain.SetFontId(FindFontByName("Arial"));
    plain.SetHeight(1.2, true);
    plain.SetText("OO");
    plain.Changed();
    // Without glyphs the extents come from the text's width and height, the case tested first; the
    // outlined text further down takes the other way.
    ASSERT_EQ(plain.glyphs, nullptr);
    // GetExtents widens the box it is given, so it starts inside out: the first real point
    // replaces both ends. For the same reason the values are reset before each further call.
    Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
    // With -2 only the baseline counts, so y stays at 2. With 2 the height is added, which gives 2
    // + 1.2 = 3.2.
    plain.GetExtents(-2, &min, &max);
    const double w = plain.GetWidth();
    EXPECT_GT(w, 0.0);
    EXPECT_NEAR(min.x, 1, 1e-9);
    EXPECT_NEAR(min.y, 2, 1e-9);
    EXPECT_NEAR(max.x, 1 + w, 1e-9) << "the baseline";
    EXPECT_NEAR(max.y, 2, 1e-9);
    min = Pt3D(1e12, 1e12, 1e12);
    max = Pt3D(-1e12, -1e12, -1e12);
    plain.GetExtents(2, &min, &max);
    EXPECT_NEAR(max.y, 2 + 1.2, 1e-6) << "the box is a height tall";

    TextClass outlined;
    MakeOutlined(outlined, "O");
    min = Pt3D(1e12, 1e12, 1e12);
    max = Pt3D(-1e12, -1e12, -1e12);
    outlined.GetExtents(2, &min, &max);
    EXPECT_NEAR(min.x, 0, 1e-6);
    // A glyph 100 units wide at height 1 measures 100 / 120, about 0.833. The tolerance is wider
    // than for the baseline because glyph points are floats.
    EXPECT_NEAR(max.x, 100.0 / 120, 1e-5) << "the glyph points' box";
    EXPECT_NEAR(max.y, 100.0 / 120, 1e-5);
}

// A pick box of half a pixel around a model point of the top view.
std::vector<double> PickAround(const ViewClass& view, double x, double y, double halfPixels) {
    Pt3D v(x, y, 0);
    view.ProjectPoints(1, &v, 0);
    // The last argument is half the box's side in pixels, turned into view units: 20 / 400 * 2 =
    // 0.1 each way. The factor holds only for the window set in SetUp.
    const double unit = 20.0 / 400 * halfPixels;
    return {v.x - unit, v.y - unit, v.x + unit, v.y + unit};
}

TEST_F(TextDrawTest, PicksHitTheBoxThePointAndTheCornersOfATextBox) {
    TextClass t;
    const Pt3D at(0, 0, 0);
    t.AssignPts(&at, 1);
    t.SetFontId(FindFontByName("Arial"));
    t.SetHeight(1.0, true);
    t.SetText("OOOO");
    t.Changed();
    SelFilter filter;
    {
        // Inside the box, away from the point: a hit on the whole text on its plane.
        SelHit hit;
        // Four characters are 4 * 100 / 120, about 3.3 units wide, and 1 high, so (2.0, 0.4) lies
        // well inside. The hit reports the picked place on the text's plane, not the insertion
        // point.
        const std::vector<double> box = PickAround(view_, 2.0, 0.4, 2);
        EXPECT_EQ(t.HitTest(&filter, box.data(), &hit), 1);
        EXPECT_EQ(hit.kind, 3);
        EXPECT_EQ(hit.entity, &t);
        EXPECT_NEAR(hit.points[0].x, 2.0, 1e-6);
        EXPECT_NEAR(hit.points[0].y, 0.4, 1e-6);
        EXPECT_NEAR(hit.points[0].z, 0.0, 1e-6);
    }
    {
        SelHit hit;
        // The insertion point is also a corner of the text's box, so kind 1 shows that the point
        // test takes precedence over the box.
        const std::vector<double> box = PickAround(view_, 0, 0, 2);
        EXPECT_EQ(t.HitTest(&filter, box.data(), &hit), 1);
        EXPECT_EQ(hit.kind, 1) << "the insertion point through the point test";
    }
    {
        SelHit hit;
        const std::vector<double> box = PickAround(view_, 2.0, 3.0, 2);
        EXPECT_EQ(t.HitTest(&filter, box.data(), &hit), 0) << "above the box";
    }
    TextClass boxed;
    const Pt3D corners[2] = {Pt3D(-5, 5, 0), Pt3D(5, -5, 0)};
    boxed.AssignPts(corners, 2);
    boxed.SetSubType(4);
    boxed.SetString("box");
    {
        SelHit hit;
        // Points are counted from 0, so the corner at (5, -5) is index 1.
        const std::vector<double> box = PickAround(view_, 5, -5, 2);
        EXPECT_EQ(boxed.HitTest(&filter, box.data(), &hit), 1);
        EXPECT_EQ(hit.Index(0), 1) << "the second corner";
    }
}

TEST_F(TextDrawTest, AnOutlinedTextIsPickedAtAGlyphPoint) {
    TextClass t;
    MakeOutlined(t, "OO");
    SelFilter filter;
    SelHit hit;
    // The hole's corner of the second glyph, 130 glyph units along.
    const std::vector<double> box = PickAround(view_, 130.0 / 120, 30.0 / 120, 1);
    EXPECT_EQ(TextClass_HitGlyphPoints(&t, &filter, box.data(), &hit), 1);
    EXPECT_EQ(hit.entity, &t);
    EXPECT_EQ(hit.IndexCount(), 1) << "the first hit ends the test";
}

TEST_F(TextDrawTest, ATextAlongAMissingCurveDrawsNothing) {
    TextClass t;
    const Pt3D at(0, 0, 0);
    t.AssignPts(&at, 1);
    t.SetFontId(FindFontByName("Arial"));
    // Subtype 3 takes its course from a curve, and none is given here. The draw must then give up
    // entirely and not fall back to text output, outlines or strokes.
    t.SetSubType(3);
    t.SetText("OO");
    t.Changed();
    TestDraw_Clear();
    t.DrawGeometry(1);
    EXPECT_EQ(Count(DrawEventKind::Text), 0);
    EXPECT_EQ(Count(DrawEventKind::FillPolygon), 0);
    EXPECT_EQ(Count(DrawEventKind::Polyline), 0);
}

}  // namespace
