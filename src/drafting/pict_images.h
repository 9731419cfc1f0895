// Picture images: reading and writing image files through FreeImage, rescaling, the three colour
// planes of a picture's record, and the texture image handed to the display code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A picture's pixels: 4 bytes per pixel (red, green, blue, alpha), rows from the top row down,
// no padding. The one pixel store of a picture; planes, textures and bitmaps are made from it.
struct PictRaster {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    size_t Bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

// The largest side a picture keeps (a larger file is scaled down to it on reading).
constexpr int32_t kPictMaxSide = 2048;
// The largest side whose pixels are decoded at all; larger images are refused from the header.
constexpr int32_t kPictMaxDecodeSide = 16384;
// The most pixels a picture file may decode to (8192 x 8192): a few bytes can name any size.
constexpr int64_t kPictMaxDecodePixels = int64_t{8192} * 8192;
// The largest image file read.
constexpr uint64_t kPictMaxFileBytes = uint64_t(1) << 30;
// The colour whose pixels are transparent in a texture.
constexpr uint8_t kPictKeyRed = 251, kPictKeyGreen = 252, kPictKeyBlue = 253;

// FreeImage's format code for a file name's extension (ignoring case): 0 BMP, 2 JPEG, 13 PNG,
// 18 TIFF ...; -1 when the name has no dot or the extension is not an image format.
int PICT_FormatFromExtension(const char* name);
// The smallest power of two not below n; -1 for n <= 0.
int32_t PICT_NextPowerOfTwo(int32_t n);
// Fits a size into limit x limit keeping its proportions (the longer side becomes the limit,
// the shorter one scaled and truncated, at least 1); a size that fits is kept.
void PICT_FitSize(int32_t width, int32_t height, int32_t limit, int32_t* outWidth,
                  int32_t* outHeight);

// Reads an image file of any format FreeImage reads (the format from the extension, else from
// the content). The header is read first and images with a side above kPictMaxDecodeSide are
// refused before their pixels are decoded; deep images (16 bits a channel, floating point) are
// tone-mapped to 8 bits. False with a message in *error for anything unreadable.
bool PICT_ReadImageFile(const char* path, PictRaster* out, std::string* error);
// The same from bytes in memory; `formatHint` is a format code or -1 to go by the content.
bool PICT_ReadImageMemory(const uint8_t* data, size_t size, int formatHint, PictRaster* out,
                          std::string* error);
// Writes the image in the format of the path's extension (a name without one as BMP): ICO is
// scaled to 128 x 128, JPEG, PBM, PGM and PPM drop alpha, GIF is quantised to 256 colours, WBMP
// is dithered, HDR is written as floating point. An extension that is no image format, and the
// image holder's own ".lwi" format, are refused. False with a message in *error, nothing
// written, when it cannot.
bool PICT_WriteImageFile(const PictRaster& image, const char* path, std::string* error);
// Converts one image file into another (both by extension); false with a message when either
// side fails.
bool PICT_ConvertImageFile(const char* source, const char* target, std::string* error);
// The same without the message: whether the target was written.
bool ConvertPictureFile(const char* source, const char* target);
// Scales the image to width x height (Catmull-Rom); false, the image unchanged, for a size
// outside 1..kPictMaxDecodeSide or when it cannot.
bool PICT_Rescale(PictRaster* image, int32_t width, int32_t height);

// ---- colour planes -------------------------------------------------------------------------
// The image as three planes of width x height bytes (red, green, blue), rows from the top down,
// or from the bottom up when `bottomFirst`. Each plane is run-length coded as (count, value)
// pairs when that is no longer than the raw plane (length +n coded bytes), else stored raw
// (length -n).
void PICT_SplitPlanes(const PictRaster& image, bool bottomFirst, std::vector<uint8_t> planes[3],
                      int32_t lengths[3]);
// The image back from three planes with their signed lengths (alpha 255). Every length is
// checked against the bytes the plane has, and decoding never writes past the plane's
// width x height; a plane that does not fill the image exactly is refused. False, *out
// unchanged, for sizes outside 1..kPictMaxSide or a plane that does not decode.
bool PICT_JoinPlanes(const std::vector<uint8_t> planes[3], const int32_t lengths[3], int32_t width,
                     int32_t height, bool bottomFirst, PictRaster* out);

// ---- texture --------------------------------------------------------------------------------
// What the display code loads as a picture's OpenGL texture.
struct PictTextureImage {
    int32_t width = 0;   // the texture's size
    int32_t height = 0;
    float s = 1.0f;      // the picture's extent in texture coordinates
    float t = 1.0f;
    std::vector<uint8_t> texels;  // RGBA, rows from the picture's top row
};
// The texture of an image, a copy: the image placed in a zeroed power-of-two texture, pixels of
// the colour key transparent and the others keeping their alpha. With `alpha` 0..255 (the
// environment maps) the texture has the image's own size and every pixel that alpha instead.
// The image itself is never changed.
bool PICT_TextureImage(const PictRaster& image, int alpha, PictTextureImage* out);
