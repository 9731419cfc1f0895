// Fonts and text of the window layer: the font table from the system's families, the font
// selection cache, print scaling, Windows-1252 text and the XOR labels.
#include "shell_fixture.h"

#include <cstring>

#include "app/gdi_wrappers.h"
#include "app/win2d.h"
#include "app/win_fonts.h"
#include "entities/app_fonts.h"
#include "entities/text_fonts.h"
#include "platform/w32/gdi.h"

namespace zdtest {
namespace {

using namespace w32;

class WinFonts : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        mem_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(120, 40, 1, 32, nullptr);
        old_ = SelectObject(mem_, bitmap_);
        const RECT r{0, 0, 120, 40};
        FillRect(mem_, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        W2D_SetTargetDC(mem_);
    }
    void TearDown() override {
        W2D_SetTargetDC(nullptr);
        SelectObject(mem_, old_);
        DeleteObject(bitmap_);
        DeleteDC(mem_);
        FONT_ResetFaces();
        ShellTest::TearDown();
    }
    HDC mem_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST_F(WinFonts, TheTableHoldsTheFixedRecordsThenEachFamilyOnceSorted) {
    FONT_LoadSystemFonts();
    ASSERT_GT(FontTable_Count(), 3);
    EXPECT_STREQ(FontTable_Get(0)->name, "MS Sans Serif");
    EXPECT_STREQ(FontTable_Get(1)->name, "Plotter");
    EXPECT_EQ(FontTable_Get(1)->id, kFontPlotterId);
    bool seenOther = false;
    for (int16_t i = kFontSystemRecords; i < FontTable_Count(); ++i) {
        const FontRecord* r = FontTable_Get(i);
        EXPECT_EQ(r->id, i);
        if (!r->trueType)
            seenOther = true;
        else
            EXPECT_FALSE(seenOther) << "TrueType first: " << r->name;
        if (i + 1 < FontTable_Count() && r->trueType == FontTable_Get(i + 1)->trueType)
            EXPECT_LT(std::strcmp(r->name, FontTable_Get(i + 1)->name), 0) << "once, in order";
    }
    // The window system lists "Arial" as an alias.
    EXPECT_GT(FONT_FindByName("Arial"), 1);
    EXPECT_EQ(FONT_GetDefaultIndex(), FONT_FindByName("Arial"));
    EXPECT_EQ(FONT_FindByName("No Such Face"), 0);
    EXPECT_EQ(FONT_FindByName(nullptr), FONT_FindByName("Arial"));
    EXPECT_STREQ(GetFontNameById(FONT_FindByName("Arial")), "Arial");
}

TEST_F(WinFonts, FixedRecordsTakeSystemNamesAsSeparateRecordsAndSortingRenumbers) {
    FontTable_ResetToFixed();
    FontTable_Append("Zeta", 2, true);
    FontTable_Append("Plotter", 3, false);
    FontTable_Append("MS Sans Serif", 4, false);
    FontTable_Append("Alpha", 5, true);
    EXPECT_EQ(FontTable_FindAfterFixed("Plotter"), 3) << "a system Plotter is its own record";
    FontTable_SortAndRenumber();
    const char* order[] = {"MS Sans Serif", "Plotter", "Alpha", "Zeta", "MS Sans Serif", "Plotter"};
    for (int16_t i = 0; i < 6; ++i)
        EXPECT_STREQ(FontTable_Get(i)->name, order[i]) << i;
    EXPECT_EQ(FontTable_Get(0)->id, 4) << "the fixed face takes the index of the system one";
    EXPECT_EQ(FontTable_Get(1)->id, kFontPlotterId);
    EXPECT_EQ(FontTable_Get(5)->id, 5);
}

TEST_F(WinFonts, EqualSelectionsMakeOneFontAndPrintingScalesTheHeight) {
    FONT_LoadSystemFonts();
    const int16_t arial = FONT_FindByName("Arial");
    const int32_t before = W2D_FontsCreated();
    W2D_SelectFont(arial, 12, 0);
    W2D_SelectFont(arial, 12, 0);
    EXPECT_EQ(W2D_FontsCreated(), before + 1);
    W2D_SelectFont(arial, 12, kFontForceNew);
    EXPECT_EQ(W2D_FontsCreated(), before + 2);
    W2D_SelectFont(arial, 12, kFontBold);
    EXPECT_EQ(W2D_FontsCreated(), before + 3);
    W2D_SelectFont(-1, 12, 0);
    W2D_SelectFont(FontTable_Count(), 12, 0);
    EXPECT_EQ(W2D_FontsCreated(), before + 3) << "indexes outside the table select nothing";

    LOGFONTA lf;
    gAppContext->printing = 1;
    gAppContext->printScale = 4.17f;
    W2D_SelectFont(arial, 12, 0);
    GetObjectA(GetCurrentObject(mem_, OBJ_FONT), sizeof(lf), &lf);
    EXPECT_EQ(lf.lfHeight, -50);
    gAppContext->printing = 0;
}

TEST_F(WinFonts, WindowsTextIsConvertedSoADegreeSignIsOneCharacter) {
    EXPECT_EQ(Win_TextToUtf8("30\xB0"), "30\xC2\xB0");
    EXPECT_EQ(Win_TextToUtf8("\x80 \x99"), "\xE2\x82\xAC \xE2\x84\xA2");
    EXPECT_EQ(Win_TextToUtf8(nullptr), "");
    FONT_LoadSystemFonts();
    W2D_SelectFont(FONT_FindByName("Arial"), 14, 0);
    const int16_t degree = W2D_GetTextExtent("\xB0", nullptr);
    const int16_t zero = W2D_GetTextExtent("30", nullptr);
    int16_t h = 0;
    EXPECT_EQ(W2D_GetTextExtent("30\xB0", &h), zero + degree);
    EXPECT_GT(h, 10);
    W2D_TextOut(2, 20, "30\xB0");
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            inked += (GetPixel(mem_, x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(inked, 10);
    W2D_SetTargetDC(nullptr);
    EXPECT_EQ(W2D_GetTextExtent("30", nullptr), 0);
}

TEST_F(WinFonts, XorLabelsAreCachedByTextAndErasedByASecondDrawing) {
    FONT_LoadSystemFonts();
    auto picture = [&] {
        std::vector<COLORREF> p;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                p.push_back(GetPixel(mem_, x, y));
        return p;
    };
    const auto clean = picture();
    W2D_DrawXorLabel(5, 20, "Endpoint", false);
    const auto endpoint = picture();
    W2D_DrawXorLabel(5, 20, "Endpoint", false);
    EXPECT_EQ(picture(), clean);
    W2D_DrawXorLabel(5, 20, "End", false);
    const auto end = picture();
    EXPECT_NE(end, endpoint) << "\"End\" is its own label, not the cached \"Endpoint\"";
    EXPECT_NE(end, clean);
    W2D_DrawXorLabel(5, 20, "End", false);
    EXPECT_EQ(picture(), clean);
    W2D_DrawXorLabel(5, 20, "End", true);
    W2D_DrawXorLabel(5, 20, "End", true);
    EXPECT_EQ(W2D_XorLabelCount(), 3);
    W2D_FreeXorLabels();
    EXPECT_EQ(W2D_XorLabelCount(), 0);
}

}  // namespace
}  // namespace zdtest
