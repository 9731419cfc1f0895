// Fonts and text of the window layer: the font table from the system's families, the font
// selection cache, print scaling, Windows-1252 text and the XOR labels.
#include "shell_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "base/app_folders.h"
#include "dimensions/gdt_symbols.h"
#include "shell/window_table.h"

#include "entities/app_fonts.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "entities/text_metrics.h"
#include "platform/w32/gdi.h"
#include "shell/app_context.h"
#include "shell/gdi_wrappers.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"

namespace zdtest {
namespace {

using namespace w32;

class WinFonts : public ShellTest {
protected:
    // The frame comes first, then a white 120 x 40 picture in memory becomes the drawing target,
    // so tests can measure text and read back pixels without depending on what the screen shows.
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
    // Undone in reverse: the target is dropped before its DC dies, the old bitmap is selected back
    // because a selected one cannot be deleted, and the base fixture is torn down last.
    void TearDown() override {
        W2D_SetTargetDC(nullptr);
        SelectObject(mem_, old_);
        DeleteObject(bitmap_);
        DeleteDC(mem_);
        FONT_ResetFaces();
        ShellTest::TearDown();
    }
    // Inked (non-white) pixels of the memory picture inside x0..x1 (all rows).
    int Inked(int x0 = 0, int x1 = 120) {
        // x1 itself is not counted. The mask removes the top byte, which would otherwise make
        // white compare as another colour.
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = x0; x < x1; ++x)
                n += (GetPixel(mem_, x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
    // Pixels are listed row by row from the top, so two lists of the same size are equal only if
    // the pictures are.
    std::vector<COLORREF> Picture(HDC dc, int w, int h) {
        std::vector<COLORREF> p;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
        return p;
    }
    void Clear() {
        const RECT r{0, 0, 120, 40};
        FillRect(mem_, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // A palette window of the table (kind 3) at 300, 200 with a 200 x 80 client.
    int16_t MakePalette() {
        WindowRecord* palette = WindowTable_AddRecord(3);
        palette->left = 300;
        palette->top = 200;
        palette->right = 500;
        palette->bottom = 280;
        EXPECT_TRUE(Win_CreateAppWindow(palette));
        Win_SelectAppWindow(palette->id, 2);
        // Messages queued by creating and selecting the window are handled here, before a test
        // draws into it or sends it input.
        PumpAllPending();
        return palette->id;
    }
    TextStyle Arial(int16_t size, uint8_t flags = 0) {
        TextStyle style;
        // The id is looked up at each call, so the font table must be loaded before a style is
        // made.
        style.fontId = FONT_FindByName("Arial");
        style.pixelHeight = size;
        style.flags = flags;
        return style;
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
    // Set at the first face that is not TrueType; a TrueType one after it breaks the rule that all
    // TrueType faces come first.
    bool seenOther = false;
    for (int16_t i = kFontSystemRecords; i < FontTable_Count(); ++i) {
        const FontRecord* r = FontTable_Get(i);
        EXPECT_EQ(r->id, i);
        if (!r->trueType)
            seenOther = true;
        else
            EXPECT_FALSE(seenOther) << "TrueType first: " << r->name;
        // Neighbours are compared only within one kind, because the name order starts anew where
        // the other faces begin. The strict "less than" proves both the order and that no name
        // occurs twice.
        if (i + 1 < FontTable_Count() && r->trueType == FontTable_Get(i + 1)->trueType) {
            EXPECT_LT(std::strcmp(r->name, FontTable_Get(i + 1)->name), 0) << "once, in order";
        }
    }
    // The window system lists "Arial" as an alias.
    EXPECT_GT(FONT_FindByName("Arial"), 1);
    EXPECT_EQ(FONT_GetDefaultIndex(), FONT_FindByName("Arial"));
    // An unknown name falls back to record 0, the interface font, while a null name gives the
    // default face.
    EXPECT_EQ(FONT_FindByName("No Such Face"), 0);
    EXPECT_EQ(FONT_FindByName(nullptr), FONT_FindByName("Arial"));
    EXPECT_STREQ(GetFontNameById(FONT_FindByName("Arial")), "Arial");
    // Without a system "MS Sans Serif" the interface record keeps id 0, which its name finds.
    if (!FONT_GetTable().FindByName("MS Sans Serif", 0)) {
        EXPECT_EQ(FontTable_Get(0)->id, 0);
        EXPECT_EQ(FindFontByName("MS Sans Serif"), 0);
    }
}

// The table is made from the font database's names without loading the faces: the families
// and their kinds are the ones the font enumeration of the window system gives.
TEST_F(WinFonts, TheTableHoldsTheFamiliesTheEnumerationGives) {
    FONT_LoadSystemFonts();
    std::vector<std::pair<std::string, bool>> listed;
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // With a null family the enumeration calls back once per family; returning 1 keeps it going,
    // and the list travels through the LPARAM because a lambda used as a callback cannot capture.
    EnumFontFamiliesA(
        dc, nullptr,
        [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM out) {
            reinterpret_cast<std::vector<std::pair<std::string, bool>>*>(out)->emplace_back(
                lf->lfFaceName, (type & TRUETYPE_FONTTYPE) != 0);
            return 1;
        },
        reinterpret_cast<LPARAM>(&listed));
    ReleaseDC(nullptr, dc);
    std::vector<std::pair<std::string, bool>> table;
    // The fixed records are skipped, as they are the program's own and not part of the
    // enumeration.
    for (int16_t i = kFontSystemRecords; i < FontTable_Count(); ++i)
        table.emplace_back(FontTable_Get(i)->name, FontTable_Get(i)->trueType != 0);
    // The two sources list in different orders, so both are sorted; equality then also catches a
    // missing or doubled family.
    std::sort(listed.begin(), listed.end());
    std::sort(table.begin(), table.end());
    // Two empty lists would be equal too, so the enumeration must have given something.
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(table, listed);
}

// The program's own tolerance symbol face, shipped in the tree's fonts folder, joins the table,
// and the symbol table finds its index by the name gdt.ini gives.
TEST_F(WinFonts, TheProgramsSymbolFaceJoinsTheTable) {
    const std::filesystem::path data = std::filesystem::path(zdtest::SourceDir()) / "data";
    std::string fonts;
    FILE_GetFolderPath(fonts, 28, "fonts");
    // Font and settings file must be in place before the font table is loaded, and a copy left by
    // an earlier run is overwritten instead of failing the test.
    std::filesystem::create_directories(fonts);
    std::filesystem::copy_file(data / "fonts/ZandorGDT.ttf", std::filesystem::path(fonts) / "ZandorGDT.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    std::string gdt;
    FILE_GetIniFilePath(gdt, 2, 9);
    std::filesystem::create_directories(std::filesystem::path(gdt).parent_path());
    std::filesystem::copy_file(data / "Environ/gdt.ini", gdt, std::filesystem::copy_options::overwrite_existing);
    // Drops symbols read earlier, so that the gdt.ini just copied is the one used.
    GDT_ResetSymbolTable();
    FONT_LoadSystemFonts();
    const int16_t face = FONT_FindByName("Zandor GDT");
    // Indexes 0 and 1 are the fixed records, and 0 is also the answer for an unknown name, so only
    // a larger index shows that the face was found.
    EXPECT_GT(face, 1);
    EXPECT_EQ(GDT_GetSymbolFont(), face);
    EXPECT_STREQ(GDT_GetSymbol(3), "D");
    GDT_ResetSymbolTable();
}

TEST_F(WinFonts, StylesNameFontsByIdAndTheWindowLayerSelectsByIndex) {
    FONT_LoadSystemFonts();
    const int16_t arial = FONT_FindByName("Arial");
    const int16_t courier = FONT_FindByName("Courier New");
    ASSERT_GT(courier, 1);
    // An id that is not its record's index (as the stroke font's and record 0's are).
    FONT_GetTable().GetFontToChange(courier)->id = 77;
    TextStyle byId = Arial(20);
    byId.fontId = 77;
    W2D_SelectFont(courier, 20, 0);
    const int16_t mono = W2D_GetTextExtent("iiiiii", nullptr);
    W2D_SelectFont(arial, 20, 0);
    const int16_t sans = W2D_GetTextExtent("iiiiii", nullptr);
    // The letter i is narrow in Arial but as wide as any other in Courier New; if the widths were
    // equal, the next check could not tell which face was used.
    ASSERT_NE(mono, sans);
    EXPECT_EQ(W2D_MeasureText(byId, "iiiiii", nullptr), mono);
    // The stroke font's id measures by its advances, through the texts' metrics.
    TextStyle stroke = Arial(20);
    stroke.fontId = kFontPlotterId;
    // At a height of 20 each of the three characters advances by 14, which makes 42.
    EXPECT_EQ(Win_TextMetrics().TextWidth(stroke, "abc"), 42) << "three spaces without glyphs";
}

// The interface font is the application context's: changing it there changes what the
// program's own texts are drawn in.
TEST_F(WinFonts, TheAppFontIsTheContextsInterfaceFont) {
    FONT_LoadSystemFonts();
    const int16_t courier = FONT_FindByName("Courier New");
    ASSERT_GT(courier, 1);
    W2D_SelectFont(courier, 24, 0);
    const int16_t big = W2D_GetTextExtent("iiiiii", nullptr);
    W2D_SelectFont(0, 10, 0);
    const int16_t standard = W2D_GetTextExtent("iiiiii", nullptr);
    ASSERT_NE(big, standard);
    ASSERT_NE(gAppContext, nullptr);
    // The large font is selected first, so the standard width below can only come from
    // W2D_SelectAppFont changing the selection.
    W2D_SelectFont(courier, 24, 0);
    W2D_SelectAppFont();
    EXPECT_EQ(W2D_GetTextExtent("iiiiii", nullptr), standard) << "index 0 at 10 pixels";
    gAppContext->interfaceFont.index = courier;
    gAppContext->interfaceFont.size = 24;
    W2D_SelectAppFont();
    EXPECT_EQ(W2D_GetTextExtent("iiiiii", nullptr), big);
    // Puts the default interface font back, so that the context does not keep the large Courier
    // New.
    gAppContext->interfaceFont = AppContext::InterfaceFont{};
}

TEST_F(WinFonts, TransformedTextsTakeTheirGlyphsFromTheFontsOutlines) {
    FONT_LoadSystemFonts();
    // Connects the text entities to the window layer's metrics, from which the glyphs below are
    // built.
    Text_InstallMetrics(&Win_TextMetrics());
    TextClass text(Pt3D(0, 0, 0));
    text.SetFontId(FONT_FindByName("Arial"));
    text.SetAngle(10);
    text.style.height = 1.0f;
    text.SetText("oi%");
    text.RegenerateGlyphs();
    ASSERT_EQ(text.glyphCount, 3);
    ASSERT_EQ(text.glyphs[0].contourCount, 2);
    EXPECT_EQ(text.glyphs[0].contours[0].isHole, 0);
    EXPECT_EQ(text.glyphs[0].contours[1].isHole, 1) << "the counter of the o";
    // The i has a stem and a dot, and the parts of the percent sign are expected as outer contours
    // as well; none of them may be marked as a hole.
    for (int g : {1, 2}) {
        ASSERT_GE(text.glyphs[g].contourCount, 2) << g;
        for (int32_t c = 0; c < text.glyphs[g].contourCount; ++c)
            EXPECT_EQ(text.glyphs[g].contours[c].isHole, 0) << "all outer: " << g;
    }
    // Scaled from 120 units to the height: the o stands within half a height of the baseline.
    float top = -1e9f;
    // The text stands at 10 degrees, 0.1745329 radians, so y cos - x sin turns each point back and
    // gives its height above the baseline. The z term is multiplied by zero and adds nothing.
    for (int32_t q = 0; q < text.glyphs[0].contours[0].pointCount; ++q)
        top = std::max(top, text.glyphs[0].contours[0].points[q].z * 0 +
                                (text.glyphs[0].contours[0].points[q].y * std::cos(0.1745329f) -
                                 text.glyphs[0].contours[0].points[q].x * std::sin(0.1745329f)));
    EXPECT_GT(top, 0.4f);
    EXPECT_LT(top, 0.7f);
}

TEST_F(WinFonts, ATextsAscentIsItsFontsShareOfTheHeight) {
    FONT_LoadSystemFonts();
    Text_InstallMetrics(&Win_TextMetrics());
    TextClass text(Pt3D(0, 0, 0));
    text.SetFontId(FONT_FindByName("Arial"));
    text.style.height = 2.0f;
    text.style.pixelHeight = 120;
    // Selects the same face at the same 120 pixels as the text's style, to have the system's own
    // height and ascent to compare with.
    W2D_SelectFont(FONT_FindByName("Arial"), 120, 0);
    int16_t height = 0, ascent = 0;
    ASSERT_EQ(W2D_GetTextMetrics(&height, &ascent), 1);
    ASSERT_GT(height, ascent);
    double up = 0, down = 0;
    EXPECT_DOUBLE_EQ(text.GetAscentDescent(&up, &down, true), 2.0);
    // The pixel measures matter only as a ratio: the ascent is that share of the text height 2.0,
    // and the descent takes the rest.
    EXPECT_NEAR(up, 2.0 * ascent / height, 1e-9);
    EXPECT_NEAR(up + down, 2.0, 1e-12);
    // Liberation Sans, the face behind Arial: about 0.905 of 1.117 above the baseline.
    EXPECT_NEAR(up / 2.0, 0.905 / 1.117, 0.02);
}

TEST_F(WinFonts, FixedRecordsTakeSystemNamesAsSeparateRecordsAndSortingRenumbers) {
    FontTable& table = FONT_GetTable();
    // The table is filled by hand from here, so the result does not depend on the fonts installed.
    table.Clear();
    table.AddFont("MS Sans Serif", 0, 0, 0);
    table.AddFont("Plotter", kFontPlotterId, 0, 0);
    table.AddFont("Zeta", 2, 1, 0);
    table.AddFont("Plotter", 3, 0, 0);
    table.AddFont("MS Sans Serif", 4, 0, 0);
    table.AddFont("Alpha", 5, 1, 0);
    // The search passes over the fixed record at index 1 and returns the one added at index 3.
    EXPECT_EQ(table.FindByName("Plotter", 0), &table.GetFont(3)) << "a system Plotter is its own record";
    // Records 0 and 1 stay in place. Behind them come the TrueType faces by name, Alpha and Zeta,
    // then the others by name, MS Sans Serif and Plotter, and each of these takes its new index as
    // its id.
    table.SortSystemFonts();
    const char* order[] = {"MS Sans Serif", "Plotter", "Alpha", "Zeta", "MS Sans Serif", "Plotter"};
    for (int16_t i = 0; i < 6; ++i)
        EXPECT_STREQ(FontTable_Get(i)->name, order[i]) << i;
    EXPECT_EQ(FontTable_Get(0)->id, 4) << "the fixed face takes the index of the system one";
    // Unlike the interface face, the stroke font keeps its own id although a system Plotter now
    // stands at index 5.
    EXPECT_EQ(FontTable_Get(1)->id, kFontPlotterId);
    EXPECT_EQ(FontTable_Get(5)->id, 5);
}

TEST_F(WinFonts, EqualSelectionsMakeOneFontAndPrintingScalesTheHeight) {
    FONT_LoadSystemFonts();
    const int16_t arial = FONT_FindByName("Arial");
    // The counter also holds fonts made earlier, so only differences from this value are checked.
    const int32_t before = W2D_FontsCreated();
    W2D_SelectFont(arial, 12, 0);
    W2D_SelectFont(arial, 12, 0);
    // The second, equal selection reuses the font of the first, so two calls add one.
    EXPECT_EQ(W2D_FontsCreated(), before + 1);
    W2D_SelectFont(arial, 12, kFontForceNew);
    EXPECT_EQ(W2D_FontsCreated(), before + 2);
    // The flags belong to what makes a selection equal: the same face and height in bold need a
    // font of their own.
    W2D_SelectFont(arial, 12, kFontBold);
    EXPECT_EQ(W2D_FontsCreated(), before + 3);
    W2D_SelectFont(-1, 12, 0);
    // Indexes run from 0 to the count less one, so the count itself is the first one past the end.
    W2D_SelectFont(FontTable_Count(), 12, 0);
    EXPECT_EQ(W2D_FontsCreated(), before + 3) << "indexes outside the table select nothing";

    LOGFONTA lf;
    gAppContext->printing = 1;
    gAppContext->printScale = 4.17f;
    W2D_SelectFont(arial, 12, 0);
    // The font is read back from mem_, the target DC into which the selection went.
    GetObjectA(GetCurrentObject(mem_, OBJ_FONT), sizeof(lf), &lf);
    // 12 x 4.17 is 50.04, rounded to 50. The minus sign tells GDI that the height is that of the
    // characters, without the internal leading.
    EXPECT_EQ(lf.lfHeight, -50);
    gAppContext->printing = 0;
}

TEST_F(WinFonts, WindowsTextIsConvertedSoADegreeSignIsOneCharacter) {
    EXPECT_EQ(Win_TextToUtf8("30\xB0"), "30\xC2\xB0");
    // In Windows-1252 the bytes 0x80 and 0x99 are the euro and trade mark signs, while Latin-1 has
    // control codes there; a plain widening of bytes would fail here but not for the degree sign.
    EXPECT_EQ(Win_TextToUtf8("\x80 \x99"), "\xE2\x82\xAC \xE2\x84\xA2");
    EXPECT_EQ(Win_TextToUtf8(nullptr), "");
    FONT_LoadSystemFonts();
    W2D_SelectFont(FONT_FindByName("Arial"), 14, 0);
    const int16_t degree = W2D_GetTextExtent("\xB0", nullptr);
    const int16_t zero = W2D_GetTextExtent("30", nullptr);
    int16_t h = 0;
    // The widths add up only if the degree sign is measured as one character; its two UTF-8 bytes
    // taken singly would come out as two.
    EXPECT_EQ(W2D_GetTextExtent("30\xB0", &h), zero + degree);
    EXPECT_GT(h, 10);
    W2D_TextOut(2, 20, "30\xB0");
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            inked += (GetPixel(mem_, x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(inked, 10);
    W2D_SetTargetDC(nullptr);
    // With no target there is nothing to measure with, and the width is 0.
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
    // Drawing by XOR inverts the same pixels each time, so an equal second call at the same place
    // restores the picture exactly.
    W2D_DrawXorLabel(5, 20, "Endpoint", false);
    const auto endpoint = picture();
    W2D_DrawXorLabel(5, 20, "Endpoint", false);
    EXPECT_EQ(picture(), clean);
    // "End" is the beginning of "Endpoint", so a cache that compared only the shorter length would
    // draw the wrong label here.
    W2D_DrawXorLabel(5, 20, "End", false);
    const auto end = picture();
    EXPECT_NE(end, endpoint) << "\"End\" is its own label, not the cached \"Endpoint\"";
    EXPECT_NE(end, clean);
    W2D_DrawXorLabel(5, 20, "End", false);
    EXPECT_EQ(picture(), clean);
    W2D_DrawXorLabel(5, 20, "End", true);
    W2D_DrawXorLabel(5, 20, "End", true);
    // The three are "Endpoint", "End" and "End" with the flag set: the flag is part of the key,
    // and the erasing second drawings add nothing.
    EXPECT_EQ(W2D_XorLabelCount(), 3);
    W2D_FreeXorLabels();
    EXPECT_EQ(W2D_XorLabelCount(), 0);
}

TEST_F(WinFonts, NumbersDrawAsTheirFormattedTexts) {
    FONT_LoadSystemFonts();
    W2D_SelectFont(FONT_FindByName("Arial"), 14, 0);
    struct Case {
        std::function<void()> draw;
        const char* text;
    };
    // The last two arguments of W2D_DrawNumber are the width and the decimals: 3.14159 becomes
    // "3.14", filled with three spaces to 7 characters. A width of 0 adds no spaces, as for -7.
    const Case cases[] = {
        {[] { W2D_DrawInteger(2, 20, 42, 5); }, "   42"},
        {[] { W2D_DrawInteger(2, 20, -7, 0); }, "-7"},
        {[] { W2D_DrawNumber(2, 20, 3.14159, 7, 2); }, "   3.14"},
        {[] { W2D_DrawReal(2, 20, 0.5); }, "0.5"},
        {[] { W2D_DrawReal(2, 20, 1e21); }, "1e+21"},
    };
    for (const Case& c : cases) {
        Clear();
        c.draw();
        // Kept before the picture is cleared, so that the same text drawn by W2D_TextOut at the
        // same point can be compared pixel by pixel.
        const auto drawn = Picture(mem_, 120, 40);
        Clear();
        W2D_TextOut(2, 20, c.text);
        EXPECT_EQ(Picture(mem_, 120, 40), drawn) << c.text;
        // Guards against two blank pictures passing as equal.
        EXPECT_GT(Inked(), 0) << c.text;
    }
}

TEST_F(WinFonts, MeasuringATextSelectsTheStyleFont) {
    FONT_LoadSystemFonts();
    int16_t small = 0, large = 0;
    const int16_t w12 = W2D_MeasureText(Arial(12), "Measure", &small);
    const int16_t w24 = W2D_MeasureText(Arial(24), "Measure", &large);
    EXPECT_GT(w12, 20);
    // Twice the height gives about twice the width; the 4 pixels allow for advances rounded at
    // each size.
    EXPECT_NEAR(w24, 2 * w12, 4);
    EXPECT_GT(large, small);
    EXPECT_GT(W2D_MeasureText(Arial(12, kFontBold), "Measure", nullptr), w12);
    W2D_SetTargetDC(nullptr);
    EXPECT_EQ(W2D_MeasureText(Arial(12), "Measure", nullptr), 0);
}

TEST_F(WinFonts, BoxedTextWrapsAndAligns) {
    FONT_LoadSystemFonts();
    const int16_t id = MakePalette();
    HWND hwnd = Win_GetAppWindow(id);
    ASSERT_NE(hwnd, nullptr);
    HDC dc = GetDC(hwnd);
    // Returns the first and last row with ink between x0 and x1, or -1 for both if there is none.
    // Ink is whatever differs from the pixel at (199, 79), so that corner must stay free of text.
    auto inkedRows = [&](int x0, int x1) {
        int rows = 0, top = -1, bottom = -1;
        for (int y = 0; y < 80; ++y) {
            bool any = false;
            for (int x = x0; x < x1; ++x)
                any |= (GetPixel(dc, x, y) & 0xFFFFFF) != (GetPixel(dc, 199, 79) & 0xFFFFFF);
            if (any) {
                if (top < 0)
                    top = y;
                bottom = y;
                ++rows;
            }
        }
        return std::make_pair(top, bottom);
    };
    auto clear = [&] {
        const RECT all{0, 0, 200, 80};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    };
    clear();
    const RECT narrow{10, 5, 80, 75};
    EXPECT_EQ(W2D_DrawTextInBox(id, Arial(12), kAlignLeft, narrow, "one two three four"), 1);
    EXPECT_EQ(W2D_GetTargetDC(), dc) << "the window became the target";
    const auto lines = inkedRows(0, 200);
    // A single line of this 12-pixel font cannot span more than 16 rows, so the ink must lie on at
    // least two lines.
    EXPECT_GT(lines.second - lines.first, 16) << "wrapped onto several lines";
    EXPECT_EQ(inkedRows(81, 200).first, -1) << "nothing right of the box";

    const RECT wide{10, 5, 190, 30};
    clear();
    W2D_DrawTextInBox(id, Arial(12), kAlignRight, wide, "Right");
    // The box ends at x = 190 and the short word must stand against that edge, leaving everything
    // left of 120 empty.
    EXPECT_EQ(inkedRows(10, 120).first, -1);
    EXPECT_NE(inkedRows(120, 190).first, -1);
    clear();
    W2D_DrawTextInBox(id, Arial(12), kAlignCentre, wide, "Mid");
    // The middle of the box is x = 100, so a short centred word lies within 80 to 120 and leaves
    // both sides empty.
    EXPECT_EQ(inkedRows(10, 80).first, -1);
    EXPECT_EQ(inkedRows(120, 190).first, -1);
    EXPECT_NE(inkedRows(80, 120).first, -1);
    ReleaseDC(hwnd, dc);
}

TEST_F(WinFonts, TheInPlaceEditorEndsOnReturnOrOnAClickElsewhere) {
    FONT_LoadSystemFonts();
    const int16_t id = MakePalette();
    HWND hwnd = Win_GetAppWindow(id);
    const RECT box{20, 20, 180, 50};

    char buffer[32] = "ab";
    // The input is lined up beforehand because the editor returns only when editing has ended. End
    // puts the caret behind "ab", and what follows Return must not reach the text.
    driver().Key(VK_END).Type("cd").Key(VK_RETURN).Type("never");
    EXPECT_EQ(W2D_EditTextInPlace(id, Arial(12), kAlignLeft, box, buffer, sizeof buffer, true), 1);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(GetDlgItem(hwnd, kEditInPlaceId), nullptr) << "the control is gone";
    driver().Clear();

    // Without stop-at-Enter Return breaks the line and a press in another window ends.
    char lines[32] = "";
    // Return adds a carriage return and a line feed, as the edit control stores line ends, and the
    // click on the frame then finishes the edit.
    driver().Type("x").Key(VK_RETURN).Type("y").Click(Win_FrameWindow(), 5, 5);
    EXPECT_EQ(W2D_EditTextInPlace(id, Arial(12), kAlignCentre, box, lines, sizeof lines, false), 1);
    EXPECT_STREQ(lines, "x\r\ny");
    driver().Clear();

    // The release of the double click that opened the editor, still queued, ends nothing.
    char held[32] = "ab";
    // If this release ended the edit, the buffer would still hold "ab" when the function returned.
    PostMessageA(hwnd, WM_LBUTTONUP, 0, 0);
    driver().Key(VK_END).Type("cd").Key(VK_RETURN);
    EXPECT_EQ(W2D_EditTextInPlace(id, Arial(12), kAlignLeft, box, held, sizeof held, true), 1);
    EXPECT_STREQ(held, "abcd");
    driver().Clear();

    // The buffer's size limits the text; a degree sign comes back as its one byte.
    char small[4] = "a";
    // Four bytes hold three characters and the closing zero: after "a" only "12" fits, and "345"
    // is dropped.
    driver().Key(VK_END).Type("12345").Key(VK_RETURN);
    EXPECT_EQ(W2D_EditTextInPlace(id, Arial(12), kAlignRight, box, small, sizeof small, true), 1);
    EXPECT_STREQ(small, "a12");
    driver().Clear();
    char angle[8] = "30\xB0";
    driver().Key(VK_END).Type("x").Key(VK_RETURN);
    EXPECT_EQ(W2D_EditTextInPlace(id, Arial(12), kAlignLeft, box, angle, sizeof angle, true), 1);
    EXPECT_STREQ(angle, "30\xB0x");
    driver().Clear();

    // One byte has room for the closing zero alone. This, a null buffer and an unknown window id
    // must be refused at once: no input is lined up that could end an edit.
    char one[1] = {0};
    EXPECT_EQ(W2D_EditTextInPlace(id, Arial(12), 0, box, one, 1, true), 0);
    EXPECT_EQ(W2D_EditTextInPlace(id, Arial(12), 0, box, nullptr, 8, true), 0);
    EXPECT_EQ(W2D_EditTextInPlace(99, Arial(12), 0, box, buffer, 8, true), 0);
}

TEST_F(WinFonts, GlyphOutlinesMarkHolesAndPlaceCharactersByTheirAdvance) {
    FONT_LoadSystemFonts();
    std::vector<OutlineChar> chars;
    // The row -1 builds the list for the whole text, one record per character, in contrast to the
    // row given further down.
    ASSERT_TRUE(TEXT_BuildGlyphOutlines(Arial(12), "oi!", chars, -1));
    ASSERT_EQ(chars.size(), 3u);
    // Points are stored as x, y, z in turn, so the x of point i is at 3 * i.
    auto minX = [](const OutlineContour& c) {
        float m = 1e9f;
        for (int32_t i = 0; i < c.count; ++i)
            m = std::min(m, c.points[static_cast<size_t>(i) * 3]);
        return m;
    };
    const OutlineChar& o = chars[0];
    ASSERT_EQ(o.count, 2);
    EXPECT_FALSE(o.contours[0].hole);
    EXPECT_TRUE(o.contours[1].hole);
    // The outer contour reaches further left than the hole it encloses, which confirms the order
    // as well as the marks.
    EXPECT_LT(minX(o.contours[0]), minX(o.contours[1])) << "the outer contour first";
    for (const OutlineContour& c : o.contours) {
        ASSERT_EQ(c.points.size(), static_cast<size_t>(c.count) * 3);
        ASSERT_EQ(c.onCurve.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(c.onCurve.back(), 1) << "the start point closes the contour";
        EXPECT_EQ(c.points[2], 0.0f);
    }
    EXPECT_GT(o.contours[0].count, 8) << "a round letter has curve points";
    const OutlineChar& i = chars[1];
    ASSERT_EQ(i.count, 2);
    EXPECT_FALSE(i.contours[0].hole);
    EXPECT_FALSE(i.contours[1].hole) << "the dot of an i is outer";
    // The outlines are built at 120 pixels although the style says 12, so the o moves the i on by
    // far more than the 40 units asked for.
    EXPECT_GT(minX(i.contours[0]), minX(o.contours[0]) + 40) << "after the o's advance (120 px)";
    EXPECT_EQ(chars[2].count, 2);
    EXPECT_FALSE(chars[2].contours[1].hole);

    // A row puts the characters there and reuses the records.
    ASSERT_TRUE(TEXT_BuildGlyphOutlines(Arial(12), "l", chars, 1));
    // The l replaces the i in record 1: it needs one contour, while the array keeps its room for
    // two. Record 0, the o, must stay as it was.
    EXPECT_EQ(chars[1].count, 1);
    EXPECT_EQ(chars[1].allocated, 2) << "the larger array is kept";
    EXPECT_FALSE(chars[1].contours[0].hole);
    EXPECT_EQ(chars[0].count, 2);
}

TEST_F(WinFonts, FontLoadingIsTracedWhenTheSettingsAskForIt) {
    std::string settings, trace;
    FILE_GetTempFilePath(settings, "fontlog.ini");
    FILE_GetTempFilePath(trace, "fonttrace.log");
    // A trace left by an earlier run would make the check for its absence fail.
    std::remove(trace.c_str());
    FONT_LoadSystemFonts();
    EXPECT_FALSE(std::ifstream(trace).good()) << "no settings, no trace";
    // The unnamed stream closes at the end of the statement, so the settings are on disk before
    // the fonts are loaded again.
    std::ofstream(settings) << "[Fonts]\nLogFontLoading=TRUE\n";
    FONT_LoadSystemFonts();
    std::ifstream in(trace);
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    // The index is padded to three places; 3 lies past the two fixed records, so the line speaks
    // of a system face.
    EXPECT_NE(text.str().find("Font loaded: [  3] = '"), std::string::npos) << text.str();
    std::ofstream(settings) << "[Fonts]\nLogFontLoading=FALSE\n";
    // Removed once more, so that a file found after the next load could only have been written
    // with the setting off.
    std::remove(trace.c_str());
    FONT_LoadSystemFonts();
    EXPECT_FALSE(std::ifstream(trace).good());
    // Taken away so that no later font load finds these settings.
    std::remove(settings.c_str());
}

}  // namespace
}  // namespace zdtest
