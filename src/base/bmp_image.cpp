// Windows bitmap reader. The header is read and checked first, then the part of the file it
// announces is read into memory and every field is checked against that size in 64-bit
// arithmetic, so nothing is read past the file or written past a buffer.
#include "base/bmp_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/memory.h"

namespace {

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The largest header read before the rest: the file header and the longest info header.
constexpr uint64_t kHeadBytes = 14 + 124;

// How many bytes from the start of the file its header announces (headers, palette and pixel
// data), at most fileSize; 0 when the header is not one of a picture this reader takes. Run-
// length data is given room for four bytes a pixel and a row, more than any encoder writes.
uint64_t AnnouncedBytes(const uint8_t* head, uint64_t headLen, uint64_t fileSize) {
    if (headLen < 18 || head[0] != 'B' || head[1] != 'M')
        return 0;
    const uint64_t dataOffset = Le32(head + 10);
    const uint64_t headerSize = Le32(head + 14);
    int64_t w = 0, h = 0;
    uint32_t bits = 0, compression = 0;
    if (headerSize == 12) {
        if (headLen < 14 + 12)
            return 0;
        w = Le16(head + 18);
        h = Le16(head + 20);
        bits = Le16(head + 24);
    } else if (headerSize >= 40 && headerSize <= 124) {
        if (headLen < 14 + 40)
            return 0;
        w = int32_t(Le32(head + 18));
        h = int32_t(Le32(head + 22));
        bits = Le16(head + 28);
        compression = Le32(head + 30);
    } else {
        return 0;
    }
    if (w <= 0 || h <= 0 || bits == 0 || bits > 32)
        return 0;
    const uint64_t pixelCount = uint64_t(w) * uint64_t(h);
    if (pixelCount > BmpImage::kMaxPixelBytes / 4)
        return 0;
    const uint64_t rowLen = ((uint64_t(bits) * uint64_t(w) - 1) / 32) * 4 + 4;
    const bool rle = bits <= 8 && compression != 0;
    const uint64_t pixelBytes = rle ? 4 * pixelCount + 4 * uint64_t(h) + 16 : rowLen * uint64_t(h);
    const uint64_t announced = std::max<uint64_t>(dataOffset, 14 + headerSize) + pixelBytes;
    return std::min(announced, fileSize);
}

struct Rgb {
    uint8_t r, g, b;
};

// Run-length decoding of palette indices (RLE8 or RLE4) into rows bottom-first (row 0 is the
// file's first row). false when the data ends before the bitmap does.
bool DecodeRle(const uint8_t* data, uint64_t size, uint64_t pos, int bits, int64_t w, int64_t h,
               uint8_t* indices) {
    int64_t x = 0, y = 0;
    auto put = [&](uint8_t value) {
        if (x < w && y < h)
            indices[y * w + x] = value;
        ++x;
    };
    while (y < h) {
        if (pos + 2 > size)
            return false;
        const uint8_t count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(bits == 8 ? value : ((i % 2) == 0 ? uint8_t(value >> 4) : uint8_t(value & 15)));
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (pos + 2 > size)
                return false;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else {
            const uint64_t bytes = bits == 8 ? value : (uint64_t(value) + 1) / 2;
            const uint64_t padded = bytes + (bytes & 1);
            if (pos + bytes > size)
                return false;
            for (int i = 0; i < value; ++i) {
                if (bits == 8)
                    put(data[pos + uint64_t(i)]);
                else {
                    const uint8_t b = data[pos + uint64_t(i / 2)];
                    put((i % 2) == 0 ? uint8_t(b >> 4) : uint8_t(b & 15));
                }
            }
            pos += padded;
        }
    }
    return true;
}

}  // namespace

