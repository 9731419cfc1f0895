// The tolerance symbol table read from gdt.ini: the face name, the codes by key, what a missing
// file or key gives, the bounds of the table, and the program's own symbol font file.
#include "base/app_folders.h"
#include "base/app_tree_fixture.h"
#include "base/ini_file.h"
#include "common/test_support.h"
#include "dimensions/gdt_symbols.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

class GdtSymbolsTest : public zdtest::AppTreeTest {
protected:
    void SetUp() override {
        AppTreeTest::SetUp();
        GDT_ResetSymbolTable();
    }
    void TearDown() override {
        GDT_ResetSymbolTable();
        AppTreeTest::TearDown();
    }
    static std::string GdtFile() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 9);
        return path;
    }
};

TEST_F(GdtSymbolsTest, CodesComeFromTheFontsSectionAndMissingKeysGiveEmptyTexts) {
    Put(GdtFile(), "[_Header_]\nFontName=Tol Face\n[Tol Face]\nPlusMinus=65\nDiameter=216\n"
                   "Slope=300\n[Other]\nBetween=66\n");
    EXPECT_STREQ(GDT_GetFontName(), "Tol Face");
    EXPECT_STREQ(GDT_GetSymbol(0), "A");
    EXPECT_EQ(static_cast<unsigned char>(GDT_GetSymbol(3)[0]), 216u);
    EXPECT_STREQ(GDT_GetSymbol(1), "") << "only the font's own section counts";
    EXPECT_EQ(GDT_GetSymbolCode(1), 0);
    EXPECT_EQ(GDT_GetSymbolCode(36), 300);
    EXPECT_STREQ(GDT_GetSymbol(36), ",") << "the code's low byte";
    EXPECT_STREQ(GDT_GetSymbolKey(25), "Perpendicularity");
    for (int16_t outside : {int16_t(-1), int16_t(37)}) {
        EXPECT_EQ(GDT_GetSymbol(outside), nullptr);
        EXPECT_EQ(GDT_GetSymbolKey(outside), nullptr);
        EXPECT_EQ(GDT_GetSymbolCode(outside), -1);
    }
    // Read once per run: a changed file counts only after a reset.
    Put(GdtFile(), "[_Header_]\nFontName=Tol Face\n[Tol Face]\nPlusMinus=66\n");
    ResetIniFileDocuments();
    EXPECT_STREQ(GDT_GetSymbol(0), "A");
    GDT_ResetSymbolTable();
    EXPECT_STREQ(GDT_GetSymbol(0), "B");
}

TEST_F(GdtSymbolsTest, WithoutTheFileTheDefaultFaceAndNoSymbols) {
    char buffer[8];
    EXPECT_STREQ(GDT_GetFontName(buffer, sizeof buffer), "CyberMetricsGDT");
    EXPECT_STREQ(buffer, "CyberMe") << "bounded and terminated";
    for (int16_t i = 0; i < kGdtSymbolCount; ++i)
        EXPECT_STREQ(GDT_GetSymbol(i), "") << i;
    // A face name longer than 63 characters is cut.
    GDT_ResetSymbolTable();
    Put(GdtFile(), "[_Header_]\nFontName=" + std::string(80, 'F') + "\n");
    ResetIniFileDocuments();
    EXPECT_EQ(std::strlen(GDT_GetFontName()), 63u);
}

// The shipped table names the shipped face, and the face's file is beside the program's data.
TEST(GdtShippedFont, TheShippedTableNamesTheShippedFontsSymbols) {
    const std::filesystem::path data = std::filesystem::path(zdtest::SourceDir()) / "data";
    IniFile ini((data / "Environ/gdt.ini").string(), false);
    const std::string face = ini.GetString("_Header_", "FontName", std::string());
    EXPECT_EQ(face, "Zandor GDT");
    for (int16_t i = 0; i < kGdtSymbolCount; ++i)
        EXPECT_GT(ini.GetINT16(face.c_str(), GDT_GetSymbolKey(i), 0), 0) << GDT_GetSymbolKey(i);
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "fonts/ZandorGDT.ttf"));
}

}  // namespace
