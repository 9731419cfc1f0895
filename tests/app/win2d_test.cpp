// The 2D drawing wrappers: lines with their end pixel, colours for print and black-and-white
// output, the saved colours, pens and draw modes, fills with patterns, bitmaps with
// transparency, the colour dialog with the custom colours and the XOR rubber band.
#include "shell_fixture.h"

#include <cstring>
#include <fstream>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/named_color_table.h"
#include "common/test_support.h"
#include "display/render_options.h"
#include "platform/w32/gdi.h"
#include "shell/event_pump.h"
#include "shell/gdi_wrappers.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A bitmap file of 24-bit pixels, `pixel(x, y)` giving each colour (top row y = 0).
void WriteBmp24(const std::string& path, int w, int h, const std::function<COLORREF(int, int)>& pixel) {
    // Each row is padded to a multiple of four bytes, as the BMP format asks: a width of 5 needs
    // 15 bytes of colour and gets 16, while a width of 4 fills its 12 exactly.
    const int stride = (w * 3 + 3) / 4 * 4;
    const uint32_t dataSize = static_cast<uint32_t>(stride * h);
    // The pixels begin after 54 bytes, a 14-byte file header and a 40-byte info header. Fields not
    // set below stay zero, which for the compression field means plain uncompressed rows.
    std::vector<uint8_t> f(54 + dataSize, 0);
    // Fields are copied by memcpy since offsets such as 2 and 10 are not aligned for a 32-bit
    // store. The bytes land in the host's order, so the file is right on a little-endian machine.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A positive height in the header means the bottom row is stored first, so file row 0
            // of an 8-pixel-high picture asks for pixel(x, 7). The bytes below then go in the
            // order blue, green, red.
            const COLORREF c = pixel(x, h - 1 - y);
            uint8_t* p = &f[54 + static_cast<size_t>(y) * stride + x * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), f.size());
}

// The tests draw into a 40 by 40 memory bitmap, so results can be checked by counting among its
// 1600 pixels. Each begins with white paper and a solid black pen one pixel wide.
class Win2D : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // W2D_SetPen keeps its mode in gAppContext->penMode, so the context has to exist before
        // the pen is set below.
        gAppContext = new AppContext();
        mem_ = CreateCompatibleDC(nullptr);
        // At 32 bits a pixel the bitmap holds colours exactly, so At can compare them without any
        // rounding.
        bitmap_ = CreateBitmap(40, 40, 1, 32, nullptr);
        old_ = SelectObject(mem_, bitmap_);
        Clear(kWhite);
        // The target comes before pen and colour because the wrappers select their pen into the
        // target DC, where the pen test reads it back.
        W2D_SetTargetDC(mem_);
        W2D_SetPen(1, 1, 1);
        const RGB8 black(0, 0, 0);
        W2D_SetColor(&black);
    }
    // The wrappers let go of the DC before it is deleted, and the bitmap is selected out first
    // because GDI does not delete one that is still selected. The render options are reset to null
    // so that settings made by one test do not change the colours of the next.
    void TearDown() override {
        W2D_SetTargetDC(nullptr);
        SelectObject(mem_, old_);
        DeleteObject(bitmap_);
        DeleteDC(mem_);
        delete gRenderOptions;
        gRenderOptions = nullptr;
        ShellTest::TearDown();
    }
    // This fills through GDI directly and not through the wrappers, so it works even while the
    // wrappers have no target.
    void Clear(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        const RECT r{0, 0, 40, 40};
        FillRect(mem_, &r, b);
        DeleteObject(b);
    }
    // The mask drops the high byte. A point outside the bitmap gives CLR_INVALID, which the mask
    // turns into white, so callers keep to coordinates from 0 to 39.
    COLORREF At(int x, int y) { return GetPixel(mem_, x, y) & 0xFFFFFF; }
    // The right and bottom edges are left out: RECT{16, 0, 32, 16} counts columns 16 to 31 and
    // rows 0 to 15, 256 pixels.
    int Count(COLORREF c, RECT r = RECT{0, 0, 40, 40}) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) == c;
        return n;
    }
    COLORREF Value() { return W2D_GetColorValue() & 0xFFFFFF; }
    HDC mem_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST_F(Win2D, LinesIncludeTheirEndPixelAndEqualEndsSetOnePixel) {
    W2D_LineTo(5, 5, 5, 5);
    EXPECT_EQ(Count(RGB(0, 0, 0)), 1);
    EXPECT_EQ(At(5, 5), RGB(0, 0, 0));
    Clear(kWhite);
    W2D_LineTo(2, 10, 12, 10);
    // Columns 2 to 12 make 12 - 2 + 1 = 11 pixels. GDI's own LineTo would stop at column 11.
    EXPECT_EQ(Count(RGB(0, 0, 0)), 11) << "both ends drawn";
    EXPECT_EQ(At(12, 10), RGB(0, 0, 0));
    Clear(kWhite);
    W2D_MoveTo(3, 3);
    W2D_LineToPoint(3, 3);
    EXPECT_EQ(Count(RGB(0, 0, 0)), 1);
    W2D_LineToPoint(3, 8);
    // The pixels are rows 3 to 7. The one at (3, 3) was already set by the call before, so the
    // total is 5 and not 6.
    EXPECT_EQ(Count(RGB(0, 0, 0)), 5) << "LineToPoint leaves the end out";
    Clear(kWhite);
    W2D_FrameRect(10, 10, 20, 15);
    // Thirty pixels are the outline of a block 11 by 6, so column 20 and row 15 belong to the
    // frame and each corner is counted once.
    EXPECT_EQ(Count(RGB(0, 0, 0)), 2 * 10 + 2 * 5);
    // Without a target nothing is drawn and nothing breaks.
    W2D_SetTargetDC(nullptr);
    Clear(kWhite);
    W2D_LineTo(1, 1, 9, 9);
    W2D_FillRect(2, 0, 0, 10, 10, 0);
    EXPECT_EQ(Count(kWhite), 1600);
}