int16_t BmpReadPixels(const uint8_t* data, uint64_t size, uint8_t** out, int32_t* outWidth,
                      int32_t* outHeight, int16_t* outBytesPerPixel) {
    if (!data || !out || !outWidth || !outHeight || !outBytesPerPixel)
        return 0;
    if (size < 18 || data[0] != 'B' || data[1] != 'M')
        return 0;
    const uint64_t dataOffset = Le32(data + 10);
    const uint64_t headerSize = Le32(data + 14);
    int64_t w = 0, h = 0;
    uint32_t planes = 0, bits = 0, compression = 0, colorsUsed = 0;
    uint64_t entrySize = 0;
    if (headerSize == 12) {
        if (size < 14 + 12)
            return 0;
        w = Le16(data + 18);
        h = Le16(data + 20);
        planes = Le16(data + 22);
        bits = Le16(data + 24);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124) {
        if (size < 14 + headerSize)
            return 0;
        w = int32_t(Le32(data + 18));
        h = int32_t(Le32(data + 22));
        planes = Le16(data + 26);
        bits = Le16(data + 28);
        compression = Le32(data + 30);
        colorsUsed = Le32(data + 46);
        entrySize = 4;
    } else {
        return 0;
    }
    const uint64_t paletteStart = 14 + headerSize;
    const uint64_t entries = dataOffset > paletteStart ? (dataOffset - paletteStart) / entrySize : 0;
    if (colorsUsed == 0 && bits <= 8)
        colorsUsed = uint32_t(entries > 256 ? 257 : entries);
    if (h <= 0 || w <= 0 || planes != 1 || entries > 256 || colorsUsed > 256)
        return 0;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return 0;

    Rgb palette[256];
    int paletteCount = 0;
    bool grey = false;
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t at = paletteStart + i * entrySize;
        if (at + entrySize > size)
            break;  // a short file ends the palette early
        palette[paletteCount++] = Rgb{data[at + 2], data[at + 1], data[at]};
    }
    if (bits <= 8 && paletteCount > 2) {
        grey = true;
        for (int i = 0; i < paletteCount && grey; ++i)
            grey = palette[i].r == palette[i].g && palette[i].g == palette[i].b;
    }

    const int64_t bpp = bits == 32 ? 4 : (bits <= 8 && grey ? 1 : 3);
    const uint64_t pixelCount = uint64_t(w) * uint64_t(h);  // both below 2^31
    if (pixelCount > BmpImage::kMaxPixelBytes / 4)
        return 0;
    const uint64_t outBytes = pixelCount * uint64_t(bpp);
    const uint64_t rowLen = ((uint64_t(bits) * uint64_t(w) - 1) / 32) * 4 + 4;
    const bool rle = bits <= 8 && compression != 0;
    if (rle && bits != 8 && bits != 4)
        return 0;
    if (!rle && (dataOffset > size || rowLen * uint64_t(h) > size - dataOffset))
        return 0;  // truncated pixel data
    if (rle && dataOffset > size)
        return 0;
    // Run-length data reaches no pixel it does not encode. Across a row it moves at most 255
    // pixels for two bytes (a run; a delta moves 255 for four), and down the picture at most
    // 255 rows for four bytes (a delta; an end of row one for two). A picture wider or taller
    // than its data can encode (a file of a few hundred bytes naming millions of rows, or a row
    // of millions of pixels that ends of rows cut short) is refused before its pixels are
    // allocated.
    const uint64_t rleBytes = rle ? size - dataOffset : 0;
    if (rle && (uint64_t(w) > 128 * rleBytes + 1 || uint64_t(h) > 64 * rleBytes + 1))
        return 0;

    auto* result = static_cast<uint8_t*>(MemAlloc(outBytes));
    if (!result)
        return 0;
    bool ok = true;
    if (bits <= 8) {
        auto* indices = static_cast<uint8_t*>(MemAlloc(pixelCount));
        if (!indices) {
            MemFree(result);
            return 0;
        }
        std::memset(indices, 0, pixelCount);
        if (rle) {
            ok = DecodeRle(data, size, dataOffset, int(bits), w, h, indices);
        } else {
            const uint32_t perByte = 8 / bits;
            const uint32_t mask = (1u << bits) - 1;
            for (int64_t row = 0; row < h; ++row) {
                const uint8_t* src = data + dataOffset + uint64_t(row) * rowLen;
                uint8_t* dst = indices + row * w;
                for (int64_t x = 0; x < w; ++x) {
                    const uint8_t byte = src[uint64_t(x) / perByte];
                    const uint32_t shift = 8 - bits - uint32_t(x % perByte) * bits;
                    dst[x] = uint8_t((byte >> shift) & mask);
                }
            }
        }
        for (int64_t row = 0; ok && row < h; ++row) {
            const uint8_t* src = indices + row * w;
            uint8_t* dst = result + uint64_t(h - 1 - row) * uint64_t(w) * uint64_t(bpp);
            for (int64_t x = 0; x < w; ++x) {
                if (src[x] >= paletteCount) {
                    ok = false;  // an index past the palette
                    break;
                }
                const Rgb& c = palette[src[x]];
                if (bpp == 1) {
                    dst[x] = c.r;
                } else {
                    dst[x * 3] = c.r;
                    dst[x * 3 + 1] = c.g;
                    dst[x * 3 + 2] = c.b;
                }
            }
        }
        MemFree(indices);
    } else {
        for (int64_t row = 0; row < h; ++row) {
            const uint8_t* src = data + dataOffset + uint64_t(row) * rowLen;
            uint8_t* dst = result + uint64_t(h - 1 - row) * uint64_t(w) * uint64_t(bpp);
            for (int64_t x = 0; x < w; ++x) {
                if (bits == 16) {
                    const uint32_t v = Le16(src + x * 2);
                    dst[x * 3] = uint8_t(((v >> 10) & 31) * 8);
                    dst[x * 3 + 1] = uint8_t(((v >> 5) & 31) * 8);
                    dst[x * 3 + 2] = uint8_t((v & 31) * 8);
                } else if (bits == 24) {
                    dst[x * 3] = src[x * 3 + 2];
                    dst[x * 3 + 1] = src[x * 3 + 1];
                    dst[x * 3 + 2] = src[x * 3];
                } else {
                    dst[x * 4] = src[x * 4 + 2];
                    dst[x * 4 + 1] = src[x * 4 + 1];
                    dst[x * 4 + 2] = src[x * 4];
                    dst[x * 4 + 3] = src[x * 4 + 3];
                }
            }
        }
    }
    if (!ok) {
        MemFree(result);
        return 0;
    }
    *out = result;
    *outWidth = int32_t(w);
    *outHeight = int32_t(h);
    *outBytesPerPixel = int16_t(bpp);
    return 1;
}

