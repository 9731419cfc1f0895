// Texts of drawings: the program's 8-bit code pages at the converters' boundary, invalid UTF-8,
// the "\U+" and "\M+" escapes, the drawing code pages by name and the cuts by characters.
#include "files/drawing/text_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace drawing {
namespace {

TEST(DrawingText, DatabaseTextsBecomeTheProgramsCodePageWithQuestionMarksForTheRest) {
    struct Row {
        const char* text;  // as a drawing holds it, escapes decoded first
        int codePage;
        std::string program;
    };
    const Row rows[] = {
        {"\\U+00B0", 1252, "\xB0"},
        {"\\U+0416", 1252, "?"},
        {"\\U+0416", 1251, "\xC6"},
        {"caf\xC3\xA9", 1252, "caf\xE9"},
        {"\xE2\x82\xAC", 1252, "\x80"},
        {"\xE2\x82\xAC", 1251, "\x88"},
        {"50\\U+00B1", 936, "50\xB1"},  // any other code page is taken as 1252
        // Invalid UTF-8: every bad byte is one '?'.
        {"a\xFF" "b", 1252, "a?b"},
        {"\xC3(", 1252, "?("},
        {"\xE2\x82", 1252, "??"},
        {"\xC0\xAF", 1252, "??"},
        {"\xED\xA0\x80", 1252, "???"},
        {"\xF4\x90\x80\x80", 1252, "????"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(toProgramText(decodeEscapes(row.text), row.codePage), row.program) << row.text;

    // A sequence cut off by the end of the text is not completed from the memory after it.
    const std::string buffer = "x\xC3\xA9";
    EXPECT_EQ(toProgramText(std::string_view(buffer.data(), 2)), "x?");
    EXPECT_EQ(sanitizeUtf8(std::string_view(buffer.data(), 2)), "x?");

    // And back.
    EXPECT_EQ(fromProgramText("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(fromProgramText("\xC6", 1251), "\xD0\x96");
    EXPECT_EQ(fromProgramText("\x81"), "?");
}

TEST(DrawingText, EscapesAreDecodedWhereTheyAreComplete) {
    struct Row {
        const char* text;
        EscapeScan scan;
        const char* decoded;
    };
    const Row rows[] = {
        {"\\U+00E9t\\U+00E9", EscapeScan::Plain, "\xC3\xA9t\xC3\xA9"},
        {"\\u+00e9", EscapeScan::Plain, "\\u+00e9"},
        {"\\U+00e9", EscapeScan::Plain, "\xC3\xA9"},
        {"\\U+004", EscapeScan::Plain, "\\U+004"},
        {"\\U+00G1", EscapeScan::Plain, "\\U+00G1"},
        {"\\U+D83D\\U+DE00", EscapeScan::Plain, "\xF0\x9F\x98\x80"},
        {"\\U+DE00", EscapeScan::Plain, "?"},
        {"\\U+D83Dx", EscapeScan::Plain, "?x"},
        {"\\U+0000", EscapeScan::Plain, "?"},
        {"\\\\U+0041", EscapeScan::MText, "\\\\U+0041"},
        {"\\\\U+0041", EscapeScan::Plain, "\\A"},
        {"\\M+182A0", EscapeScan::Plain, "\xE3\x81\x82"},
        {"\\M+9ABCD", EscapeScan::Plain, "\\M+9ABCD"},
        {"\\M+182", EscapeScan::Plain, "\\M+182"},
        {"trailing\\", EscapeScan::Plain, "trailing\\"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(decodeEscapes(row.text, row.scan), row.decoded) << row.text;
}

TEST(DrawingText, DrawingCodePagesAreFoundByNameAndConvertedBothWays) {
    const std::pair<const char*, int> names[] = {
        {"ANSI_1252", 1252}, {"ansi_1251", 1251}, {"DOS850", 850}, {"BIG5", 950},
        {"MACINTOSH", 10000}, {"ANSI_932", 932}, {"UTF8", 65001}, {"XYZ", 0}, {"", 0},
    };
    for (const auto& [name, codePage] : names)
        EXPECT_EQ(codePageFromName(name), codePage) << name;
    EXPECT_EQ(codePageName(1252), "ANSI_1252");
    EXPECT_EQ(codePageName(4711), "");

    struct Row {
        int codePage;
        std::string bytes;
        std::string utf8;
    };
    const Row rows[] = {
        {850, "\x82", "\xC3\xA9"},
        {1250, "\x8A", "\xC5\xA0"},
        {932, "\x82\xA0", "\xE3\x81\x82"},
        {866, "\x80", "\xD0\x90"},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(isCodePageSupported(row.codePage)) << row.codePage;
        EXPECT_EQ(decodeText(row.bytes, row.codePage), row.utf8) << row.codePage;
        EXPECT_EQ(encodeText(row.utf8, row.codePage), row.bytes) << row.codePage;
    }
    // A double-byte character cut off, an unknown code page, a character the page lacks.
    EXPECT_EQ(decodeText("a\x82", 932), "a?");
    EXPECT_FALSE(isCodePageSupported(4711));
    EXPECT_EQ(decodeText("ab", 4711), "??");
    EXPECT_EQ(encodeText("\xD0\x96", 850), "?");
    EXPECT_EQ(encodeText("a\xD0\x96", 4711, Unmappable::Escape), "a\\U+0416");

    // Writing for an older drawing escapes what its code page lacks, and reading gives it back.
    const std::string text = "\xD0\x96 20\xC2\xB0 caf\xC3\xA9 \xF0\x9F\x98\x80";
    const std::string written = encodeText(text, 1252, Unmappable::Escape);
    EXPECT_EQ(written, "\\U+0416 20\xB0 caf\xE9 \\U+D83D\\U+DE00");
    EXPECT_EQ(decodeEscapes(decodeText(written, 1252)), text);
    EXPECT_EQ(decodeEscapes(decodeText(encodeText(text, 850, Unmappable::Escape), 850)), text);
}

TEST(DrawingText, CutsAndCountsGoByCharacters) {
    EXPECT_EQ(cutToCharacters("\xC3\xA4\xC3\xA4" "b", 2), "\xC3\xA4\xC3\xA4");
    EXPECT_EQ(cutToCharacters("a\xFF" "b", 2), "a\xFF");
    EXPECT_EQ(cutToCharacters("ab", 5), "ab");
    EXPECT_EQ(characterCount("\xC3\xA4\xE2\x82\xAC" "a"), 3u);
    EXPECT_TRUE(equalsNoCase("Walls", "wALLS"));
    EXPECT_FALSE(equalsNoCase("\xC3\xA4", "\xC3\x84"));
    EXPECT_EQ(foldCase("*Model_Space"), "*model_space");
}

}  // namespace
}  // namespace drawing
