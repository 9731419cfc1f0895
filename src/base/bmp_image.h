// BmpImage: reads a Windows bitmap file (1, 4, 8, 16, 24 and 32 bits, uncompressed or run-
// length encoded) into a plain buffer of top-down RGB, RGBA or grey pixels.
#pragma once

#include <cstdint>

class BmpImage {
public:
    // Clears the fields and loads the file (an invalid image when that fails).
    explicit BmpImage(const char* path);
    ~BmpImage();
    BmpImage(const BmpImage&) = delete;
    BmpImage& operator=(const BmpImage&) = delete;

    // Reads the file; on success replaces the pixels, size and bytes per pixel. Every failure
    // (unreadable or damaged file, unsupported or hostile header, truncated pixel data, a
    // palette index past the palette, too large a picture) leaves the image as it was. A null
    // path does nothing. Answers IsValid.
    int16_t Load(const char* path);
    // 1 when pixels, width, height and bytes per pixel are all set.
    int16_t IsValid() const;

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int16_t GetBytesPerPixel() const { return bytesPerPixel; }
    // The colour of pixel (x, y), y = 0 the top row; a grey pixel gives its byte three times.
    // 0 when (x, y) lies outside the image.
    int16_t GetPixelRGB(int32_t x, int32_t y, uint8_t* red, uint8_t* green, uint8_t* blue) const;
    // The same with alpha: from 4-byte pixels, 255 otherwise.
    int16_t GetPixelRGBA(int32_t x, int32_t y, uint8_t* red, uint8_t* green, uint8_t* blue,
                         uint8_t* alpha) const;

    // The largest picture read, in bytes of decoded pixels.
    static constexpr uint64_t kMaxPixelBytes = uint64_t(1) << 28;
    // The largest file read.
    static constexpr uint64_t kMaxFileBytes = uint64_t(1) << 30;

    uint8_t* pixels = nullptr;  // rows top to bottom; R, G, B (, A) or one grey byte
    int32_t width = 0;
    int32_t height = 0;
    int16_t bytesPerPixel = 0;  // 4 for 32-bit files, 1 for grey palettes, else 3
};

// Decodes a whole bitmap file held in memory; on success *out receives a MemAlloc'd buffer
// and the size and bytes per pixel are set. Used by BmpImage::Load and by the fuzz target.
int16_t BmpReadPixels(const uint8_t* data, uint64_t size, uint8_t** out, int32_t* width,
                      int32_t* height, int16_t* bytesPerPixel);
