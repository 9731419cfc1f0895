// Pictures as BMP data: bytes written against hand-made data, data of every depth read back,
// damaged data refused; the clipboard test of paste.
#include "shell_fixture.h"

#include <cstring>

#include "app/menu_bars.h"
#include "menus/menu_bar.h"
#include "platform/w32/clipboard.h"
#include "platform/w32/gdi.h"
#include "shell/win2d.h"
#include "shell/win_clipboard.h"

namespace zdtest {
namespace {

using namespace w32;
using Bytes = std::vector<uint8_t>;

// Appends the low n bytes of x, lowest byte first, as BMP headers store numbers: Le(v, 40, 4) adds
// 40, 0, 0, 0.
void Le(Bytes& v, uint32_t x, int n) {
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// BMP data by hand: headers, a colour table and the rows as given (bottom row first).
Bytes Bmp(int w, int h, int bits, const std::vector<uint32_t>& table, const Bytes& rows) {
    Bytes v = {'B', 'M'};
    // The pixel rows start after the 14-byte file header, the 40-byte info header and four bytes
    // per colour: 62 with two colours, 54 with no table.
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(table.size());
    Le(v, offset + static_cast<uint32_t>(rows.size()), 4);
    Le(v, 0, 4);
    Le(v, offset, 4);
    Le(v, 40, 4);
    Le(v, static_cast<uint32_t>(w), 4);
    // A positive height marks the rows as stored bottom first, so callers must pass them in that
    // order and already padded to four bytes.
    Le(v, static_cast<uint32_t>(h), 4);
    Le(v, 1, 2);
    Le(v, static_cast<uint32_t>(bits), 2);
    Le(v, 0, 4);
    Le(v, static_cast<uint32_t>(rows.size()), 4);
    Le(v, 0, 4);
    Le(v, 0, 4);
    Le(v, static_cast<uint32_t>(table.size()), 4);
    Le(v, 0, 4);
    // Colours are given as 0x00RRGGBB, so writing the low byte first yields the blue, green, red,
    // zero order of a BMP colour table.
    for (uint32_t c : table)
        Le(v, c, 4);
    v.insert(v.end(), rows.begin(), rows.end());
    return v;
}

class WinClipboard : public ShellTest {
protected:
    // Reads through a temporary memory DC, so b must not be selected into another DC at the time.
    // The point must lie inside the bitmap: GetPixel returns CLR_INVALID elsewhere, and the mask
    // would turn that into white.
    COLORREF PixelOf(HBITMAP b, int x, int y) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, b);
        const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    }
};

TEST_F(WinClipboard, WrittenBytesEqualHandMadeData) {
    // 1 bit, 9 pixels wide, 2 rows: the top row all white, the bottom row white at x = 0 and 8.
    const uint8_t monoBits[] = {0xFF, 0x80, 0x80, 0x80};  // rows padded to 16 bits
    HBITMAP mono = CreateBitmap(9, 2, 1, 1, monoBits);
    Bytes out;
    ASSERT_TRUE(W2D_WriteBitmapFile(out, mono));
    // The expected rows swap order and grow from two bytes to four: the top row 0xFF, 0x80 comes
    // second and gains two zero bytes, since BMP rows are padded to 32 bits.
    const Bytes monoExpected =
        Bmp(9, 2, 1, {0x000000, 0xFFFFFF}, {0x80, 0x80, 0, 0, 0xFF, 0x80, 0, 0});
    EXPECT_EQ(out, monoExpected);
    DeleteObject(mono);

    // 24 bits, 2 x 2: rows of 6 bytes padded to 8, blue green red.
    const uint8_t colourBits[] = {0, 0, 255, 0, 0, 255, 0, 0,  // top: red, green
                                  255, 0, 0, 0, 255, 255, 255, 0};  // bottom: blue, white
    HBITMAP colour = CreateBitmap(2, 2, 1, 32, colourBits);
    // Emptied so that the comparison below sees the bytes of this one write.
    out.clear();
    ASSERT_TRUE(W2D_WriteBitmapFile(out, colour));
    // The 32-bit source is expected as 24-bit data: the fourth byte of each pixel goes, the bottom
    // row (blue, white) comes first, and two zero bytes fill each row to 8.
    const Bytes colourExpected =
        Bmp(2, 2, 24, {}, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0});
    EXPECT_EQ(out, colourExpected);
    // And back.
    HBITMAP back = nullptr;
    ASSERT_TRUE(W2D_LoadBmpFile(out.data(), out.size(), &back));
    EXPECT_EQ(PixelOf(back, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(back, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(back, 0, 1), RGB(0, 0, 255));
    DeleteObject(back);
    DeleteObject(colour);
    EXPECT_FALSE(W2D_WriteBitmapFile(out, nullptr));
}

TEST_F(WinClipboard, EveryDepthReadsBack) {
    std::vector<uint32_t> table256(256, 0);
    // Only entry 7 differs from black, so the 8-bit case passes only if the pixel's value is
    // really looked up in the table.
    table256[7] = 0x00336699;  // red 0x33, green 0x66, blue 0x99
    struct Case {
        const char* what;
        Bytes data;
        COLORREF pixel;  // of (0, 0)
    };
    // Each picture is one pixel in a four-byte row. For 1 bit, the top bit of 0x80 picks entry 1,
    // red. For 16 bits, the bytes 0x00, 0x7C form 0x7C00, whose red field is 31; shifted up by 3
    // it gives 248, not 255.
    const Case cases[] = {
        {"1 bit", Bmp(1, 1, 1, {0x000000, 0x00FF0000}, {0x80, 0, 0, 0}), RGB(255, 0, 0)},
        {"4 bits", Bmp(1, 1, 4, std::vector<uint32_t>(16, 0x0000FF00), {0x00, 0, 0, 0}), RGB(0, 255, 0)},
        {"8 bits", Bmp(1, 1, 8, table256, {7, 0, 0, 0}), RGB(0x33, 0x66, 0x99)},
        {"16 bits", Bmp(1, 1, 16, {}, {0x00, 0x7C, 0, 0}), RGB(248, 0, 0)},  // 5 bits shifted up
        {"24 bits", Bmp(1, 1, 24, {}, {1, 2, 3, 0}), RGB(3, 2, 1)},
        {"32 bits", Bmp(1, 1, 32, {}, {10, 20, 30, 0}), RGB(30, 20, 10)},
    };
    for (const Case& c : cases) {
        HBITMAP b = nullptr;
        ASSERT_TRUE(W2D_LoadBmpFile(c.data.data(), c.data.size(), &b)) << c.what;
        EXPECT_EQ(PixelOf(b, 0, 0), c.pixel) << c.what;
        DeleteObject(b);
    }
}

TEST_F(WinClipboard, DamagedOrHostileDataIsRefused) {
    // Two 24-bit pixels take 6 bytes, padded to 8, so two rows need exactly the 16 bytes given.
    const Bytes good = Bmp(2, 2, 24, {}, Bytes(16, 9));
    Bytes noMagic = good;
    noMagic[0] = 'X';
    // The header still promises 16 bytes of pixels while only 11 remain.
    Bytes truncated(good.begin(), good.end() - 5);
    // A row takes 300,000 bytes and the whole picture 30,000,000,000, more than 32 bits can count,
    // against 16 bytes present.
    Bytes huge = Bmp(100000, 100000, 24, {}, Bytes(16, 9));
    Bytes badDepth = Bmp(2, 2, 7, {}, Bytes(16, 9));
    for (const Bytes* d : {&noMagic, &truncated, &huge, &badDepth}) {
        // A made-up non-null handle shows whether a refused load writes to its output; a null
        // start could not tell "untouched" from "set to null". It is only compared, never used as
        // a bitmap.
        HBITMAP b = reinterpret_cast<HBITMAP>(intptr_t{1});
        EXPECT_FALSE(W2D_LoadBmpFile(d->data(), d->size(), &b));
        EXPECT_EQ(b, reinterpret_cast<HBITMAP>(intptr_t{1})) << "nothing made";
    }
    HBITMAP b = nullptr;
    EXPECT_FALSE(W2D_LoadBmpFile(good.data(), 1, &b));
    EXPECT_FALSE(W2D_LoadBmpFile(nullptr, 10, &b));
}

TEST_F(WinClipboard, PasteTestModeOnlyAsks) {
    MakeFrame();
    EXPECT_FALSE(Win_PasteBitmap(1));
    // The clipboard is opened for the frame because EmptyClipboard makes the opening window the
    // owner, which must happen before SetClipboardData.
    ASSERT_TRUE(OpenClipboard(Win_FrameWindow()));
    EmptyClipboard();
    // Once set, the bitmap belongs to the clipboard, so the test does not delete it.
    SetClipboardData(CF_BITMAP, CreateBitmap(3, 3, 1, 32, nullptr));
    CloseClipboard();
    EXPECT_TRUE(Win_PasteBitmap(1));
    PictRaster picture;
    ASSERT_TRUE(Win_ClipboardPicture(&picture));
    EXPECT_EQ(picture.width, 3);
    // Four bytes for each of the 3 x 3 pixels make 36.
    EXPECT_EQ(picture.rgba.size(), 36u);
    EXPECT_TRUE(Win_PasteBitmap(1)) << "taking the picture leaves it on the clipboard";
}

TEST_F(WinClipboard, ARectangleOfTheTargetIsCopiedAndPasteFollowsTheClipboard) {
    Menu_CreateMenuBars();
    MakeFrame();
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateBitmap(40, 30, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, picture);
    const RECT all{0, 0, 40, 30};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The two marks sit on the first and last pixel of the rectangle copied below: it spans 10 to
    // 20 and 5 to 15 with the far edges left out, so (19, 14) is its last pixel.
    SetPixel(mem, 10, 5, RGB(255, 0, 0));
    SetPixel(mem, 19, 14, RGB(0, 0, 255));
    W2D_SetTargetDC(mem);

    // Nothing on the clipboard: activation greys Paste.
    SendMessageA(Win_FrameWindow(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_FALSE(qenMenuBar::IsItemEnabled(130, 7));

    // The corners may be given either way round.
    EXPECT_TRUE(WINF_CopyRectToClipboard(20, 15, 10, 5));
    ASSERT_TRUE(OpenClipboard(Win_FrameWindow()));
    // The handle stays the clipboard's property: it is read only while the clipboard is open and
    // is not deleted here.
    HBITMAP got = GetClipboardData(CF_BITMAP);
    ASSERT_NE(got, nullptr);
    BITMAP info;
    GetObjectA(got, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 10);
    EXPECT_EQ(info.bmHeight, 10);
    EXPECT_EQ(PixelOf(got, 0, 0), 0x0000FFu) << "red at (10, 5)";
    EXPECT_EQ(PixelOf(got, 9, 9), 0xFF0000u) << "blue at (19, 14)";
    // Copied before CloseClipboard, while the source handle may still be used; the copy is the
    // test's own to delete.
    HBITMAP copy = W2D_CopyBitmap(got, 10, 10);
    CloseClipboard();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PixelOf(copy, 0, 0), 0x0000FFu) << "the copy outlives the clipboard's bitmap";
    DeleteObject(copy);
    // The same message is sent again because the state of Paste is brought up to date on
    // activation.
    SendMessageA(Win_FrameWindow(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_TRUE(qenMenuBar::IsItemEnabled(130, 7));

    EXPECT_FALSE(WINF_CopyRectToClipboard(5, 5, 5, 20)) << "an empty rectangle";
    EXPECT_FALSE(W2D_CopyBitmap(nullptr, 10, 10));
    // The target is cleared before its DC is deleted below, so the window layer keeps no dead
    // handle.
    W2D_SetTargetDC(nullptr);
    EXPECT_FALSE(WINF_CopyRectToClipboard(0, 0, 5, 5)) << "no target";
    SelectObject(mem, old);
    DeleteObject(picture);
    DeleteDC(mem);
}

TEST_F(WinClipboard, ComingBackToTheProgramActivatesTheFrameUnlessAModalDialogRuns) {
    MakeFrame();
    HWND frame = Win_FrameWindow();
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    SetActiveWindow(other);
    // Without this the later check could pass merely because the frame had been active all along.
    ASSERT_EQ(GetActiveWindow(), other);
    SendMessageA(frame, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(GetActiveWindow(), frame);
    // While the frame is disabled by a modal dialog, the dialog keeps the activation.
    SetActiveWindow(other);
    // A modal dialog disables its owner, so disabling the frame by hand stands for one without
    // running its loop.
    EnableWindow(frame, FALSE);
    SendMessageA(frame, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(GetActiveWindow(), other);
    // Enabled again before the other window goes, so the frame can take the activation back.
    EnableWindow(frame, TRUE);
    DestroyWindow(other);
}

}  // namespace
}  // namespace zdtest
