// The page arithmetic of drawing sheets on injected printer pages: printable size and margins,
// page counts, the sheet size from whole pages, fitting a box, and the sizes of DrawSize.ini
// (the shipped file and damaged ones).
#include "drafting/printer_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/app_folders.h"
#include "base/win_folders.h"
#include "common/test_support.h"
#include "drafting/aux_view_render.h"
#include "drafting/page_setup_record.h"

namespace {

class PrinterInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gCurrentPageSetup;
        gCurrentPageSetup = nullptr;
    }
    void TearDown() override {
        PrinterInfo_SetPage(PrinterPageInfo{});
        PrinterInfo_InstallSource(nullptr);
        gCurrentPageSetup = saved_;
    }
    // A printable page of 8 by 10 inches with margins of 0.25 (top, bottom) and 0.5 (left,
    // right) at 100 dots per inch.
    static void EightByTen() {
        const double margins[4] = {0.25, 0.5, 0.25, 0.5};
        PrinterInfo_SetPage(PrinterPage_FromInches(8, 10, margins, 100));
    }
    WindowPageSetup* saved_ = nullptr;
};

TEST_F(PrinterInfoTest, WithoutPageDataEveryComputationAnswersFalse) {
    WindowPageSetup setup;
    gCurrentPageSetup = &setup;
    double a = 7, b = 7, c = 7, d = 7;
    int16_t down = 0, across = 0;
    EXPECT_FALSE(PrinterInfo_Update()) << "no printer source";
    EXPECT_FALSE(PrinterInfo_HasPage());
    EXPECT_FALSE(PrintLayout_PrintableSize(&a, &b, 0, 1));
    EXPECT_FALSE(PrintLayout_PageMargins(&a, &b, &c, &d, 1));
    EXPECT_FALSE(PrintLayout_PageCounts(&down, &across, &a, &b, 10, 10, 0, 1));
    const WindowPageSetup before = setup;
    PrintLayout_Recompute(&setup);
    EXPECT_EQ(setup.sheetWidth, before.sheetWidth);
    EXPECT_EQ(setup.sheetHeight, before.sheetHeight);
    // A zero resolution is no page data either: nothing divides by it.
    PrinterPageInfo page = PrinterPage_FromInches(8, 10, nullptr, 100);
    page.resolutionY = 0;
    PrinterInfo_SetPage(page);
    EXPECT_FALSE(PrintLayout_PrintableSize(&a, &b, 0, 1));
    EXPECT_FALSE(PrintLayout_PageMargins(&a, &b, &c, &d, 1));
}

// A source that hands out one page and counts the questions.
class OnePage : public PrinterPageSource {
public:
    bool Query(PrinterPageInfo* out) const override {
        ++asked;
        if (!answer)
            return false;
        *out = PrinterPage_FromInches(8, 10, nullptr, 300);
        return true;
    }
    bool answer = true;
    mutable int asked = 0;
};

TEST_F(PrinterInfoTest, UpdateKeepsTheLastPageReadWhenThePrinterGoes) {
    OnePage source;
    PrinterInfo_InstallSource(&source);
    EXPECT_TRUE(PrinterInfo_Update());
    EXPECT_EQ(PrinterInfo_Page().resolutionX, 300);
    EXPECT_EQ(PrinterInfo_Page().printableRight, 2399);
    source.answer = false;
    EXPECT_FALSE(PrinterInfo_Update());
    EXPECT_EQ(PrinterInfo_Page().printableRight, 2399) << "the previous values stay";
    EXPECT_EQ(source.asked, 2);
}

