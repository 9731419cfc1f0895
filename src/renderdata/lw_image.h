// The holder of one renderer image: creation, sizing, loading, copying, checked pixel access,
// and drawing into a window, stretched and optionally fitted to the image's proportions.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"
#include "raytrace/li_types.h"

// A pixel rectangle {left, top, right, bottom}, both corners inside.
struct LwImageRect {
    int32_t left = 0, top = 0, right = -1, bottom = -1;
};

class LwImage {
public:
    LwImage() = default;
    LwImage(int32_t width, int32_t height);
    // right - left + 1 by bottom - top + 1 pixels; empty when right < left or bottom < top.
    explicit LwImage(const LwImageRect& rect);
    explicit LwImage(const char* fileName);
    // The holder does not free its image: the owner calls Release.
    ~LwImage() = default;
    LwImage(const LwImage&) = delete;
    LwImage& operator=(const LwImage&) = delete;

    // Frees the pixel data and the image; nothing when empty.
    void Release();
    void DestroyImage() { Release(); }
    // Keeps the image object (frees only its data) or creates one; with both sizes non-zero
    // gives it data of that size (a failure empties the holder). Answers whether an image
    // exists afterwards (an image of a zero size has no data). A new image has the depth
    // given (8, 24 or 32 bits per pixel).
    int16_t Allocate(int32_t width, int32_t height, int32_t bitsPerPixel = 24);
    // Replaces the image by the file's; an empty name or an unreadable file leaves it empty.
    void Load(const char* fileName);
    // An image with non-zero width and height exists.
    bool IsValid() const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    rt::LiHandle GetImage() const { return image_; }
    rt::LiHandle* GetImageSlot() { return &image_; }
    // Writes the image in the renderer's own format through "lidrvlwi"; that driver does not
    // exist in this renderer, so this answers 0 and writes nothing (the current driver stays).
    int16_t SaveLwi(const char* fileName);

    // Draws into the window's client area at the rectangle, stretched; with fit the longer
    // side fills the rectangle and the other keeps the image's proportions. Answers 0.
    int16_t Draw(w32::HWND window, const LwImageRect& rect, int16_t fit) const;
    static int16_t DrawIntoWindow(const LwImage& image, w32::HWND window, const LwImageRect& rect, int16_t fit,
                                  int16_t stretch);
    // The size DrawIntoWindow draws the image at into the rectangle.
    static void DrawnSize(const LwImage& image, const LwImageRect& rect, int16_t fit, int32_t* width,
                          int32_t* height);

    // Pixels (x the column, y the row); false on an empty holder or outside the image. 8-bit
    // images give their byte as red (green and blue 0) and store the red value.
    int16_t GetPixel(int32_t x, int32_t y, uint8_t rgb[3]) const;
    int16_t GetPixelRGB(int32_t x, int32_t y, uint16_t* r, uint16_t* g, uint16_t* b) const;
    int16_t SetPixelRGB8(int32_t x, int32_t y, const uint8_t rgb[3]);
    int16_t SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b);

    // Makes this holder a copy of the other's pixels (of the same size and depth); nothing when
    // the other is empty.
    void Assign(const LwImage& other);

private:
    uint8_t* PixelAddress(int32_t x, int32_t y, int32_t* bits) const;
    rt::LiHandle image_ = 0;
};
