// Tests of the stroke font: the reader of "plotter.txt" (glyphs, flag modes, comments, limits,
// replaced glyphs, a missing file) and the shipped file.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "document/entity_test_support.h"
#include "entities/stroke_font.h"

namespace {

using zdtest::EntityTest;

std::string Text(const DPt3D& p) {
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
}

class StrokeFontTest : public EntityTest {
protected:
    void Load(const std::string& text) { PlotterFonts_LoadText(text.data(), text.size()); }
};

TEST_F(StrokeFontTest, AGlyphKeepsItsStrokesAdvanceAndFlags) {
    Load("# a comment\n"
         " # a comment in the second column\n"
         "65 0.8\n1\n2 1\n0 0 0.5 1\n"
         "#\n"
         "66 0.5\n2\n5 2\n0 0\n0.1 0.1 0.2 0.2\n0.3 0.3 0.4 0.4\n3 7\n1 1 1 1 1 1\n");
    const StrokeGlyph* a = StrokeFont_Glyph(65);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->strokeCount, 1);
    const GlyphStroke& s = a->strokes[0];
    ASSERT_EQ(s.pointCount, 2);
    EXPECT_EQ(Text(s.points[0]), Text(DPt3D(0, 0, 0.8f)));
    EXPECT_EQ(Text(s.points[1]), Text(DPt3D(60, 120, 0.8f)));
    EXPECT_EQ(s.flags[0], 1);
    EXPECT_EQ(s.flags[1], 1);
    EXPECT_EQ(s.flags[2], 0) << "flags past the count stay 0";
    const StrokeGlyph* b = StrokeFont_Glyph(66);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->strokeCount, 2);
    // Mode 2 alternates, any other mode is all 0; coordinates may spread over lines.
    const std::vector<uint8_t> mode2(b->strokes[0].flags, b->strokes[0].flags + 5);
    EXPECT_EQ(mode2, (std::vector<uint8_t>{1, 0, 1, 0, 1}));
    EXPECT_EQ(Text(b->strokes[0].points[4]), Text(DPt3D(0.4f * 120, 0.4f * 120, 0.5f)));
    EXPECT_EQ(b->strokes[1].flags[0], 0);
    EXPECT_EQ(b->strokes[1].pointCount, 3);
    EXPECT_DOUBLE_EQ(StrokeFont_Advance(65), 0.8f);
    // A file without a space still has one, without strokes.
    ASSERT_NE(StrokeFont_Glyph(32), nullptr);
    EXPECT_EQ(StrokeFont_Glyph(32)->strokeCount, 0);
}

TEST_F(StrokeFontTest, ALaterGlyphOfACodeReplacesTheEarlierOne) {
    Load("65 0.8\n1\n2 1\n0 0 1 1\n65 0.6\n1\n3 1\n0 0 1 1 2 2\n");
    ASSERT_NE(StrokeFont_Glyph(65), nullptr);
    EXPECT_EQ(StrokeFont_Glyph(65)->strokes[0].pointCount, 3);
    EXPECT_DOUBLE_EQ(StrokeFont_Advance(65), 0.6f);
    // The sanitizer build finds the first glyph's memory if it were not freed.
}