TEST_F(Win2D, ColoursFollowTheDisplaySettings) {
    struct Case {
        bool settings;
        bool blackAndWhite;
        RGB8 in;
        COLORREF out;
    };
    // Without settings 200,0,0 becomes black, while the two colours with a component of 255 pass
    // unchanged. In black and white, 121,121,121 against 120,200,200 puts the limit between 120
    // and 121 and shows that a single component at 120 is enough for black, however bright the
    // others are.
    const Case cases[] = {
        {false, false, RGB8(255, 0, 0), RGB(255, 0, 0)},
        {false, false, RGB8(200, 0, 0), RGB(0, 0, 0)},
        {false, false, RGB8(10, 255, 30), RGB(10, 255, 30)},
        {true, true, RGB8(121, 121, 121), RGB(255, 255, 255)},
        {true, true, RGB8(120, 200, 200), RGB(0, 0, 0)},
        {true, true, RGB8(255, 0, 0), RGB(0, 0, 0)},
        {true, false, RGB8(200, 0, 0), RGB(200, 0, 0)},
    };
    for (const Case& c : cases) {
        delete gRenderOptions;
        gRenderOptions = nullptr;
        if (c.settings) {
            gRenderOptions = new RenderOptions();
            gRenderOptions->BlackAndWhite = c.blackAndWhite ? 1 : 0;
        }
        W2D_SetColor(&c.in);
        EXPECT_EQ(Value(), c.out) << int(c.in.red) << "," << int(c.in.green) << "," << int(c.in.blue);
        EXPECT_TRUE(W2D_GetColor().Equals(c.in)) << "the record set is remembered as given";
        EXPECT_EQ(W2D_GetColorValue() & 0xFF000000u, 0x02000000u) << "palette-relative";
    }
    // The pen draws in the colour.
    Clear(kWhite);
    // This relies on the last case above, whose settings without black and white are still in
    // force and keep 200,0,0 as it is.
    W2D_LineTo(1, 1, 1, 1);
    EXPECT_EQ(At(1, 1), RGB(200, 0, 0));
}