BmpImage::BmpImage(const char* path) { Load(path); }

BmpImage::~BmpImage() {
    MemFree(pixels);
    pixels = nullptr;
    width = height = 0;
    bytesPerPixel = 0;
}

int16_t BmpImage::IsValid() const {
    return (pixels && width && height && bytesPerPixel) ? 1 : 0;
}

int16_t BmpImage::Load(const char* path) {
    if (!path)
        return IsValid();
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return IsValid();
    uint8_t* data = nullptr;
    uint64_t size = 0;
    bool readOk = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long end = std::ftell(f);
        uint8_t head[kHeadBytes];
        const uint64_t headLen = end > 0 ? std::min<uint64_t>(uint64_t(end), kHeadBytes) : 0;
        // The header first; then only what it announces.
        if (end >= 18 && std::fseek(f, 0, SEEK_SET) == 0 &&
            std::fread(head, 1, headLen, f) == headLen) {
            size = AnnouncedBytes(head, headLen, uint64_t(end));
            if (size >= 18 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0) {
                data = static_cast<uint8_t*>(MemAlloc(size));
                readOk = data && std::fread(data, 1, size, f) == size;
            }
        }
    }
    std::fclose(f);
    if (readOk) {
        uint8_t* decoded = nullptr;
        int32_t w = 0, h = 0;
        int16_t bpp = 0;
        if (BmpReadPixels(data, size, &decoded, &w, &h, &bpp)) {
            MemFree(pixels);
            pixels = decoded;
            width = w;
            height = h;
            bytesPerPixel = bpp;
        }
    }
    MemFree(data);
    return IsValid();
}

int16_t BmpImage::GetPixelRGB(int32_t x, int32_t y, uint8_t* red, uint8_t* green,
                              uint8_t* blue) const {
    uint8_t alpha = 0;
    return GetPixelRGBA(x, y, red, green, blue, &alpha);
}

int16_t BmpImage::GetPixelRGBA(int32_t x, int32_t y, uint8_t* red, uint8_t* green, uint8_t* blue,
                               uint8_t* alpha) const {
    if (!pixels || uint32_t(x) >= uint32_t(width) || uint32_t(y) >= uint32_t(height))
        return 0;
    const uint8_t* p = pixels + (uint64_t(y) * uint64_t(width) + uint64_t(x)) * uint64_t(bytesPerPixel);
    uint8_t r = p[0], g = p[0], b = p[0], a = 255;
    if (bytesPerPixel >= 3) {
        g = p[1];
        b = p[2];
    }
    if (bytesPerPixel == 4)
        a = p[3];
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
    if (alpha) *alpha = a;
    return 1;
}