TEST_F(PrinterInfoTest, PrintableSizeAndMarginsFollowOverlapAndScale) {
    EightByTen();
    double h = 0, w = 0;
    ASSERT_TRUE(PrintLayout_PrintableSize(&h, &w, 0, 1));
    EXPECT_DOUBLE_EQ(h, 10);
    EXPECT_DOUBLE_EQ(w, 8);
    ASSERT_TRUE(PrintLayout_PrintableSize(&h, &w, 0.5, 2));
    EXPECT_DOUBLE_EQ(h, 4.75);
    EXPECT_DOUBLE_EQ(w, 3.75);
    EXPECT_FALSE(PrintLayout_PrintableSize(&h, &w, 8, 1)) << "no width left";
    // Without a page set-up a negative overlap is none and a scale of 0 is 1.
    ASSERT_TRUE(PrintLayout_PrintableSize(&h, &w, -1, 0));
    EXPECT_DOUBLE_EQ(w, 8);
    WindowPageSetup setup;
    setup.overlap = 1;
    setup.scale = 0.5;
    gCurrentPageSetup = &setup;
    ASSERT_TRUE(PrintLayout_PrintableSize(&h, &w, -1, 0));
    EXPECT_DOUBLE_EQ(w, 14);
    double top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_TRUE(PrintLayout_PageMargins(&top, &left, &bottom, &right, 2));
    EXPECT_DOUBLE_EQ(top, 0.125);
    EXPECT_DOUBLE_EQ(left, 0.25);
    EXPECT_DOUBLE_EQ(bottom, 0.125);
    EXPECT_DOUBLE_EQ(right, 0.25);
}

TEST_F(PrinterInfoTest, PageCounts) {
    EightByTen();
    int16_t down = 0, across = 0;
    double ph = 0, pw = 0;
    EXPECT_FALSE(PrintLayout_PageCounts(&down, &across, &ph, &pw, 8, 10, 0, 1))
        << "nothing without a page set-up";
    WindowPageSetup setup;
    setup.sheetWidth = -20;
    setup.sheetHeight = -25;
    setup.scale = 2;
    gCurrentPageSetup = &setup;
    const struct {
        double sheetWidth, sheetHeight, overlap, scale;
        bool ok;
        int16_t down, across;
        double pageHeight, pageWidth;
    } cases[] = {
        {8, 10, 0, 1, true, 1, 1, 10, 8},          // exactly one page
        {8.001, 10, 0, 1, true, 1, 2, 10, 8},      // a thousandth wider: two across
        {15.5, 10, 0.5, 1, true, 1, 2, 9.5, 7.5},  // (15.5 - 0.5 + 7.5 - 0.001) / 7.5 = 2.99...
        {0, 0, -1, 0, true, 3, 3, 5, 4},           // the page set-up's sheet and scale
        {8, 10, 0, 4, true, 1, 1, 2.5, 2},         // a page at the drawing scale
        {2, 2, 9.5, 1, false, 1, 1, 0, 0},         // more overlap than page: no layout
    };
    for (const auto& c : cases) {
        down = across = -1;
        ph = pw = 0;
        EXPECT_EQ(PrintLayout_PageCounts(&down, &across, &ph, &pw, c.sheetWidth, c.sheetHeight,
                                         c.overlap, c.scale),
                  c.ok)
            << c.sheetWidth << " by " << c.sheetHeight;
        if (!c.ok)
            continue;
        EXPECT_EQ(down, c.down) << c.sheetWidth << " by " << c.sheetHeight;
        EXPECT_EQ(across, c.across) << c.sheetWidth << " by " << c.sheetHeight;
        EXPECT_DOUBLE_EQ(ph, c.pageHeight);
        EXPECT_DOUBLE_EQ(pw, c.pageWidth);
    }
    // A count below 1 is raised to 1, with false.
    down = across = -1;
    EXPECT_FALSE(PrintLayout_PageCounts(&down, &across, nullptr, nullptr, 0.5, 10, 1, 1));
    EXPECT_EQ(across, 1);
    EXPECT_EQ(down, 1);
}

