// The renderer image holder: sizing, loading, checked pixel access, copies and window drawing.
#include "renderdata/lw_image.h"

#include "platform/w32/gdi.h"
#include "raytrace/li_driver.h"
#include "raytrace/li_image.h"
#include "raytrace/li_system.h"

using namespace rt;

// Holds one renderer image by its handle, where 0 means empty, and passes creation, loading,
// copying, pixel access and drawing to the Li calls. Allocate, Load and Assign fill the handle and
// Release clears it. The pixel getters and setters all end in PixelAddress, which checks the
// position and reports the depth that decides how many bytes are touched. Drawing converts the
// image to a DIB for the time of one call.
LwImage::LwImage(int32_t width, int32_t height) { Allocate(width, height); }

LwImage::LwImage(const LwImageRect& rect) {
    // Both corners count: {0, 0, 9, 4} gives 10 by 5 pixels, and the default rectangle with right
    // and bottom at -1 leaves the holder empty.
    if (rect.right >= rect.left && rect.bottom >= rect.top)
        Allocate(rect.right - rect.left + 1, rect.bottom - rect.top + 1);
}

LwImage::LwImage(const char* fileName) { Load(fileName); }

void LwImage::Release() {
    if (!image_)
        return;
    LiImageDeallocateData(image_);
    LiImageDestroy(image_);
    // Clearing the handle makes a second Release harmless and lets Allocate create a new image.
    image_ = 0;
}

int16_t LwImage::Allocate(int32_t width, int32_t height, int32_t bitsPerPixel) {
    if (image_)
        LiImageDeallocateData(image_);
    else
        image_ = LiImageCreate(0, 0, bitsPerPixel);
    if (image_ && width != 0 && height != 0 && LiImageAllocateData(image_, width, height) != kLiOk) {
        LiImageDestroy(image_);
        image_ = 0;
    }
    return image_ ? 1 : 0;
}

void LwImage::Load(const char* fileName) {
    Release();
    if (fileName && *fileName)
        image_ = LiImageRead(fileName);
}

// The sizes are 0 for an empty holder, so the data is asked for only when there is a handle.
bool LwImage::IsValid() const { return GetWidth() != 0 && GetHeight() != 0 && LiImageData(image_); }

int32_t LwImage::GetWidth() const {
    int32_t w = 0, h = 0, bits = 0;
    return image_ && LiImageEnquire(image_, &w, &h, &bits) == kLiOk ? w : 0;
}

int32_t LwImage::GetHeight() const {
    int32_t w = 0, h = 0, bits = 0;
    return image_ && LiImageEnquire(image_, &w, &h, &bits) == kLiOk ? h : 0;
}

int16_t LwImage::SaveLwi(const char* fileName) {
    // Remembered because LiDriverSet replaces the current driver, which other rendering relies on;
    // it is put back whether or not the writing worked.
    const LiHandle before = LiDriverGet();
    LiHandle driver = 0;
    int16_t written = 0;
    if (fileName && LiDriverFindFromName("lidrvlwi", &driver) == kLiOk && driver && LiDriverSet(driver) == kLiOk) {
        if (const LiHandle file = LiFileOpen(fileName, 2)) {
            LiDriverSetControl(driver, kLiControlOutputFile, LiValue::Handle(file));
            written = LiDriverCopyImage(image_) == kLiOk ? 1 : 0;
            LiFileClose(file);
        }
    }
    if (before)
        LiDriverSet(before);
    return written;
}

void LwImage::DrawnSize(const LwImage& image, const LwImageRect& rect, int16_t fit, int32_t* width,
                        int32_t* height) {
    int32_t w = rect.right - rect.left + 1, h = rect.bottom - rect.top + 1;
    const double iw = image.GetWidth(), ih = image.GetHeight();
    if (fit && iw > 0 && ih > 0) {
        // An image of 400 by 100 in a rectangle of 200 by 200 keeps the width and gets height 200
        // / 4 = 50. A square image takes the other branch and is as wide as the rectangle is high.
        // Fractions are cut off.
        if (iw > ih)
            h = static_cast<int32_t>(w / (iw / ih));
        else
            w = static_cast<int32_t>(h / (ih / iw));
    }
    *width = w;
    *height = h;
}

