// The named colour table: construction with the grey ramp and the basic colours, search by
// colour with a tolerance and the add mode, names, the palette file's lines and its safe write.
#include "base/named_color_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/istring.h"
#include "common/test_support.h"

inline bool operator==(const RGB8& a, const RGB8& b) { return a.Equals(b) != 0; }
inline std::ostream& operator<<(std::ostream& o, const RGB8& c) {
    return o << int(c.red) << ',' << int(c.green) << ',' << int(c.blue);
}

namespace zdtest {
namespace {

class NamedColorTableTest : public ::testing::Test {
protected:
    void SetUp() override { NamedColorTable::SetPalettePath(dir_.file("RGB.txt")); }
    void TearDown() override {
        NamedColorTable_Delete();
        NamedColorTable::SetPalettePath("");
    }
    void WritePalette(const std::string& text) {
        std::ofstream(dir_.file("RGB.txt"), std::ios::binary) << text;
    }
    std::string ReadPalette() {
        std::ifstream f(dir_.file("RGB.txt"), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    NamedColorTable& Make() {
        NamedColorTable_Create();
        return *gNamedColorTable;
    }
    TempDir dir_;
};

TEST_F(NamedColorTableTest, WithoutAPaletteFileTheRampAndBasicColoursFillTheFirst256Slots) {
    NamedColorTable& t = Make();
    EXPECT_EQ(t.Count(), 256);
    EXPECT_EQ(NamedColorTable::FirstFileIndex(), 0);
    EXPECT_STREQ(t.At(2).name, "Red");
    EXPECT_EQ(t.GetColor(3).blue, 255);  // blue before green
    EXPECT_EQ(t.GetColor(4).green, 255);
    // The ramp: slot i holds i x 255 / 256 rounded; slot 255 is 254.
    EXPECT_EQ(t.GetColor(9).red, 9);
    EXPECT_EQ(t.GetColor(255).red, 254);
    EXPECT_STREQ(t.At(128).name, "128,128,128");
    int16_t found = 1;
    EXPECT_EQ(t.GetColor(512, &found), RGB8(0, 0, 0));
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(t.SetEntry(-1, 1, 2, 3, "x"));
    EXPECT_EQ(t.FindByName("rED", -5), 2);
    EXPECT_EQ(t.FindByName(nullptr, -5), -5);
    EXPECT_EQ(t.FindByName("no such colour", -5), -5);
}

TEST_F(NamedColorTableTest, SearchByColourAddsInAddModeAndTheAddedSlotsAreForgotten) {
    NamedColorTable& t = Make();
    // Grey 1 was slot 1 of the ramp, now white: not found.
    EXPECT_EQ(t.FindOrAdd(1, 1, 1, -1, 0), -1);
    EXPECT_EQ(t.FindOrAdd(1, 1, 1, 0, 0), 0);
    EXPECT_EQ(t.FindOrAdd(1, 1, 1, NamedColorTable::kAddMode, 0), 256);
    EXPECT_STREQ(t.At(256).name, "1,1,1");
    EXPECT_EQ(t.FindOrAdd(1, 1, 1, -1, 0), 256);
    EXPECT_EQ(t.FindOrAdd(253, 0, 2, -1, 4), 2);
    EXPECT_EQ(t.FindByColor(RGB8(253, 0, 2), -1, 0), -1);
    char buffer[80];
    EXPECT_STREQ(t.GetColorName(RGB8(17, 34, 51), buffer, sizeof buffer, 0), "17,34,51");
    EXPECT_STREQ(t.GetColorName(RGB8(254, 1, 0), nullptr, 0, 4), "Red");
    char small[4];
    EXPECT_STREQ(t.GetColorName(RGB8(255, 0, 0), small, sizeof small, 0), "Red");
    t.ClearAddedColors();
    EXPECT_EQ(t.At(256).name[0], '\0');
    EXPECT_EQ(t.FindOrAdd(1, 1, 1, -1, 0), -1);
    // A full table in add mode answers -1.
    for (int32_t i = 256; i < NamedColorTable::kSlots; ++i)
        t.SetEntry(i, 7, 7, 7, "taken");
    EXPECT_EQ(t.FindOrAdd(3, 4, 5, NamedColorTable::kAddMode, 0), -1);
}

TEST_F(NamedColorTableTest, PaletteLinesAreReadAsTheFileFormatSays) {
    WritePalette(
        "000 000 000 Black\n"             // this colour with this name: skipped
        "255 000 000 Black\r\n"           // the name is taken: the colour text is added
        "! a comment 001 002 003 x\n"     // comments are skipped
        "010 020 030\n"                   // no name: the empty name matches a free slot
        "012 034 056 3D Blue\r"           // the name's leading digit joins the numbers
        "1 2\n"                           // fewer than three numbers
        "200 100 050 " + std::string(120, 'n') + "\n");
    NamedColorTable& t = Make();
    EXPECT_EQ(NamedColorTable::FirstFileIndex(), 9);
    EXPECT_STREQ(t.At(9).name, "Black (255,0,0)");
    EXPECT_EQ(t.GetColor(9), RGB8(255, 0, 0));
    EXPECT_STREQ(t.At(10).name, " (10,20,30)");
    EXPECT_STREQ(t.At(11).name, "D Blue");
    EXPECT_EQ(t.GetColor(11), RGB8(12, 34, 56));
    EXPECT_EQ(std::string(t.At(12).name), std::string(79, 'n'));  // names are cut at 79
    EXPECT_STREQ(t.At(13).name, "13,13,13");                      // the ramp goes on
}

TEST_F(NamedColorTableTest, AWrittenPaletteReadsBackAsTheSameTable) {
    WritePalette("017 034 051 Slate\n250 128 114 Salmon\n");
    NamedColorTable& t = Make();
    ASSERT_TRUE(t.WritePaletteFile());
    const std::string written = ReadPalette();
    EXPECT_EQ(written.substr(0, 18), "017 034 051 Slate\n");
    NamedColorTable copy;
    for (int32_t i = 0; i < 256; ++i) {
        EXPECT_EQ(copy.GetColor(i), t.GetColor(i)) << i;
        EXPECT_STREQ(copy.At(i).name, t.At(i).name) << i;
    }
}

TEST_F(NamedColorTableTest, AFailedWriteAnswersFalseAndLeavesThePaletteAsItWas) {
    WritePalette("017 034 051 Slate\n");
    NamedColorTable& t = Make();
    // The temporary file cannot be made: a folder stands in its way.
    std::filesystem::create_directory(dir_.file("RGB.txt.tmp"));
    std::filesystem::create_directory(dir_.file("RGB.txt.tmp/keep"));
    EXPECT_FALSE(t.WritePaletteFile());
    EXPECT_EQ(ReadPalette(), "017 034 051 Slate\n");
    // No file name at all.
    NamedColorTable::SetPalettePath(dir_.file("missing/RGB.txt"));
    EXPECT_FALSE(t.WritePaletteFile());
}

TEST(ColorText, WritesPrefixColourAndSuffixOrNothingWhenItDoesNotFit) {
    char buffer[16];
    EXPECT_STREQ(ColorText(1, 22, 255, buffer, sizeof buffer, "(", ")"), "(1,22,255)");
    EXPECT_STREQ(ColorTextRGB(RGB8(1, 2, 3), buffer, 6, nullptr, nullptr), "1,2,3");
    EXPECT_STREQ(ColorTextRGB(RGB8(1, 2, 3), buffer, 5, nullptr, nullptr), "");
}

}  // namespace
}  // namespace zdtest