TEST_F(PrinterInfoTest, RecomputeMakesAutomaticSheetsWholePages) {
    EightByTen();
    WindowPageSetup tiled;
    tiled.sheetWidth = -20;   // automatic: three pages across
    tiled.sheetHeight = 12;   // chosen: stays
    PrintLayout_Recompute(&tiled);
    EXPECT_DOUBLE_EQ(tiled.sheetWidth, -24);
    EXPECT_DOUBLE_EQ(tiled.sheetHeight, 12);
    WindowPageSetup single;
    single.switches[1] = 0;
    single.sheetWidth = 30;
    PrintLayout_Recompute(&single);
    EXPECT_DOUBLE_EQ(single.sheetWidth, -8);
    EXPECT_DOUBLE_EQ(single.sheetHeight, -10);
    EXPECT_EQ(gCurrentPageSetup, nullptr) << "the current page set-up is put back";
}

TEST_F(PrinterInfoTest, FitScaleCentresTheBoxAlongTheRoomToSpare) {
    double scale = 0;
    Pt3D origin;
    // A box 10 by 2 (10.4 by 2.08 grown) on a sheet 8 by 10.5: the width decides and the box
    // is centred up the sheet.
    ASSERT_TRUE(PrintLayout_FitScale(&scale, &origin, 8, 10.5, Pt3D(0, 0, 0), Pt3D(10, 2, 0)));
    EXPECT_NEAR(scale, 8 / 10.4, 1e-12);
    EXPECT_NEAR(origin.x, -0.2, 1e-12);
    EXPECT_NEAR(origin.y, -0.04 - (10.5 / scale - 2.08) / 2, 1e-12);
    // A tall box: the height decides and the box is centred across.
    ASSERT_TRUE(PrintLayout_FitScale(&scale, &origin, 8, 10.5, Pt3D(0, 0, 0), Pt3D(1, 10, 0)));
    EXPECT_NEAR(scale, 10.5 / 10.4, 1e-12);
    EXPECT_NEAR(origin.y, -0.2, 1e-12);
    EXPECT_NEAR(origin.x, -0.02 - (8 / scale - 1.04) / 2, 1e-12);
    // A box of zero height cannot be fitted; nothing changes.
    scale = 3;
    EXPECT_FALSE(PrintLayout_FitScale(&scale, &origin, 8, 10.5, Pt3D(0, 1, 0), Pt3D(5, 1, 0)));
    EXPECT_EQ(scale, 3);
}

class DrawSizeTest : public PrinterInfoTest {
protected:
    void SetUp() override {
        PrinterInfoTest::SetUp();
        WINF_SetProgramDir(dir_.file("prog/bin/"));
        FILE_SetUserRoot(dir_.file("user/"));
        FILE_SetSharedRoot(dir_.file("shared/"));
        FILE_GetIniFilePath(path_, 2, 6);
        ASSERT_FALSE(path_.empty());
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        FILE_SetUserRoot("");
        FILE_SetSharedRoot("");
        PrinterInfoTest::TearDown();
    }
    void Write(const std::string& text) {
        std::ofstream out(path_, std::ios::trunc);
        out << text;
    }
    zdtest::TempDir dir_;
    std::string path_;
};

TEST_F(DrawSizeTest, TheShippedSizes) {
    std::filesystem::copy_file(zdtest::SourceDir() + "/data/Environ/DrawSize.ini", path_);
    const struct {
        int16_t code;
        bool landscape, metric;
        double width, height;
    } cases[] = {
        {4, true, true, 297 / 25.4, 210 / 25.4},   // the entry of value 400: A4 landscape
        {4, false, true, 210 / 25.4, 297 / 25.4},
        {8, false, true, 841 / 25.4, 1189 / 25.4},
        {2, false, false, 8.5, 11},                 // ANSI A
        {3, true, false, 17, 11},
    };
    for (const auto& c : cases) {
        double w = 0, h = 0;
        ASSERT_TRUE(DrawSize_ReadSizes(c.code, &w, &h, c.landscape, c.metric)) << c.code;
        EXPECT_NEAR(w, c.width, 1e-9) << c.code;
        EXPECT_NEAR(h, c.height, 1e-9) << c.code;
    }
    double w = 0, h = 0;
    ASSERT_TRUE(DrawSize_ReadSizes(4, &w, &h, true, true));
    EXPECT_NEAR(w, 11.693, 1e-3);
    EXPECT_NEAR(h, 8.268, 1e-3);
    w = h = 5;
    EXPECT_FALSE(DrawSize_ReadSizes(9, &w, &h, false, true)) << "no size of that code";
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 5);
}