int16_t LwImage::Draw(w32::HWND window, const LwImageRect& rect, int16_t fit) const {
    return DrawIntoWindow(*this, window, rect, fit, 1);
}

int16_t LwImage::DrawIntoWindow(const LwImage& image, w32::HWND window, const LwImageRect& rect, int16_t fit,
                                int16_t /*stretch*/) {
    // Both forms draw stretched: the window layer's bitmaps and DIBs draw the same pixels.
    if (!window || !image.IsValid())
        return 0;
    int32_t w = 0, h = 0;
    DrawnSize(image, rect, fit, &w, &h);
    w32::BITMAPINFO* header = nullptr;
    void* bits = nullptr;
    if (LiImageToMSDIB(image.GetImage(), &header, &bits) != kLiOk)
        return 0;
    if (w32::HDC dc = w32::GetDC(window)) {
        w32::StretchDIBits(dc, rect.left, rect.top, w, h, 0, 0, image.GetWidth(), image.GetHeight(), bits, header,
                           w32::DIB_RGB_COLORS, w32::SRCCOPY);
        w32::ReleaseDC(window, dc);
    }
    // The conversion handed over both blocks, so they are freed here even when no device context
    // was obtained.
    LiDeallocate(header);
    LiDeallocate(bits);
    return 0;
}

uint8_t* LwImage::PixelAddress(int32_t x, int32_t y, int32_t* bits) const {
    int32_t w = 0, h = 0;
    *bits = 0;
    if (!image_ || LiImageEnquire(image_, &w, &h, bits) != kLiOk)
        return nullptr;
    uint8_t* data = LiImageData(image_);
    if (!data || x < 0 || y < 0 || x >= w || y >= h)
        return nullptr;
    const int32_t bytes = *bits / 8;
    // Rows follow each other without padding: in a 24-bit image 100 wide, pixel (5, 2) starts at
    // byte (2 * 100 + 5) * 3 = 615. The cast keeps the product from overflowing 32 bits in large
    // images on 64-bit builds.
    return data + (static_cast<size_t>(y) * w + x) * bytes;
}

int16_t LwImage::GetPixel(int32_t x, int32_t y, uint8_t rgb[3]) const {
    int32_t bits = 0;
    const uint8_t* p = PixelAddress(x, y, &bits);
    if (!p)
        return 0;
    if (bits == 8) {
        rgb[0] = p[0];
        rgb[1] = rgb[2] = 0;
    } else {
        rgb[0] = p[0];
        rgb[1] = p[1];
        rgb[2] = p[2];
    }
    return 1;
}

int16_t LwImage::GetPixelRGB(int32_t x, int32_t y, uint16_t* r, uint16_t* g, uint16_t* b) const {
    uint8_t rgb[3];
    if (!GetPixel(x, y, rgb))
        return 0;
    *r = rgb[0];
    *g = rgb[1];
    *b = rgb[2];
    return 1;
}

int16_t LwImage::SetPixelRGB8(int32_t x, int32_t y, const uint8_t rgb[3]) {
    int32_t bits = 0;
    uint8_t* p = PixelAddress(x, y, &bits);
    if (!p)
        return 0;
    if (bits == 8) {
        p[0] = rgb[0];
    } else {
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
        // The fourth byte exists only at 32 bits; writing it at 24 would hit the next pixel.
        if (bits == 32)
            p[3] = 0;
    }
    return 1;
}

int16_t LwImage::SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
    // Values outside 0 to 255 wrap instead of being limited: 256 is stored as 0 and -1 as 255.
    const uint8_t rgb[3] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    return SetPixelRGB8(x, y, rgb);
}

void LwImage::Assign(const LwImage& other) {
    if (!other.image_ || &other == this)
        return;
    // A copy of the pixels as they are: the file an image came from may have changed since.
    if (!image_)
        image_ = LiImageCreate(0, 0, 24);
    // A failed copy leaves the holder empty, so its earlier picture is lost as well.
    if (!image_ || LiImageDup(other.image_, image_) != kLiOk)
        Release();
}
