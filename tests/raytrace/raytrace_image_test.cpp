// Images and drivers: sizes refused before allocation, duplication and bitmaps, files written
// by the drivers read back pixel-exact (PostScript through Ghostscript), and the window driver
// drawing into a window of the window layer.
#include "raytrace_fixture.h"

#include "common/test_support.h"
#include "common/ui/session.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"

#include <FreeImage.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace rttest {
namespace {

// Checks images and output drivers by sending small known pictures through them and reading the
// pixels back. Sample supplies the picture and Write carries it through a named driver into a
// file: make the driver current, open the file, hand it over, copy the image, close. The tests
// then read the result with LiImageRead, FreeImage, Ghostscript or the window layer, so an error
// in row order, channel order or padding shows up as a wrong byte. The current driver is shared
// state, so each test sets the one it uses.
class Images : public Renderer {
protected:
    // A 4 x 3 RGB image whose every pixel differs.
    static LiHandle Sample() {
        LiHandle image = LiImageCreate(4, 3, 24);
        EXPECT_EQ(LiImageAllocateData(image), kLiOk);
        uint8_t* p = LiImageData(image);
        for (int i = 0; i < 12; ++i) {
            // The values stay within a byte: red runs from 5 to 225 and green from 250 down to 63.
            // Red alone tells the pixels apart, and the three channels follow different patterns,
            // so swapped rows, columns or channels are noticed.
            p[i * 3 + 0] = static_cast<uint8_t>(20 * i + 5);
            p[i * 3 + 1] = static_cast<uint8_t>(250 - 17 * i);
            p[i * 3 + 2] = static_cast<uint8_t>((i * 97) % 256);
        }
        return image;
    }
    // Writes the image through a driver into a file.
    static LiStatus Write(const char* driverName, LiHandle image, const std::string& path,
                          int quality = -1) {
        LiHandle driver = Driver(driverName);
        // The driver is made current first because LiDriverCopyImage takes no driver and writes
        // through the current one.
        EXPECT_EQ(LiDriverSet(driver), kLiOk);
        LiHandle file = LiFileOpen(path.c_str(), 2);
        EXPECT_NE(file, 0u);
        EXPECT_EQ(LiDriverSetControl(driver, kLiControlOutputFile, LiValue::Handle(file)), kLiOk);
        // The default of -1 leaves the driver's quality untouched; only the JPEG calls pass a
        // value.
        if (quality > 0) {
            EXPECT_EQ(LiDriverSetControl(driver, kLiControlJpegQuality, LiValue::Int(quality)), kLiOk);
        }
        // The status is kept until the file is closed, so a failed copy closes the file too.
        // Closing before the return also lets the caller read the finished file at once.
        LiStatus s = LiDriverCopyImage(image);
        EXPECT_EQ(LiFileClose(file), kLiOk);
        return s;
    }
};

TEST_F(Images, SizesAndDepthsAreCheckedBeforeAllocation) {
    struct Case {
        int32_t w, h, bpp;
        // 16384 is the longest side accepted, and one more is refused. Depths 8, 24 and 32 pass
        // while 16 does not, and a negative side gives no image.
        bool made;
    } cases[] = {{4, 3, 8, true}, {4, 3, 24, true}, {4, 3, 32, true}, {4, 3, 16, false},
                 {16384, 1, 24, true}, {16385, 1, 24, false}, {1, -1, 24, false}};
    for (const Case& c : cases)
        EXPECT_EQ(LiImageCreate(c.w, c.h, c.bpp) != 0, c.made) << c.w << " x " << c.h << " x " << c.bpp;
    // An image of no size is allowed; it takes its size from a later LiImageAllocateData.
    LiHandle image = LiImageCreate(0, 0, 24);
    EXPECT_EQ(LiImageAllocateData(image), kLiBadArgument);  // no size yet
    // A refused allocation must leave the image without pixels, which the next line checks.
    EXPECT_EQ(LiImageAllocateData(image, 16385, 2), kLiBadArgument);
    EXPECT_EQ(LiImageData(image), nullptr);
    ASSERT_EQ(LiImageAllocateData(image, 5, 2), kLiOk);
    int32_t w = 0, h = 0, bpp = 0;
    ASSERT_EQ(LiImageEnquire(image, &w, &h, &bpp), kLiOk);
    // Packs three checks into one number: 5 * 100 + 2 * 10 + 24 / 8 = 523. The depth of 24 comes
    // from the creation, since the allocation named only a width and height.
    EXPECT_EQ(w * 100 + h * 10 + bpp / 8, 523);
    // Frees the pixels but not the image: the handle stays valid until LiImageDestroy, after which
    // each use of it gives kLiBadHandle.
    EXPECT_EQ(LiImageDeallocateData(image), kLiOk);
    EXPECT_EQ(LiImageData(image), nullptr);
    EXPECT_EQ(LiImageDestroy(image), kLiOk);
    EXPECT_EQ(LiImageDestroy(image), kLiBadHandle);
    EXPECT_EQ(LiImageAllocateData(image), kLiBadHandle);
}

TEST_F(Images, DupAndDeviceIndependentBitmap) {
    LiHandle from = Sample();
    // Starts with another size and depth and no pixels, so the copy has to replace all three.
    LiHandle to = LiImageCreate(1, 1, 8);
    ASSERT_EQ(LiImageDup(from, to), kLiOk);
    int32_t w = 0, h = 0, bpp = 0;
    LiImageEnquire(to, &w, &h, &bpp);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(bpp, 24);
    EXPECT_EQ(0, std::memcmp(LiImageData(from), LiImageData(to), 36));

    w32::BITMAPINFO* header = nullptr;
    void* bits = nullptr;
    // Header and pixels come back as two separate blocks, and the caller frees each with
    // LiDeallocate.
    ASSERT_EQ(LiImageToMSDIB(from, &header, &bits), kLiOk);
    EXPECT_EQ(header->bmiHeader.biWidth, 4);
    EXPECT_EQ(header->bmiHeader.biHeight, 3);  // rows from the bottom, padded to 4 bytes
    const uint8_t* dib = static_cast<const uint8_t*>(bits);
    const uint8_t* top = LiImageData(from);  // the first row is the DIB's last
    // A row takes 4 * 3 = 12 bytes, already a multiple of 4, so the top row begins at byte 2 * 12
    // = 24. The DIB stores blue first: byte 24 is the sample's blue 0 and byte 26 its red 5.
    EXPECT_EQ(dib[2 * 12 + 0], top[2]);   // blue
    EXPECT_EQ(dib[2 * 12 + 2], top[0]);   // red
    LiDeallocate(header);
    LiDeallocate(bits);
    // A bitmap of the window layer with the same pixels.
    w32::HBITMAP bitmap = LiImageToMSBitmap(from);
    ASSERT_TRUE(bitmap);
    w32::HDC memory = w32::CreateCompatibleDC(nullptr);
    w32::HGDIOBJ old = w32::SelectObject(memory, bitmap);
    // Pixel (1, 2) is number 2 * 4 + 1 = 9 and starts at byte 27, which makes it (185, 97, 105).
    // Unlike the DIB, GetPixel counts rows from the top.
    EXPECT_EQ(w32::GetPixel(memory, 1, 2), w32::RGB(top[27], top[28], top[29]));
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    w32::SelectObject(memory, old);
    w32::DeleteDC(memory);
    w32::DeleteObject(bitmap);
    EXPECT_EQ(LiImageToMSBitmap(LiImageCreate(2, 2, 24)), nullptr);  // no pixels yet
}

TEST_F(Images, FilesOfTheDriversReadBackPixelExact) {
    zdtest::TempDir dir;
    LiHandle image = Sample();
    for (const char* name : {"lidrvbmp", "lidrvtga", "lidrvtif"}) {
        SCOPED_TRACE(name);
        // All three files get the same extension, so the reader cannot tell the format from the
        // name.
        const std::string path = dir.file(std::string(name) + ".img");
        ASSERT_EQ(Write(name, image, path), kLiOk);
        LiHandle back = LiImageRead(path.c_str());
        ASSERT_NE(back, 0u);
        int32_t w = 0, h = 0, bpp = 0;
        LiImageEnquire(back, &w, &h, &bpp);
        ASSERT_EQ(w, 4);
        ASSERT_EQ(h, 3);
        ASSERT_EQ(bpp, 24);
        EXPECT_EQ(0, std::memcmp(LiImageData(back), LiImageData(image), 36));
    }
    // JPEG: a 4 x 3 picture, and the quality control changes the bytes.
    const std::string low = dir.file("low.jpg"), high = dir.file("high.jpg");
    // JPEG loses detail, so the pixels are not compared; only the size, and that qualities 10 and
    // 100 give different bytes.
    ASSERT_EQ(Write("lidrvjpg", image, low, 10), kLiOk);
    ASSERT_EQ(Write("lidrvjpg", image, high, 100), kLiOk);
    FIBITMAP* jpeg = FreeImage_Load(FIF_JPEG, high.c_str(), 0);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(FreeImage_GetWidth(jpeg), 4u);
    EXPECT_EQ(FreeImage_GetHeight(jpeg), 3u);
    FreeImage_Unload(jpeg);
    EXPECT_NE(zdtest::ReadFileBytes(low), zdtest::ReadFileBytes(high));
    // A file driver without an open file refuses.
    LiHandle bmp = Driver("lidrvbmp");
    LiDriverSet(bmp);
    // Handle 0 stands for no output file; the copy must then fail with a status of its own.
    LiDriverSetControl(bmp, kLiControlOutputFile, LiValue::Handle(0));
    EXPECT_EQ(LiDriverCopyImage(image), kLiFileError);
}

TEST_F(Images, PostScriptRendersToTheSamePixelsInGhostscript) {
    zdtest::TempDir dir;
    LiHandle image = Sample();
    const std::string ps = dir.file("out.ps"), png = dir.file("out.png");
    ASSERT_EQ(Write("lidrvps", image, ps), kLiOk);
    const std::string text = zdtest::ReadFileBytes(ps);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // file begins.
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_NE(text.find("%%BoundingBox: 0 0 4 3\n"), std::string::npos);
    EXPECT_NE(text.find("colorimage"), std::string::npos);
    // The checks on the text come before this, so they still count on a machine without
    // Ghostscript.
    if (std::system("command -v gs > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Ghostscript is not installed";
    // The picture is 4 x 3 points by its bounding box, and 72 dots to the inch makes one point one
    // pixel, so -g4x3 gives back exactly the source grid. Interpolation is off so that
    // neighbouring pixels do not blend.
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -g4x3 "
                                "-dInterpolateControl=0 -sOutputFile=" + png + " " + ps;
    ASSERT_EQ(std::system(command.c_str()), 0);
    LiHandle back = LiImageRead(png.c_str());
    ASSERT_NE(back, 0u);
    const uint8_t* a = LiImageData(back);
    const uint8_t* b = LiImageData(image);
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(a[i], b[i], 1) << "byte " << i;
}

TEST_F(Images, DriversByNameAndTheFormatWithoutADescription) {
    for (const char* name : {"lidrvimg", "lidrvwin", "lidrvbmp", "lidrvtga", "lidrvtif", "lidrvjpg", "lidrvps"})
        EXPECT_NE(Driver(name), 0u) << name;
    // Starts at a value that is not 0 to show that a failed search clears the output.
    LiHandle d = 99;
    EXPECT_EQ(LiDriverFindFromName("lidrvlwi", &d), kLiNotFound);
    EXPECT_EQ(d, 0u);
    EXPECT_EQ(LiDriverSet(0x12345), kLiBadHandle);
    LiSystemTerminate();
    EXPECT_EQ(LiDriverFindFromName("lidrvimg", &d), kLiNotStarted);
}

TEST_F(Images, ReadingRefusesDamagedAndHugeFiles) {
    zdtest::TempDir dir;
    const uint8_t junk[] = {'B', 'M', 1, 2, 3};
    EXPECT_EQ(LiImageRead(junk, sizeof junk), 0u);
    EXPECT_EQ(LiImageRead(dir.file("missing.png").c_str()), 0u);
    // A BMP header claiming 20000 x 1 pixels.
    uint8_t header[54] = {'B', 'M'};
    // The fields are little-endian. The pixels start at byte 54, after 14 bytes of file header and
    // 40 of picture header, and 0x4E20 is 20000, above the 16384 limit.
    header[10] = 54;
    header[14] = 40;
    header[18] = 0x20, header[19] = 0x4E;  // width 20000
    header[22] = 1;
    header[26] = 1;
    header[28] = 24;
    EXPECT_EQ(LiImageRead(header, sizeof header), 0u);
    // A grey PNG stays 8 bits.
    const std::string grey = dir.file("grey.png");
    FIBITMAP* dib = FreeImage_Allocate(2, 2, 8);
    RGBQUAD* pal = FreeImage_GetPalette(dib);
    // The palette maps each index to the same grey, so index 200 really means brightness 200.
    for (int i = 0; i < 256; ++i)
        pal[i].rgbRed = pal[i].rgbGreen = pal[i].rgbBlue = static_cast<BYTE>(i);
    // FreeImage counts rows from the bottom, so row 1 of 2 is the top one and must come back as
    // the image's first byte.
    FreeImage_GetScanLine(dib, 1)[0] = 200;  // top left
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, dib, grey.c_str(), 0));
    FreeImage_Unload(dib);
    LiHandle image = LiImageRead(grey.c_str());
    int32_t bpp = 0;
    LiImageEnquire(image, nullptr, nullptr, &bpp);
    EXPECT_EQ(bpp, 8);
    EXPECT_EQ(LiImageData(image)[0], 200);
}

// A picture file of a few bytes can name any size: one whose sides are each allowed but whose
// pixels are too many (a 27-byte BMP said 12089 x 8234) is refused from its header with the
// reason, as is a side too long; a plain picture reads and clears the reason.
TEST_F(Images, PicturesAboveTheSizeLimitAreRefusedWithTheReason) {
    // An OS/2 BMP: the 14-byte file header and the 12-byte core header, no pixels.
    auto coreBmp = [](uint16_t w, uint16_t h) {
        // 14 + 12 = 26 header bytes and one more, so any size in the header claims far more pixels
        // than the file holds.
        std::vector<uint8_t> b(27, 0);
        b[0] = 'B', b[1] = 'M';
        b[2] = 27;
        b[10] = 26;
        b[14] = 12;
        // Low byte first: a width of 12089 is stored as 57 and 47, since 47 * 256 + 57 = 12089.
        b[18] = static_cast<uint8_t>(w), b[19] = static_cast<uint8_t>(w >> 8);
        b[20] = static_cast<uint8_t>(h), b[21] = static_cast<uint8_t>(h >> 8);
        b[22] = 1;
        b[24] = 24;
        return b;
    };
    const struct {
        // The first and last have sides below 16384 but about 99.5 and 67.1 million pixels; the
        // middle one has few pixels but a side that is too long.
        uint16_t w, h;
    } cases[] = {{12089, 8234}, {20000, 1}, {8193, 8193}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::vector<uint8_t> bytes = coreBmp(c.w, c.h);
        EXPECT_EQ(LiImageRead(bytes.data(), bytes.size()), 0u);
        EXPECT_NE(std::string(LiImageReadProblem()).find("too large"), std::string::npos)
            << LiImageReadProblem();
    }
    zdtest::TempDir dir;
    const std::string small = dir.file("small.png");
    FIBITMAP* dib = FreeImage_Allocate(3, 2, 24);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, dib, small.c_str(), 0));
    FreeImage_Unload(dib);
    LiHandle image = LiImageRead(small.c_str());
    EXPECT_NE(image, 0u);
    // The failed reads above left a reason behind, so an empty text here shows that a successful
    // read clears it.
    EXPECT_STREQ(LiImageReadProblem(), "");
    LiImageDestroy(image);
}

