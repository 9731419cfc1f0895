// The clipboard: a bitmap put on it comes back pixel for pixel, through both the bitmap calls
// and the picture calls; calls need the clipboard open.
#include "common/ui/session.h"
#include "platform/w32/clipboard.h"
#include "platform/w32/gdi.h"

#include <gtest/gtest.h>

namespace {

using namespace w32;

plat::Image Pattern() {
    plat::Image image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 40) << 16 |
                                     static_cast<uint32_t>(y * 90) << 8 | 0x33u);
    return image;
}

plat::Image ReadBitmap(HBITMAP bitmap, int w, int h) {
    plat::Image out(w, h);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            out.SetPixel(x, y, 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

TEST(Clipboard, ABitmapMakesTheRoundTrip) {
    zdtest::ui::Session session;
    const plat::Image picture = Pattern();

    // Picture in, bitmap out.
    plat::SetClipboardImage(picture);
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    HBITMAP got = GetClipboardData(CF_BITMAP);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(zdtest::ui::CompareImages(ReadBitmap(got, 5, 3), picture), "");
    EXPECT_EQ(GetClipboardData(1 /* text */), nullptr);

    // Bitmap in (the clipboard takes it), picture out.
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    HBITMAP mine = CreateBitmap(5, 3, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mine);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            SetPixel(dc, x, y, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, mine), mine);
    EXPECT_EQ(GetObjectType(mine), 0u);  // the clipboard took it
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GetObjectType(got), 0u);   // what it handed out ends with the close
    plat::Image back;
    ASSERT_TRUE(plat::GetClipboardImage(back));
    EXPECT_EQ(zdtest::ui::CompareImages(back, picture), "");
    EXPECT_EQ(SetClipboardData(CF_BITMAP, nullptr), nullptr);  // closed
}

TEST(Clipboard, APictureLargerThanTheLimitsIsNotTaken) {
    zdtest::ui::Session session;
    plat::SetClipboardImage(plat::Image(plat::kMaxClipboardSide + 1, 1));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
    plat::Image image;
    EXPECT_FALSE(plat::GetClipboardImage(image));
    CloseClipboard();
    plat::SetClipboardImage(plat::Image(plat::kMaxClipboardSide, 1));
    EXPECT_TRUE(plat::GetClipboardImage(image));
    EXPECT_EQ(image.Width(), plat::kMaxClipboardSide);
    ResetClipboard();
}

}  // namespace
