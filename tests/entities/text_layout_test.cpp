// Tests of text layout: lines and their breaks, widths, the stroke glyphs placed on the
// baseline, the fallback of a font without outlines, and the walk of a glyph contour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/entity_test_support.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/text_class.h"
#include "entities/text_layout.h"
#include "entities/text_metrics.h"

namespace {

using zdtest::EntityTest;

// A stroke font of three glyphs: "A" (advance 0.8, one stroke up to the right), "B" (0.6, one
// upright stroke) and the degree sign's circle 161 (0.4, a dot).
const char* const kFont =
    "65 0.8\n1\n2 1\n0 0 0.5 1\n"
    "66 0.6\n1\n2 1\n0 0 0 1\n"
    "161 0.4\n1\n2 1\n0.1 0.8 0.2 0.9\n";

// The three-glyph stroke font is loaded before each test, so expected coordinates can be worked
// out by hand from its advances 0.8, 0.6 and 0.4. Make lays a text out from it, and First reads
// where one of its glyphs landed.
class TextLayoutTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        PlotterFonts_LoadText(kFont, std::strlen(kFont));
    }
    // A stroke-font text one unit high at (10, 20, 0).
    static void Make(TextClass& t, const char* characters) {
        // Font, angle, height, point and text are set before RegenerateGlyphs, because the glyph
        // points it leaves are already placed and scaled in drawing coordinates.
        t.SetFontId(kFontPlotterId);
        t.SetAngle(0);
        t.style.height = 1.0f;
        const Pt3D at(10, 20, 0);
        t.AssignPts(&at, 1);
        t.SetText(characters);
        t.RegenerateGlyphs();
    }
    static Pt3D First(const TextClass& t, int32_t glyph) {
        // The glyph must have a contour: break characters have none and cannot be asked for. A's
        // and B's strokes start at their glyph's origin, so for them this is the pen position;
        // glyph 161 starts 0.1 to the right and 0.8 up.
        const DPt3D& p = t.glyphs[glyph].contours[0].points[0];
        return Pt3D(p.x, p.y, p.z);
    }
};

::testing::AssertionResult Near(const Pt3D& p, double x, double y) {
    // Only x and y are compared. The tolerance is ten times finer than 0.0001, the width expected
    // of an empty text's box, so that box can still be told from one of no width.
    if (std::fabs(p.x - x) < 1e-5 && std::fabs(p.y - y) < 1e-5)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") is not (" << x << ", " << y << ")";
}