w32::LRESULT Plain(w32::HWND h, w32::UINT m, w32::WPARAM w, w32::LPARAM l) { return w32::DefWindowProcA(h, m, w, l); }

TEST_F(Images, WindowDriverDrawsTilesIntoItsWindowAndRefreshes) {
    zdtest::ui::Session session;
    w32::WNDCLASSA wc;
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "RenderTarget";
    w32::RegisterClassA(&wc);
    // A popup window has no frame, so its drawing area is the full 40 x 30 of the picture.
    w32::HWND window = w32::CreateWindowExA(0, "RenderTarget", "render", w32::WS_POPUP | w32::WS_VISIBLE,
                                            0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    LiHandle driver = Driver("lidrvwin");
    ASSERT_EQ(LiDriverSet(driver), kLiOk);
    EXPECT_EQ(LiDriverRefresh(0), kLiNoScene);  // nothing rendered yet
    ASSERT_EQ(LiDriverSetControl(driver, kLiControlWindow, LiValue::Pointer(window)), kLiOk);
    LiHandle sphere = LiPrimitiveCreateSphere({0, 0, 0}, 2);
    LiPrimitiveSetMaterial(sphere, Material(1, 0, 0));
    SetPrimitives({sphere});
    SetLights({Light("ambient", 1.0f)});
    // 8 units across 40 pixels is 5 pixels per unit, so the sphere of radius 2 fills a circle of
    // 10 pixels around (20, 15). Pixel (1, 1) lies more than 23 pixels from there and shows the
    // background.
    TopView(8, 40, 30);
    LiHandle style = LiInterfaceCreate(kLiClassInterface, "simple shaded");
    ASSERT_EQ(LiRenderStyleExecute(style), kLiOk);
    w32::HDC dc = w32::GetDC(window);
    EXPECT_EQ(w32::GetPixel(dc, 20, 15), w32::RGB(255, 0, 0));
    EXPECT_EQ(w32::GetPixel(dc, 1, 1), w32::RGB(0, 0, 0));
    // Paint the window over, then refresh: the image comes back.
    w32::RECT all{0, 0, 40, 30};
    w32::HBRUSH white = w32::CreateSolidBrush(w32::RGB(255, 255, 255));
    w32::FillRect(dc, &all, white);
    w32::DeleteObject(white);
    // Proves that the red is gone, so the red found after the refresh can only come from the
    // driver redrawing its picture; no style is run in between.
    EXPECT_EQ(w32::GetPixel(dc, 20, 15), w32::RGB(255, 255, 255));
    ASSERT_EQ(LiDriverRefresh(0), kLiOk);
    EXPECT_EQ(w32::GetPixel(dc, 20, 15), w32::RGB(255, 0, 0));
    w32::ReleaseDC(window, dc);
    w32::DestroyWindow(window);
}

}  // namespace
}  // namespace rttest