TEST_F(Win2D, SavedColoursComeBackLastInFirstOut) {
    const RGB8 a(255, 0, 0), b(0, 255, 0), c(0, 0, 255);
    W2D_PopColor();  // nothing saved: nothing happens
    EXPECT_TRUE(W2D_GetColor().Equals(RGB8(0, 0, 0)));
    W2D_SetColor(&a);
    // A push of null saves the current colour and leaves it set. Here a and then b are saved while
    // c is current, so the pops give b and then a, and the third finds nothing and keeps a.
    W2D_PushColor(nullptr);
    W2D_SetColor(&b);
    W2D_PushColor(nullptr);
    W2D_SetColor(&c);
    W2D_PopColor();
    EXPECT_TRUE(W2D_GetColor().Equals(b));
    W2D_PopColor();
    EXPECT_TRUE(W2D_GetColor().Equals(a));
    W2D_PopColor();
    EXPECT_TRUE(W2D_GetColor().Equals(a));
    EXPECT_EQ(W2D_SavedColorCount(), 0);
    // A push with a colour reduces it for print, sets it and saves the previous one.
    RGB8 dark(200, 10, 10);
    // The record is passed by pointer and rewritten: the caller's 200,10,10 itself reads 0,0,0
    // afterwards.
    W2D_PushColor(&dark);
    EXPECT_TRUE(dark.Equals(RGB8(0, 0, 0)));
    EXPECT_EQ(Value(), RGB(0, 0, 0));
    W2D_PopColor();
    EXPECT_TRUE(W2D_GetColor().Equals(a));
}

TEST_F(Win2D, PensTakeTheirStyleAndRasterModeFromLineTypeAndDrawMode) {
    struct Case {
        int16_t mode, lineType;
        int style, rop;
        uint8_t stored;
    };
    // A negative mode is stored without its sign, -2 as 2 and -5 as 5, and -2 gets the same raster
    // mode as 2. The line type alone picks the style here: both 26 and 1001 give dots, and 0 gives
    // the null pen.
    const Case cases[] = {
        {-2, 1, PS_SOLID, R2_NOTXORPEN, 2}, {2, 26, PS_DOT, R2_NOTXORPEN, 2},
        {10, 1001, PS_DOT, R2_MERGEPEN, 10}, {1, 7, PS_DASH, R2_COPYPEN, 1},
        {-5, 0, PS_NULL, R2_COPYPEN, 5},
    };
    for (const Case& c : cases) {
        W2D_SetPen(c.mode, 2, c.lineType);
        LOGPEN lp;
        ASSERT_TRUE(GetObjectA(GetCurrentObject(mem_, OBJ_PEN), sizeof(lp), &lp));
        EXPECT_EQ(static_cast<int>(lp.lopnStyle), c.style) << c.mode << "/" << c.lineType;
        EXPECT_EQ(GetROP2(mem_), c.rop) << c.mode;
        EXPECT_EQ(gAppContext->penMode, c.stored) << c.mode;
    }
    // The return value is the width before the call, the 2 set by the last case of the loop.
    EXPECT_EQ(W2D_SetPenWidth(4), 2);
    EXPECT_EQ(W2D_GetPenWidth(), 4);
    // A line drawn twice in NOT-XOR mode leaves the picture as it was.
    W2D_SetPen(-2, 1, 1);
    Clear(RGB(30, 60, 90));
    // NOT-XOR gives not (paper xor pen), and doing it twice returns the paper. With the black pen
    // 30,60,90 turns into 225,195,165 and back.
    W2D_LineTo(0, 0, 30, 20);
    EXPECT_LT(Count(RGB(30, 60, 90)), 1600);
    W2D_LineTo(0, 0, 30, 20);
    EXPECT_EQ(Count(RGB(30, 60, 90)), 1600) << "the end pixel too";
    W2D_LineTo(5, 5, 5, 5);
    EXPECT_EQ(Count(RGB(30, 60, 90)), 1599);
    W2D_LineTo(5, 5, 5, 5);
    EXPECT_EQ(Count(RGB(30, 60, 90)), 1600);
}