TEST_F(TextLayoutTest, LinesBreakAtBackslashPAndCarriageReturnLineFeed) {
    EXPECT_EQ(SplitTextLines("A\\PB"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(SplitTextLines("A\r\nB\\P"), (std::vector<std::string>{"A", "B", ""}))
        << "a break at the end opens an empty line";
    EXPECT_EQ(SplitTextLines("A\\"), (std::vector<std::string>{"A\\"}))
        << "a backslash at the last character is a character";
    EXPECT_EQ(SplitTextLines(""), (std::vector<std::string>{""}));
    // The second argument caps the number of lines: of a, b and c the first two stay.
    EXPECT_EQ(SplitTextLines("a\\Pb\\Pc", 2).size(), 2u) << "lines past the capacity are dropped";
    // ABC and XYZ are equally long; the first of them wins.
    EXPECT_EQ(LongestTextLine("AB\\PABC\\PXYZ"), "ABC");
    // Only backslash-P separates lines in this function, while SplitTextLines also splits at CR
    // LF. Widths follow this one, as the CR LF text below shows.
    EXPECT_EQ(LongestTextLine("AB\r\nABC"), "AB\r\nABC") << "CR LF alone is one line here";

    TextClass t(Pt3D(0, 0, 0));
    Make(t, "A\\PB");
    // Each character has a glyph record, the two of the break included: A is 0, the backslash 1, P
    // 2 and B 3.
    ASSERT_EQ(t.glyphCount, 4);
    EXPECT_TRUE(Near(First(t, 0), 10, 20));
    EXPECT_EQ(t.glyphs[1].contourCount, 0) << "the break characters lose their contours";
    EXPECT_EQ(t.glyphs[2].contourCount, 0);
    EXPECT_TRUE(Near(First(t, 3), 10, 19)) << "B one height lower, at the margin";
    EXPECT_NEAR(t.GetWidth(), 0.8, 1e-6) << "the longest line";

    TextClass crlf(Pt3D(0, 0, 0));
    Make(crlf, "A\r\nB");
    EXPECT_TRUE(Near(First(crlf, 3), 10, 19)) << "glyphs on two lines";
    // CR and LF each count 0.7, as much as a space, which makes 2.8 in all.
    EXPECT_NEAR(crlf.GetWidth(), 0.8 + 0.7 + 0.7 + 0.6, 1e-6) << "but measured as one line";

    TextClass indented(Pt3D(0, 0, 0));
    Make(indented, "A\\P  B");
    // B is character 5, after A, the backslash, P and two blanks. The blanks after the break are
    // kept, at 0.7 each.
    EXPECT_TRUE(Near(First(indented, 5), 10 + 1.4, 19)) << "two blanks indent by 1.4 heights";
}

TEST_F(TextLayoutTest, WidthsFollowAdvancesSpacesAndTheWidthFactor) {
    TextClass ab(Pt3D(0, 0, 0)), spaced(Pt3D(0, 0, 0)), wide(Pt3D(0, 0, 0));
    Make(ab, "AB");
    Make(spaced, "A B");
    // Taking the width of AB away leaves just what the space adds.
    EXPECT_NEAR(spaced.GetWidth() - ab.GetWidth(), 0.7, 1e-6);
    EXPECT_TRUE(Near(First(ab, 1), 10.8, 20)) << "B after A's advance";
    // The length of xAxis is the width factor. It is set before Make, which builds the glyphs with
    // it.
    wide.xAxis = Pt3D(2, 0, 0);
    Make(wide, "AB");
    EXPECT_NEAR(wide.GetWidth(), 2 * ab.GetWidth(), 1e-6);
    EXPECT_TRUE(Near(First(wide, 1), 10 + 2 * 0.8, 20)) << "glyphs twice as wide";
    // A's stroke ends at (0.5, 1) in the font. The factor 2 takes x to 10 + 1 = 11 and leaves y at
    // 21.
    const DPt3D& top = wide.glyphs[0].contours[0].points[1];
    EXPECT_NEAR(top.x, 10 + 2 * 0.5, 1e-5);
    EXPECT_NEAR(top.y, 21, 1e-5) << "and as high as before";
    // The degree sign is drawn with glyph 161 but measured by its own advance (a space's).
    TextClass degree(Pt3D(0, 0, 0));
    // The literal is in two parts because a hex escape takes in every hex digit that follows, and
    // A is one.
    Make(degree, "\xB0" "A");
    ASSERT_EQ(degree.glyphs[0].contourCount, 1);
    EXPECT_TRUE(Near(First(degree, 0), 10.1, 20.8));
    // Drawing moves on by 161's 0.4, measuring by 0.7. The measured width of 1.5 is therefore 0.3
    // more than the 0.4 + 0.8 that the glyphs take up.
    EXPECT_TRUE(Near(First(degree, 1), 10.4, 20)) << "placed after 161's advance";
    EXPECT_NEAR(degree.GetWidth(), 0.7 + 0.8, 1e-6);
    // A turned text turns its glyphs about the normal through its point.
    TextClass turned(Pt3D(0, 0, 0));
    turned.SetFontId(kFontPlotterId);
    // Make would set the angle back to 0, so this text is set up by hand.
    turned.SetAngle(90);
    turned.style.height = 1.0f;
    turned.SetText("B");
    const Pt3D origin(0, 0, 0);
    turned.AssignPts(&origin, 1);
    turned.RegenerateGlyphs();
    // B's upright stroke ends at (0, 1); a quarter turn counter-clockwise takes that to (-1, 0).
    const DPt3D& up = turned.glyphs[0].contours[0].points[1];
    EXPECT_NEAR(up.x, -1, 1e-5);
    EXPECT_NEAR(up.y, 0, 1e-5);
}

TEST_F(TextLayoutTest, TheBoxCoversTheLinesTheWidthAndTheHeight) {
    struct Case {
        const char* text;
        double angle;
        Pt3D corners[4];  // from the start of the first baseline's line downwards, counter-clockwise
        const char* why;
    };
    // AB is 0.8 + 0.6 = 1.4 wide. The second line of A\PB lowers the bottom edge from 20 to 19.
    // For the turned B the unturned offsets (0, 1), (0.6, 1) and (0.6, 0) become (-1, 0), (-1,
    // 0.6) and (0, 0.6) from the point (10, 20).
    const Case cases[] = {
        {"AB", 0, {{10, 20, 0}, {10, 21, 0}, {11.4, 21, 0}, {11.4, 20, 0}}, "one line"},
        {"A\\PB", 0, {{10, 19, 0}, {10, 21, 0}, {10.8, 21, 0}, {10.8, 19, 0}},
         "two lines: two heights tall, the longest line wide"},
        {"A\r\nB", 0, {{10, 20, 0}, {10, 21, 0}, {12.8, 21, 0}, {12.8, 20, 0}}, "CR LF: one line"},
        {"", 0, {{10, 20, 0}, {10, 21, 0}, {10.0001, 21, 0}, {10.0001, 20, 0}}, "empty"},
        {"B", 90, {{10, 20, 0}, {9, 20, 0}, {9, 20.6, 0}, {10, 20.6, 0}}, "turned about the point"},
    };
    for (const Case& c : cases) {
        TextClass t(Pt3D(0, 0, 0));
        Make(t, c.text);
        // Set after Make, which resets the angle to 0; the box has to follow the angle as it now
        // stands.
        t.SetAngle(c.angle);
        Pt3D box[5];
        // Five points are filled in: the four corners, then the first again to close the outline.
        ASSERT_EQ(t.ComputeLayout(box), 1) << c.why;
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(Near(box[k], c.corners[k].x, c.corners[k].y)) << c.why << " " << k;
        EXPECT_TRUE(Near(box[4], box[0].x, box[0].y)) << c.why;
    }
    // A text box is its corners, point 0 where the first line starts.
    TextClass boxed(Pt3D(0, 0, 0));
    boxed.SetSubType(4);
    // Two opposite corners, upper left and lower right. The box comes from them alone, with no
    // text or height set here.
    const Pt3D corners[2] = {Pt3D(0, 5, 0), Pt3D(6, 3, 0)};
    boxed.AssignPts(corners, 2);
    Pt3D box[5];
    ASSERT_EQ(boxed.ComputeLayout(box), 1);
    const Pt3D want[5] = {{0, 3, 0}, {0, 5, 0}, {6, 5, 0}, {6, 3, 0}, {0, 3, 0}};
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(Near(box[k], want[k].x, want[k].y)) << k;
}

// Metrics that refuse every request for outlines and note the style flags of each, so the order of
// the attempts can be checked afterwards.
class NoOutlines : public TextMetrics {
public:
    bool GlyphOutlines(const TextStyle& style, const char*, TextGlyph*, int32_t) override {
        flagsAsked.push_back(style.flags);
        return false;
    }
    std::vector<int> flagsAsked;
};

TEST_F(TextLayoutTest, AFontWithoutOutlinesIsAskedWithoutItsStyleThenDrawnInStrokes) {
    NoOutlines metrics;
    Text_InstallMetrics(&metrics);
    const int16_t arial = FindFontByName("Arial");
    TextClass t(Pt3D(0, 0, 0));
    t.SetFontId(arial);
    t.SetFontFlags(kTextBold | kTextItalic);
    t.SetAngle(15);  // a transformed text is laid out from outlines
    ASSERT_EQ(t.IsSubType(255), 2);
    t.SetText("AB");
    t.RegenerateGlyphs();
    Text_InstallMetrics(nullptr);
    // Two requests were made: one with bold and italic, then one with no flags. Strokes are used
    // after the second is refused as well.
    EXPECT_EQ(metrics.flagsAsked, (std::vector<int>{kTextBold | kTextItalic, 0}));
    EXPECT_EQ(t.GetStyleFlags(), 0) << "the flags stay cleared";
    EXPECT_EQ(t.GetFontId(), arial) << "the text keeps its font";
    ASSERT_EQ(t.glyphCount, 2);
    EXPECT_EQ(t.glyphs[0].contourCount, 1) << "the stroke glyph of A";
    // A plain text in an outline font without the outline flag gets no glyphs at all.
    TextClass plain(Pt3D(0, 0, 0));
    plain.SetFontId(arial);
    plain.SetText("AB");
    plain.RegenerateGlyphs();
    // The pointer is null rather than an empty array, so code that reads glyphs has to test it
    // first.
    EXPECT_EQ(plain.glyphs, nullptr);
}

// ---- contour walks ----------------------------------------------------------------------

GlyphContour Square(std::vector<DPt3D>& pts, std::vector<uint8_t>& flags) {
    // The contour only borrows both vectors: they must outlive it and must not be resized. The
    // points are assigned before their address is taken, and flags must already hold four entries.
    pts = {DPt3D(0, 0, 0), DPt3D(10, 0, 0), DPt3D(10, 10, 0), DPt3D(0, 10, 0)};
    GlyphContour c;
    c.points = pts.data();
    c.pointFlags = flags.data();
    c.pointCount = 4;
    return c;
}

TEST_F(TextLayoutTest, EachRowOfTheSegmentRulesGivesItsSegment) {
    struct Row {
        std::vector<uint8_t> flags;  // points 0 to 3 (3 is the point before 0)
        int16_t result;
        Pt3D a, b, c;
        int32_t step;
    };
    // Flag 1 is a point on the curve, 0 a control point; between two neighbouring controls lies an
    // implied point halfway. In {1, 0, 0, 1} the spline from (0, 0) with control (10, 0) ends
    // halfway between points 1 and 2, at (10, 5), and the index moves by 1 so that point 2 is the
    // next control. Ending on a real point after a control moves it by 2. Result 1 is a line, with
    // b and c both its end; 2 is a quadratic spline.
    const Row rows[] = {
        {{1, 1, 0, 0}, 1, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, 1},
        {{1, 1, 1, 1}, 1, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, 1},
        {{1, 0, 1, 1}, 2, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, 2},
        {{1, 0, 0, 1}, 2, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, 1},
        {{0, 0, 1, 1}, 2, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, 2},
        {{0, 0, 0, 1}, 2, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, 1},
        {{0, 1, 0, 1}, 2, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}, 1},
        {{0, 1, 0, 0}, 2, {0, 5, 0}, {0, 0, 0}, {10, 0, 0}, 1},
    };
    for (const Row& row : rows) {
        std::vector<DPt3D> pts;
        std::vector<uint8_t> flags = row.flags;
        const GlyphContour c = Square(pts, flags);
        int32_t i = 0;
        Pt3D a, b, e;
        // The flags as digits, such as 1001, name the failing row. to_string takes the small
        // integers as numbers, not as characters.
        const std::string what = std::to_string(row.flags[0]) + std::to_string(row.flags[1]) +
                                 std::to_string(row.flags[2]) + std::to_string(row.flags[3]);
        EXPECT_EQ(GlyphContour_NextSegment(&c, &i, &a, &b, &e), row.result) << what;
        EXPECT_TRUE(Near(a, row.a.x, row.a.y)) << what;
        EXPECT_TRUE(Near(b, row.b.x, row.b.y)) << what;
        EXPECT_TRUE(Near(e, row.c.x, row.c.y)) << what;
        EXPECT_EQ(i, row.step) << what;
    }
}

TEST_F(TextLayoutTest, ContoursWalkClosedAndShortOnesGiveNothing) {
    std::vector<DPt3D> pts;
    std::vector<uint8_t> flags{1, 1, 1, 1};
    GlyphContour c = Square(pts, flags);
    int32_t i = 0;
    Pt3D a, b, e, start;
    int segments = 0;
    // The caller ends the walk once a segment arrives where the first one began. That start is
    // taken from the first segment, not from point 0, since a contour may begin at an implied
    // midpoint.
    while (GlyphContour_NextSegment(&c, &i, &a, &b, &e) != 0) {
        if (segments++ == 0)
            start = a;
        if (std::fabs(e.x - start.x) < 1e-6 && std::fabs(e.y - start.y) < 1e-6)
            break;
    }
    EXPECT_EQ(segments, 4) << "the last side closes the square";
    i = 4;
    EXPECT_EQ(GlyphContour_NextSegment(&c, &i, &a, &b, &e), 0) << "an index at the count";
    c.pointCount = 1;
    // The index goes back to 0, so that the result comes from the point count and not from the
    // index left at 4.
    i = 0;
    EXPECT_EQ(GlyphContour_NextSegment(&c, &i, &a, &b, &e), 0) << "one point";
    EXPECT_EQ(GlyphContour_NextSegment(nullptr, &i, &a, &b, &e), 0);
}

// A glyph's outline collected rather than drawn: a square of lines as its corners around, a
// contour of two quadratic splines as 5 samples of each, the hole flag kept; no glyph at an
// index outside the records.
TEST_F(TextLayoutTest, AGlyphsOutlineIsCollectedContourByContour) {
    std::vector<DPt3D> squarePts;
    std::vector<uint8_t> lineFlags{1, 1, 1, 1};
    GlyphContour contours[2] = {Square(squarePts, lineFlags), {}};
    // A lens: on-curve (0, 0), control (5, 5), on-curve (10, 0), control (5, -5).
    std::vector<DPt3D> lensPts{DPt3D(0, 0, 0), DPt3D(5, 5, 0), DPt3D(10, 0, 0), DPt3D(5, -5, 0)};
    std::vector<uint8_t> lensFlags{1, 0, 1, 0};
    contours[1].points = lensPts.data();
    contours[1].pointFlags = lensFlags.data();
    contours[1].pointCount = 4;
    contours[1].isHole = 1;
    TextGlyph glyph;
    glyph.contours = contours;
    glyph.contourCount = 2;
    TextClass text;
    text.glyphs = &glyph;
    text.glyphCount = 1;
    // The records are the test's own: the text lets go of them whatever happens.
    struct Release {
        // Locals are destroyed in reverse order, so this runs before the text's own destructor,
        // also when a failing ASSERT leaves the test early.
        TextClass& t;
        ~Release() {
            t.glyphs = nullptr;
            t.glyphCount = 0;
        }
    } release{text};
    // The list starts with one entry, so a size of 2 afterwards shows that old contents are
    // replaced, not added to.
    std::vector<TextClass::CollectedContour> outlines(1);
    ASSERT_EQ(text.GetGlyphOutline(0, &outlines), 2);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_FALSE(outlines[0].hole);
    const double square[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    ASSERT_EQ(outlines[0].points.size(), 5u) << "the corners, the first again at the end";
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(Near(outlines[0].points[static_cast<size_t>(k)], square[k][0], square[k][1])) << k;
    EXPECT_TRUE(outlines[1].hole);
    ASSERT_EQ(outlines[1].points.size(), 9u) << "5 samples a spline, the shared end once";
    // At the middle a quadratic spline is a quarter of each end plus half the control: x = 2.5 +
    // 2.5 = 5, y = 0.5 * 5 = 2.5.
    EXPECT_TRUE(Near(outlines[1].points[2], 5, 2.5)) << "the first spline's middle";
    EXPECT_TRUE(Near(outlines[1].points[4], 10, 0));
    EXPECT_TRUE(Near(outlines[1].points[6], 5, -2.5));
    EXPECT_TRUE(Near(outlines[1].points[8], 0, 0));
    // Index 1 is one past the only record. The two contours of the earlier call are cleared as
    // well.
    EXPECT_EQ(text.GetGlyphOutline(1, &outlines), 0);
    EXPECT_TRUE(outlines.empty());
    text.glyphs = nullptr;
    text.glyphCount = 0;
    EXPECT_EQ(text.GetGlyphOutline(0, &outlines), 0);
}

}  // namespace