TEST_F(StrokeFontTest, ReadingEndsAtAValueOutsideItsRangeAndKeepsTheGlyphsBefore) {
    const std::string first = "65 0.8\n1\n2 1\n0 0 1 1\n";
    struct Case {
        std::string rest;
        const char* why;
    };
    const Case cases[] = {
        {"300 0.5\n1\n2 1\n0 0 1 1\n66 0.5\n1\n2 1\n0 0 1 1\n", "a code above 254"},
        {"-1 0.5\n1\n2 1\n0 0 1 1\n66 0.5\n1\n2 1\n0 0 1 1\n", "a negative code"},
        {"66 0.5\n11\n2 1\n0 0 1 1\n67 0.5\n1\n2 1\n0 0 1 1\n", "eleven strokes"},
        {"66 0.5\n1\n41 1\n0 0 1 1\n67 0.5\n1\n2 1\n0 0 1 1\n", "41 points"},
        {"66 0.5\n1\n-3 1\n0 0 1 1\n67 0.5\n1\n2 1\n0 0 1 1\n", "a negative point count"},
        {"66 0.5\n1\n3 1\n0 0 1", "the file ends inside the coordinates"},
    };
    for (const Case& c : cases) {
        Load(first + c.rest);
        ASSERT_NE(StrokeFont_Glyph(65), nullptr) << c.why;
        EXPECT_EQ(StrokeFont_Glyph(65)->strokes[0].pointCount, 2) << c.why;
        EXPECT_EQ(StrokeFont_Glyph(67), nullptr) << c.why;
        if (const StrokeGlyph* g = StrokeFont_Glyph(66)) {
            for (int32_t s = 0; s < g->strokeCount; ++s)
                EXPECT_LE(g->strokes[s].pointCount, kStrokeMaxPoints) << c.why;
        }
    }
}

TEST_F(StrokeFontTest, WithoutTheFileEveryCharacterIsAnEmptySpace) {
    PlotterFonts_LoadFile(dir_.file("no such plotter.txt").c_str());
    for (int32_t code = 0; code < kStrokeGlyphCodes; ++code)
        if (code != 32) {
            EXPECT_EQ(StrokeFont_Glyph(code), nullptr) << code;
        }
    ASSERT_NE(StrokeFont_Glyph(32), nullptr);
    EXPECT_EQ(StrokeFont_Glyph(32)->strokeCount, 0);
    EXPECT_DOUBLE_EQ(StrokeFont_TextWidth("ABCDE", 2.0), 2.0 * 3.5);
}

// The shipped font, read as the program reads it; the same in a German number locale.
TEST_F(StrokeFontTest, TheShippedFontHasTheCharactersTextsAndDimensionsWrite) {
    const std::string path = zdtest::SourceDir() + "/data/Environ/plotter.txt";
    auto snapshot = [] {
        std::vector<float> values;
        for (int32_t code = 0; code < kStrokeGlyphCodes; ++code) {
            const StrokeGlyph* g = StrokeFont_Glyph(code);
            if (!g)
                continue;
            values.push_back(static_cast<float>(code));
            for (int32_t s = 0; s < g->strokeCount; ++s)
                for (int32_t k = 0; k < g->strokes[s].pointCount; ++k) {
                    values.push_back(g->strokes[s].points[k].x);
                    values.push_back(g->strokes[s].points[k].y);
                }
        }
        return values;
    };
    PlotterFonts_LoadFile(path.c_str());
    std::vector<int32_t> codes;
    for (int32_t c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (int32_t c : {161, 0xB1, 0xD8})
        codes.push_back(c);
    for (int32_t code : codes) {
        const StrokeGlyph* g = StrokeFont_Glyph(code);
        ASSERT_NE(g, nullptr) << code;
        EXPECT_TRUE(code == 32 || g->strokeCount > 0) << code;
        for (int32_t s = 0; s < g->strokeCount; ++s)
            EXPECT_LE(g->strokes[s].pointCount, kStrokeCopyPoints) << code;
        EXPECT_GT(StrokeFont_Advance(static_cast<unsigned char>(code)), 0.1) << code;
    }
    // A capital stands one height tall on the baseline.
    float top = 0.0f, bottom = 1000.0f;
    const StrokeGlyph* h = StrokeFont_Glyph('H');
    for (int32_t s = 0; s < h->strokeCount; ++s)
        for (int32_t k = 0; k < h->strokes[s].pointCount; ++k) {
            top = std::max(top, h->strokes[s].points[k].y);
            bottom = std::min(bottom, h->strokes[s].points[k].y);
        }
    EXPECT_NEAR(top, 120.0f, 0.01f);
    EXPECT_NEAR(bottom, 0.0f, 0.01f);
    const std::vector<float> plain = snapshot();
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        PlotterFonts_LoadFile(path.c_str());
        EXPECT_EQ(snapshot(), plain) << "read the same with a decimal comma locale";
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
}

}  // namespace