TEST_F(Win2D, MarksAndFills) {
    W2D_DrawSquareMark(10, 10, 1);
    EXPECT_EQ(Count(RGB(0, 0, 0)), 25);
    W2D_DrawSquareMark(10, 10, 2);
    EXPECT_EQ(Count(kWhite), 1600);
    W2D_InvertCross(20, 20);
    // The two bars, 7 by 3 and 3 by 7, share a 3 by 3 centre, so 21 + 21 - 9 = 33. Inverting the
    // centre twice would leave it white and give 24.
    EXPECT_EQ(Count(RGB(0, 0, 0)), 7 * 3 + 3 * 7 - 9) << "the centre is inverted once";
    W2D_InvertCross(20, 20);
    W2D_DrawXorMarker(20, 20, 2);
    EXPECT_GT(Count(RGB(0, 0, 0)), 0);
    W2D_DrawXorMarker(20, 20, 2);
    EXPECT_EQ(Count(kWhite), 1600) << "the marker is inverted, so twice erases it";
    W2D_FillRect(2, 0, 0, 10, 10, 0);
    EXPECT_EQ(Count(RGB(0, 0, 0)), 100);
    W2D_FillRect(7, 0, 0, 10, 10, 0);
    W2D_FillRect(9, 0, 0, 10, 10, 0);
    // The square less its inner 6 by 6 is 64 pixels. Strips that overlapped would invert the four
    // 2 by 2 corners back to white and leave 48.
    EXPECT_EQ(Count(RGB(0, 0, 0)), 100 - 36) << "a 2-pixel frame, strips not overlapping";
    W2D_FillRect(9, 0, 0, 10, 10, 0);
    EXPECT_EQ(Count(kWhite), 1600);
    const int16_t xs[] = {0, 20, 0}, ys[] = {0, 0, 20};
    W2D_FillPolygon(0, 3, xs, ys, 2);
    const int inverted = Count(RGB(0, 0, 0));
    // The triangle's area is 20 * 20 / 2 = 200, and the bound is loose because the count depends
    // on which edge pixels belong to the fill.
    EXPECT_GT(inverted, 150);
    W2D_FillPolygon(0, 3, xs, ys, -2);
    EXPECT_EQ(Count(kWhite), 1600);
    const RGB8 red(255, 0, 0);
    W2D_FillTriangle(&red, 0, 0, 20, 0, 0, 20);
    EXPECT_GE(Count(RGB(255, 0, 0)), inverted);
}

TEST_F(Win2D, PatternsFillWithTheCurrentColour) {
    SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
    W2D_LoadPatterns();
    ASSERT_NE(W2D_PatternBitmap(20), nullptr);
    // Indexes 0 and 39 share the bitmap of 20, those from 1 to 38 have one, and 40 is past the
    // end.
    EXPECT_EQ(W2D_PatternBitmap(0), W2D_PatternBitmap(20));
    EXPECT_EQ(W2D_PatternBitmap(39), W2D_PatternBitmap(20));
    for (int i = 1; i <= 38; ++i)
        EXPECT_NE(W2D_PatternBitmap(static_cast<int16_t>(i)), nullptr) << i;
    EXPECT_EQ(W2D_PatternBitmap(40), nullptr);
    const RGB8 blue(0, 0, 255);
    W2D_SetColor(&blue);
    // The pen menu's solid pattern and the shapes filled with it (arrowheads, marks) paint in
    // the current colour; 20, the pattern that erases, is the paper colour throughout.
    W2D_FillRect(4, 0, 0, 16, 16, 1);
    EXPECT_EQ(Count(RGB(0, 0, 255), RECT{0, 0, 16, 16}), 256) << "1 is solid";
    W2D_FillRect(4, 16, 0, 32, 16, 4);
    EXPECT_EQ(Count(RGB(0, 0, 255), RECT{16, 0, 32, 16}), 128) << "4 is half grey";
    EXPECT_EQ(Count(kWhite, RECT{16, 0, 32, 16}), 128);
    W2D_FillRect(4, 0, 20, 16, 36, 20);
    EXPECT_EQ(Count(kWhite, RECT{0, 20, 16, 36}), 256) << "20 is empty";
    // Pattern 2 is nearly solid: eight holes in each 8 x 8 cell.
    W2D_FillRect(4, 16, 20, 32, 36, 2);
    // The 16 by 16 square holds four cells of 8 by 8 with eight holes each, which leaves 224 blue
    // pixels.
    EXPECT_EQ(Count(RGB(0, 0, 255), RECT{16, 20, 32, 36}), 256 - 4 * 8);
    Clear(kWhite);
    const int32_t xs[] = {0, 20, 20, 0}, ys[] = {0, 0, 20, 20};
    W2D_FillPolygon32(1, 4, xs, ys, 1);
    // Only columns and rows 1 to 18 are counted, so the result does not depend on how the
    // polygon's border pixels are drawn.
    EXPECT_EQ(Count(RGB(0, 0, 255), RECT{1, 1, 19, 19}), 18 * 18) << "a solid polygon";
    W2D_FreePatterns();
    EXPECT_EQ(W2D_PatternBitmap(0), nullptr);
    EXPECT_EQ(W2D_PatternBitmap(20), nullptr);
}

