// Device-independent bitmaps: header sizes, a bitmap's copy, printing it stretched into a
// rectangle, in one piece or by band, and the picture path of W2D_DrawBitmap on paper.
#include <gtest/gtest.h>

#include "platform/w32/gdi.h"
#include "shell/app_context.h"
#include "shell/printing.h"
#include "shell/win2d.h"

using namespace w32;

namespace {

// A memory DC with a white 8 x 8 bitmap selected.
struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    // The bitmap the DC came with. It is kept because it must be selected again before the canvas
    // bitmap can be deleted.
    HGDIOBJ old = nullptr;
    Canvas() {
        HDC screen = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
        DeleteDC(screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, 8, 8};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        // A bitmap created without data has undefined contents; the white ground is what the tests
        // compare untouched pixels with.
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// A 2 x 2 picture: red, green over blue, black (top row first).
HBITMAP Quad() {
    HBITMAP b = CreateBitmap(2, 2, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    SetPixel(dc, 1, 0, RGB(0, 255, 0));
    SetPixel(dc, 0, 1, RGB(0, 0, 255));
    SetPixel(dc, 1, 1, RGB(0, 0, 0));
    // A bitmap can be selected into only one DC at a time, so it is released here before others
    // use it. The caller has to delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return b;
}

}  // namespace

// A 40-byte header has 4-byte palette entries and a nonzero biClrUsed overrides the count from the
// bit depth. A 12-byte header has 3-byte entries and ignores biClrUsed: 4 bits with 5 used still
// gives 16 colours and 48 bytes. At 24 bits there is no palette.
TEST(DibPrint, HeaderSizes) {
    struct Case {
        DWORD size;
        WORD bits;
        DWORD used;
        int32_t colours, palette;
    };
    for (const Case& c : {Case{40, 1, 0, 2, 8}, Case{40, 4, 0, 16, 64}, Case{40, 8, 0, 256, 1024},
                          Case{40, 8, 12, 12, 48}, Case{40, 24, 0, 0, 0}, Case{12, 8, 0, 256, 768},
                          Case{12, 4, 5, 16, 48}}) {
        BITMAPINFOHEADER h;
        h.biSize = c.size;
        h.biBitCount = c.bits;
        h.biClrUsed = c.used;
        EXPECT_EQ(DIB_NumColors(h), c.colours) << c.size << " " << c.bits;
        EXPECT_EQ(DIB_PaletteSize(h), c.palette) << c.size << " " << c.bits;
        // The pixels follow header and palette: with 12 of 256 colours used, 40 + 12 * 4 = 88.
        EXPECT_EQ(DIB_FindBits(h), static_cast<int32_t>(c.size) + c.palette);
    }
}

TEST(DibPrint, APictureIsPrintedStretchedInOnePieceOrByBand) {
    HBITMAP quad = Quad();
    std::unique_ptr<PackedDib> dib = Win_BitmapToDIB(quad);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->info.bmiHeader.biWidth, 2);
    EXPECT_FALSE(dib->bits.empty());
    {
        Canvas page;
        // Each picture pixel becomes a 2 x 2 block. Right and bottom are exclusive, so (5, 5) is
        // the last pixel painted and (6, 6) stays white.
        EXPECT_EQ(PRN_PrintDIB(page.dc, dib.get(), RECT{2, 2, 6, 6}), 0);
        EXPECT_EQ(GetPixel(page.dc, 2, 2), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(page.dc, 5, 2), RGB(0, 255, 0));
        EXPECT_EQ(GetPixel(page.dc, 2, 5), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(page.dc, 5, 5), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(page.dc, 1, 1), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(page.dc, 6, 6), RGB(255, 255, 255));
    }
    {
        // The lower band of the rectangle takes the lower row of the picture only; a band
        // that misses the rectangle prints nothing and is no error.
        Canvas page;
        // The band starts at y = 4, halfway down the rectangle, so rows 4 and 5 show the blue and
        // black row and row 3 stays white.
        EXPECT_EQ(PRN_StretchDIBBand(page.dc, RECT{2, 2, 6, 6}, RECT{0, 4, 8, 8}, *dib), 0);
        EXPECT_EQ(GetPixel(page.dc, 2, 3), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(page.dc, 2, 4), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(page.dc, 5, 5), RGB(0, 0, 0));
        // This band begins at x = 7, beyond the rectangle's edge at 6.
        EXPECT_EQ(PRN_StretchDIBBand(page.dc, RECT{2, 2, 6, 6}, RECT{7, 0, 8, 8}, *dib), 0);
        EXPECT_EQ(GetPixel(page.dc, 7, 3), RGB(255, 255, 255));
    }
    // What cannot be printed says why.
    Canvas page;
    // Each cause has its own code: 20 for no picture, 6 for no DC, 21 for a picture without pixel
    // data.
    EXPECT_EQ(PRN_PrintDIB(page.dc, nullptr, RECT{0, 0, 4, 4}), 20);
    EXPECT_EQ(PRN_PrintDIB(nullptr, dib.get(), RECT{0, 0, 4, 4}), 6);
    PackedDib empty = *dib;
    empty.bits.clear();
    EXPECT_EQ(PRN_PrintDIB(page.dc, &empty, RECT{0, 0, 4, 4}), 21);
    EXPECT_EQ(Win_BitmapToDIB(nullptr), nullptr);
    DeleteObject(quad);
}

TEST(DibPrint, BitmapsDrawnOnPaperGoThroughTheirDeviceIndependentCopy) {
    AppContext context;
    AppContext* saved = gAppContext;
    // The global points at a local object from here on, so it must be put back before the test
    // returns.
    gAppContext = &context;
    HBITMAP quad = Quad();
    // Both values must paint the same four corners, so the printing path cannot flip the picture
    // or swap its colours.
    for (uint8_t printing : {0, 1}) {
        context.printing = printing;
        Canvas page;
        HDC previous = W2D_SetTargetDC(page.dc);
        W2D_DrawBitmap(2, 0, 0, 8, 8, reinterpret_cast<intptr_t>(quad), 0);
        // The target is restored before page goes out of scope and deletes its DC.
        W2D_SetTargetDC(previous);
        EXPECT_EQ(GetPixel(page.dc, 0, 0), RGB(255, 0, 0)) << int(printing);
        EXPECT_EQ(GetPixel(page.dc, 7, 0), RGB(0, 255, 0)) << int(printing);
        EXPECT_EQ(GetPixel(page.dc, 0, 7), RGB(0, 0, 255)) << int(printing);
        EXPECT_EQ(GetPixel(page.dc, 7, 7), RGB(0, 0, 0)) << int(printing);
    }
    DeleteObject(quad);
    gAppContext = saved;
}