TEST_F(DrawSizeTest, CodeOneIsTheCurrentSheet) {
    double w = 0, h = 0;
    ASSERT_TRUE(DrawSize_ReadSizes(1, &w, &h, false, true));
    EXPECT_EQ(w, -8.0);
    EXPECT_EQ(h, -10.5);
    ASSERT_TRUE(DrawSize_ReadSizes(0, &w, &h, true, false));
    EXPECT_EQ(w, -10.5);
    EXPECT_EQ(h, -8.0);
    WindowPageSetup setup;
    setup.sheetWidth = 30;
    setup.sheetHeight = 20;
    gCurrentPageSetup = &setup;
    ASSERT_TRUE(DrawSize_ReadSizes(1, &w, &h, false, false));
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
}

TEST_F(DrawSizeTest, ADamagedSizeIsNoSize) {
    const char* bad[] = {
        "[_EnglishDrawingSizes]\nX=2\n[X]\nWidth=wide\nHeight=11\n",
        "[_EnglishDrawingSizes]\nX=2\n[X]\nWidth=8.5\nHeight=-11\n",
        "[_EnglishDrawingSizes]\nX=2\n[X]\nWidth=0\nHeight=11\n",
        "[_EnglishDrawingSizes]\nX=2\n[X]\nWidth=8.5\n",
        "[_EnglishDrawingSizes]\nX=2\n[X]\nWidth=8.5 in\nHeight=11\n",
        "[_MetricDrawingSizes]\nX=2\n[X]\nWidth=8.5\nHeight=11\n",  // not in the inch list
        "",
    };
    for (const char* text : bad) {
        Write(text);
        double w = 5, h = 5;
        EXPECT_FALSE(DrawSize_ReadSizes(2, &w, &h, false, false)) << text;
        EXPECT_EQ(w, 5) << text;
    }
    std::filesystem::remove(path_);
    double w = 5, h = 5;
    EXPECT_FALSE(DrawSize_ReadSizes(2, &w, &h, false, false)) << "no file";
}

}  // namespace