TEST_F(Win2D, BitmapsCentreStretchAndKeepTheirKeyColourTransparent) {
    const std::string folder = dir.path().string() + "/bitmaps";
    std::filesystem::create_directories(folder);
    SetBitmapFolder(folder);
    WriteBmp24(folder + "/500.bmp", 20, 20, [](int, int) { return RGB(255, 0, 0); });
    WriteBmp24(folder + "/501.bmp", 4, 4, [](int, int) { return RGB(0, 128, 0); });
    // Kind 3 asked to centre, larger than the rectangle: stretched to it.
    W2D_DrawBitmap(3, 0, 0, 10, 10, 500, 1);
    EXPECT_EQ(Count(RGB(255, 0, 0)), 100);
    // Kind 3 asked to centre, smaller: centred at its own size.
    Clear(kWhite);
    W2D_DrawBitmap(3, 0, 0, 10, 10, 501, 1);
    EXPECT_EQ(Count(RGB(0, 128, 0)), 16);
    // Centring puts the 4 by 4 picture at (10 - 4) / 2 = 3, so it covers 3 to 6 and (2, 2) stays
    // paper.
    EXPECT_EQ(At(3, 3), RGB(0, 128, 0));
    EXPECT_EQ(At(2, 2), kWhite);
    // A negative id centres; kind 1 otherwise stretches.
    Clear(kWhite);
    W2D_DrawBitmap(1, 0, 0, 10, 10, 501, 0);
    EXPECT_EQ(Count(RGB(0, 128, 0)), 100);
    Clear(kWhite);
    W2D_DrawBitmap(1, 0, 0, 10, 10, -501, 0);
    EXPECT_EQ(Count(RGB(0, 128, 0)), 16);
    // Missing pictures, ids 0 and 1 and unknown kinds draw nothing.
    Clear(kWhite);
    for (intptr_t id : {intptr_t{0}, intptr_t{1}, intptr_t{-1}, intptr_t{777}})
        W2D_DrawBitmap(1, 0, 0, 10, 10, id, 0);
    W2D_DrawBitmap(5, 0, 0, 10, 10, 500, 0);
    EXPECT_EQ(Count(kWhite), 1600);

    // Kind 16 (216 for the caller's bitmap): the top-left colour is the key.
    WriteBmp24(folder + "/502.bmp", 8, 8, [](int x, int y) {
        // The red block covers 2 to 5 both ways, 16 of 64 pixels. The green around it includes the
        // top-left corner and so is the key, which leaves 48 pixels of background.
        return x >= 2 && x < 6 && y >= 2 && y < 6 ? RGB(200, 0, 0) : RGB(0, 255, 0);
    });
    Clear(RGB(0, 0, 255));
    W2D_DrawBitmap(16, 0, 0, 8, 8, 502, 0);
    EXPECT_EQ(Count(RGB(200, 0, 0), RECT{0, 0, 8, 8}), 16);
    EXPECT_EQ(Count(RGB(0, 0, 255), RECT{0, 0, 8, 8}), 48) << "key pixels leave the background";
    HBITMAP own = LoadBitmapA(nullptr, MAKEINTRESOURCEA(502));
    Clear(RGB(0, 0, 255));
    // Kind 216 takes a bitmap handle in the argument that otherwise holds the picture's number.
    // The handle stays the caller's, so the test deletes it itself.
    W2D_DrawBitmap(216, 0, 0, 8, 8, reinterpret_cast<intptr_t>(own), 0);
    EXPECT_EQ(Count(RGB(200, 0, 0), RECT{0, 0, 8, 8}), 16);
    EXPECT_NE(GetObjectType(own), 0u) << "the caller's bitmap is not deleted";
    DeleteObject(own);
}

