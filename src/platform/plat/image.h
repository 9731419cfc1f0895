// A plain RGB picture handed out of the platform layer (snapshots of windows, read-backs),
// so that callers and tests need no Qt headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Pixels are 0xAARRGGBB words, rows from the top; alpha is always 0xFF.
class Image {
public:
    Image() = default;
    Image(int width, int height, uint32_t fill = 0xFFFFFFFF);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsNull() const { return width_ <= 0 || height_ <= 0; }
    // 0 for a point outside the picture.
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t argb);
    const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

    bool operator==(const Image& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }
    bool operator!=(const Image& other) const { return !(*this == other); }

    // Writes a PNG file; false when it cannot be written.
    bool SavePng(const std::string& path) const;
    // Reads a picture file (PNG, BMP, ...); a null image when it cannot be read.
    static Image Load(const std::string& path);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// 0xAARRGGBB of a red, green, blue triple.
constexpr uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<uint32_t>(r & 0xFF) << 16) |
           (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

}  // namespace plat