namespace {

// The lookups of the print layout on the shipped file: a size by its width and height in the
// list of the unit shown, a scale by its value, and the code of a named size.
TEST_F(DrawSizeTest, SizesAndScalesAreFoundByTheirValues) {
    std::filesystem::copy_file(zdtest::SourceDir() + "/data/Environ/DrawSize.ini", path_);
    const struct {
        double width, height;
        bool metric;
        const char* name;
    } sizes[] = {
        {11, 17, false, "ANSI B"},
        {11.0009, 16.9991, false, "ANSI B"},
        {11, 17.0011, false, ""},
        {17, 11, false, "ANSI B Landscape"},
        {210 / 25.4, 297 / 25.4, true, "A4"},
        {210 / 25.4, 297 / 25.4, false, ""},  // the inch list has no A4
        {8.5, 11, true, ""},
    };
    for (const auto& c : sizes)
        EXPECT_EQ(DrawSize_SelectByDimensions(c.width, c.height, c.metric), c.name)
            << c.width << " x " << c.height;
    const std::vector<DrawScale> scales = DrawScale_List();
    ASSERT_GE(scales.size(), 4u);
    EXPECT_EQ(scales[0].name, "1:1");
    EXPECT_EQ(scales[1].name, "1:2");
    EXPECT_DOUBLE_EQ(scales[1].value, 0.5);
    EXPECT_EQ(DrawScale_FindIndex(1.0), 1);
    EXPECT_EQ(DrawScale_FindIndex(0.50009), 2);
    EXPECT_EQ(DrawScale_FindIndex(0.5002), 0);
    EXPECT_EQ(DrawScale_FindIndex(-1), 0);
    EXPECT_EQ(DrawSize_CodeOf("A3", true), 5);
    EXPECT_EQ(DrawSize_CodeOf("ANSI C Landscape", false), 400);
    EXPECT_EQ(DrawSize_CodeOf("Custom", false), 1) << "no such size";
    double w = 0, h = 0;
    ASSERT_TRUE(DrawSize_ReadNamed("A3", &w, &h));
    EXPECT_EQ(w, 297);
    EXPECT_EQ(h, 420);
}

TEST_F(DrawSizeTest, ADamagedScaleListGivesOneAndNoFileGivesNothing) {
    EXPECT_TRUE(DrawScale_List().empty()) << "no DrawSize.ini";
    EXPECT_EQ(DrawScale_FindIndex(1.0), 0);
    EXPECT_TRUE(DrawSize_SelectByDimensions(11, 17, false).empty());
    Write("[_DrawingScales]\nhalf=abc\nquarter=0.25\n[_EnglishDrawingSizes]\nOdd=7\n[Odd]\nWidth=x\n");
    const std::vector<DrawScale> scales = DrawScale_List();
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0].value, 1.0) << "not a number reads as 1";
    EXPECT_EQ(DrawScale_FindIndex(0.25), 2);
    double w = 9, h = 9;
    ASSERT_TRUE(DrawSize_ReadNamed("Odd", &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(DrawSize_SelectByDimensions(0, 0, false) == "Odd") << "missing sizes read as 0";
}

// Centring keeps the scale: the grown box's middle on the sheet's middle; a box without height
// or a scale not above 0 changes nothing.
TEST_F(PrinterInfoTest, CentreOriginPutsTheGrownBoxInTheSheetsMiddle) {
    Pt3D origin(7, 7, 0);
    ASSERT_TRUE(PrintLayout_CentreOrigin(&origin, 22, 17, 1.0, Pt3D(0, 0, 0), Pt3D(10, 5, 0)));
    EXPECT_NEAR(origin.x, -0.2 - (22 - 10.4) / 2, 1e-12);
    EXPECT_NEAR(origin.y, -0.1 - (17 - 5.2) / 2, 1e-12);
    origin = Pt3D(7, 7, 0);
    EXPECT_FALSE(PrintLayout_CentreOrigin(&origin, 22, 17, 1.0, Pt3D(0, 3, 0), Pt3D(10, 3, 0)));
    EXPECT_FALSE(PrintLayout_CentreOrigin(&origin, 22, 17, 0.0, Pt3D(0, 0, 0), Pt3D(10, 5, 0)));
    EXPECT_EQ(origin.x, 7);
    // Without a sheet size and a page set-up the default sheet's magnitude is used.
    ASSERT_TRUE(PrintLayout_CentreOrigin(&origin, 0, 0, 1.0, Pt3D(0, 0, 0), Pt3D(10, 5, 0)));
    EXPECT_NEAR(origin.x, -0.2 - (8 - 10.4) / 2, 1e-12);
    double scale = 0;
    ASSERT_TRUE(PrintLayout_FitScale(&scale, &origin, 0, 0, Pt3D(0, 0, 0), Pt3D(10, 5, 0)));
    EXPECT_GT(scale, 0) << "the default sheet's magnitude, not its negative size";
}

}  // namespace

namespace {

// Drawing views rendered for printing: 150 dpi unless the application's printer-resolution
// option is set, then the printer's (150 again while no printer answers).
TEST_F(PrinterInfoTest, DrawingViewsPrintAtThePrintersResolutionOnlyWhenAsked) {
    OnePage printer;
    PrinterInfo_InstallSource(&printer);
    EXPECT_EQ(PrintLayout_UsePrinterResolution(), 0) << "off at start";
    EXPECT_EQ(DrawingView_PrintResolution(), 150.0);
    PrintLayout_SetUsePrinterResolution(1);
    EXPECT_EQ(DrawingView_PrintResolution(), 300.0);
    printer.answer = false;
    PrinterInfo_SetPage(PrinterPageInfo{});
    EXPECT_EQ(DrawingView_PrintResolution(), 150.0);
    PrintLayout_SetUsePrinterResolution(0);
}

}  // namespace