TEST_F(Win2D, TheColourDialogStartsFromTheNamedColourOrTheRecordAndKeepsCustomColours) {
    NamedColorTable_Create();
    const RGB8 five = gNamedColorTable->GetColor(5);
    plat::DialogAnswer ok;
    ok.kind = plat::DialogKind::ChooseColor;
    ok.color = RGB(1, 2, 3);
    // Answers are scripted before the call that opens the dialog, and Questions() afterwards tells
    // what the dialog was opened with.
    session.dialogs().Script(ok);
    RGB8 colour(9, 9, 9);
    EXPECT_EQ(W2D_ChooseColor(5, &colour, -1), 1);
    EXPECT_EQ(session.dialogs().Questions().back().color & 0xFFFFFF,
              RGB(five.red, five.green, five.blue));
    EXPECT_TRUE(colour.Equals(RGB8(1, 2, 3)));

    // Index 300 starts from the record; the user leaves custom colours: white slots are
    // deleted, others written.
    std::string prefs;
    FILE_GetIniFilePath(prefs, 2, 0);
    {
        IniFile ini(prefs, true);
        ini.SetRGB("CustomColors", "RGB000", 10, 20, 30);
    }
    ok.setCustom = true;
    // These whites carry the palette-relative high byte while slot 3 is a plain RGB value, so a
    // slot has to be recognised as white by its lower three bytes.
    ok.custom.fill(PALETTERGB(255, 255, 255));
    ok.custom[3] = RGB(255, 0, 0);
    session.dialogs().Script(ok);
    colour = RGB8(40, 50, 60);
    EXPECT_EQ(W2D_ChooseColor(300, &colour, 0), 1);
    // The reference points into the list of questions, so it is read before the next dialog is
    // opened.
    const plat::DialogQuestion& q = session.dialogs().Questions().back();
    EXPECT_EQ(q.color & 0xFFFFFF, RGB(40, 50, 60));
    EXPECT_EQ(q.custom[0] & 0xFFFFFF, RGB(10, 20, 30)) << "the stored custom colours are shown";
    EXPECT_EQ(q.custom[1] & 0xFFFFFF, RGB(255, 255, 255)) << "a missing slot reads as white";
    {
        IniFile ini(prefs, false);
        uint8_t r = 0, g = 0, b = 0;
        EXPECT_FALSE(ini.GetRGB8("CustomColors", "RGB000", &r, &g, &b)) << "white is deleted";
        ASSERT_TRUE(ini.GetRGB8("CustomColors", "RGB003", &r, &g, &b));
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 0);
    }
    // Cancel changes nothing.
    session.dialogs().ScriptCancel(plat::DialogKind::ChooseColor);
    colour = RGB8(7, 7, 7);
    EXPECT_EQ(W2D_ChooseColor(300, &colour, 0), 0);
    EXPECT_TRUE(colour.Equals(RGB8(7, 7, 7)));
    EXPECT_EQ(W2D_ChooseColor(300, nullptr, 0), 0);
}

TEST_F(Win2D, TheRubberBandFollowsTheMouseAndErasesItselfBitForBit) {
    MakeFrame();
    gStartupDone = 1;
    WindowRecord* r = WindowTable_AddRecord(4);
    r->left = 100;
    r->top = 100;
    r->right = 300;
    r->bottom = 250;
    ASSERT_TRUE(Win_CreateAppWindow(r));
    HWND hwnd = Win_GetAppWindow(r->id);
    ShowWindow(hwnd, SW_SHOWNA);
    PumpAllPending();
    HDC dc = GetDC(hwnd);
    // A colour that is neither black nor white, and with three different components, shows up a
    // band that is not erased exactly.
    HBRUSH b = CreateSolidBrush(RGB(90, 120, 150));
    RECT all{0, 0, 200, 150};
    FillRect(dc, &all, b);
    DeleteObject(b);
    const plat::Image before = ui::SnapshotClient(hwnd);
    W2D_SetTargetDC(dc);
    gWinInput.buttonState = kButtonLeft;
    plat::Image during;
    // These events are only queued here and are played inside session.Run below. The snapshot is
    // taken after the second move and before the release, while the band is still on the window.
    driver().Press(hwnd, 10, 10).Move(hwnd, 40, 30).Move(hwnd, 80, 60)
        .OnIdle([&] { during = ui::SnapshotClient(hwnd); })
        .Release(hwnd, 90, 70);
    int16_t x = 0, y = 0;
    ASSERT_TRUE(session.Run([&] { W2D_TrackRubberRect(10, 10, &x, &y); }));
    // The result is the point of the release, not the last move's 80, 60.
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 70);
    // At the snapshot the band runs from 10, 10 to 80, 60, an outline of about 2 * 70 + 2 * 50 =
    // 240 pixels, so 100 leaves room for a broken line.
    EXPECT_GT(ui::CountDifferences(before, during), 100) << "the band was shown";
    EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(hwnd)), "");
    W2D_SetTargetDC(nullptr);
}

}  // namespace
}  // namespace zdtest
