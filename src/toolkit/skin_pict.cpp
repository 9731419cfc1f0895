// Skin pictures: the recolouring of an element picture, the loading of element pictures from
// the skin folder or the program's bitmaps, and the program-wide cache.
#include "toolkit/skin_pict.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "base/bmp_image.h"
#include "base/folder_search.h"
#include "base/log.h"
#include "base/win_folders.h"
#include "platform/w32/gdi.h"
#include "shell/win2d.h"
#include "shell/win_planes.h"

namespace {

constexpr int kGreyLow = 30;
constexpr int kGreyHigh = 250;

int R(uint32_t p) { return int(p & 0xFF); }
int G(uint32_t p) { return int((p >> 8) & 0xFF); }
int B(uint32_t p) { return int((p >> 16) & 0xFF); }
uint32_t Pack(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

int Scale(int channel, double k) {
    const double v = double(channel) * k;
    if (!(v > 0.0))
        return 0;
    return v >= 255.0 ? 255 : int(v);
}

uint32_t Scaled(uint32_t p, double r, double g, double b) {
    return Pack(Scale(R(p), r), Scale(G(p), g), Scale(B(p), b));
}

bool Near(uint32_t p, int r, int g, int b, int tolerance) {
    return std::abs(R(p) - r) <= tolerance && std::abs(G(p) - g) <= tolerance && std::abs(B(p) - b) <= tolerance;
}

}  // namespace

uint32_t SkinPixels::At(int32_t x, int32_t y) const {
    if (width < 1 || height < 1 || pixels.size() < size_t(width) * size_t(height))
        return 0;
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

bool Skin_Recolour(const SkinPictSpec& spec, const SkinPixels& picture, const SkinPixels* background,
                   SkinPixels* out) {
    if (!out || spec.skinType < 0 || spec.skinType > 3)
        return false;
    if (picture.width <= 1 || picture.height <= 1 ||
        picture.pixels.size() < size_t(picture.width) * size_t(picture.height))
        return false;
    const int32_t W = spec.outWidth < 1 ? picture.width : spec.outWidth;
    const int32_t H = spec.outHeight < 1 ? picture.height : spec.outHeight;
    if (W > kSkinMaxSide || H > kSkinMaxSide)
        return false;
    const int kr = spec.keyColour.red, kg = spec.keyColour.green, kb = spec.keyColour.blue;
    const bool separate = spec.vertSeparation && spec.horzSeparation;

    out->width = W, out->height = H;
    out->pixels.assign(size_t(W) * size_t(H), 0);
    auto put = [&](int32_t x, int32_t y, uint32_t v) {
        if (y >= 0 && y < H)
            out->pixels[size_t(y) * size_t(W) + size_t(x)] = v;
    };
    for (int32_t x = 0; x < W; ++x) {
        for (int32_t y = H - 1; y >= 0; --y) {
            const uint32_t p = picture.At(x, y);
            uint32_t bg = p;
            if (spec.skinType == 1)
                bg = uint32_t(spec.background) & 0xFFFFFF;
            else if (spec.skinType >= 2)
                bg = background ? background->At(x, y) : 0;
            const uint32_t bgScaled = Scaled(bg, spec.bgRed, spec.bgGreen, spec.bgBlue);

            uint32_t v = p;
            if (!Near(p, kr, kg, kb, 5)) {
                const int r = R(p), g = G(p), b = B(p);
                const bool grey = std::abs(r - g) <= 2 && std::abs(g - b) <= 2 && g > kGreyLow && g < kGreyHigh;
                const bool lightBlue = r >= 151 && r <= 229 && g >= 171 && g <= 229 && b >= 252;
                if (grey || lightBlue)
                    v = Scaled(p, spec.fgRed, spec.fgGreen, spec.fgBlue);
            } else {
                v = bgScaled;
            }
            if ((!separate || y == H - 1) && (Near(v, 63, 63, 192, 5) || Near(v, 255, 255, 255, 1)))
                v = bgScaled;

            if (!spec.rowShift || y == 0 || y == H - 1) {
                put(x, y, v);
            } else if (y == 1) {
                put(x, 2, v);
                put(x, 1, (R(v) < 5 && G(v) < 5 && B(v) < 5) ? bg : v);
            } else if (y <= H - 3) {
                put(x, y + 1, v);
            }
        }
    }
    return true;
}

// ---- the cache ----

bool SkinPictKey_Less(const SkinPictKey& a, const SkinPictKey& b) {
    if (a.second != b.second)
        return a.second < b.second;
    return a.first < b.first;
}

void SkinPict::Clear() {
    if (bitmap)
        W2D_DeleteObject(bitmap);
    width = 0;
    height = 0;
    bitmap = nullptr;
    spare = 0;
}

namespace {

struct KeyLess {
    bool operator()(const SkinPictKey& a, const SkinPictKey& b) const {
        return SkinPictKey_Less(a, b);
    }
};

std::map<SkinPictKey, SkinPict, KeyLess>& Cache() {
    static std::map<SkinPictKey, SkinPict, KeyLess> cache;
    return cache;
}

void Store(int32_t elementId, int32_t sizeKey, const SkinPict& pict) {
    auto& cache = Cache();
    auto it = cache.find(SkinPictKey{elementId, sizeKey});
    if (it != cache.end()) {
        if (it->second.bitmap != pict.bitmap)
            it->second.Clear();
        it->second = pict;
    } else {
        cache.emplace(SkinPictKey{elementId, sizeKey}, pict);
    }
}

// A loaded element or background picture: its size, its device bitmap and, for a picture read
// from a file, its pixels.
struct Loaded {
    int32_t width = 0;
    int32_t height = 0;
    w32::HBITMAP bitmap = nullptr;
    bool hasPixels = false;
    SkinPixels pixels;
};

w32::HBITMAP BitmapOf(const SkinPixels& p) {
    const size_t n = size_t(p.width) * size_t(p.height);
    std::vector<uint8_t> planes[3];
    int32_t lengths[3];
    for (int c = 0; c < 3; ++c) {
        planes[c].resize(n);
        lengths[c] = -int32_t(n);
    }
    for (size_t i = 0; i < n; ++i) {
        planes[0][i] = uint8_t(p.pixels[i] & 0xFF);
        planes[1][i] = uint8_t((p.pixels[i] >> 8) & 0xFF);
        planes[2][i] = uint8_t((p.pixels[i] >> 16) & 0xFF);
    }
    w32::HBITMAP bitmap = nullptr;
    int16_t format = 0;
    if (!W2D_CreateBitmapFromPlanes(planes, lengths, p.width, p.height, &bitmap, &format, true))
        return nullptr;
    return bitmap;
}

// Reads a skin picture file through the hardened reader; false for a missing or damaged file or
// one larger than a skin picture may be.
bool ReadPictureFile(const std::string& path, SkinPixels* out) {
    if (path.empty() || !Win_FileExists(path.c_str()))
        return false;
    BmpImage image(path.c_str());
    if (!image.IsValid()) {
        LOGGER_Error(("Skin picture not readable: " + path).c_str(), "skin", -1);
        return false;
    }
    const int32_t w = image.GetWidth(), h = image.GetHeight();
    if (w < 1 || h < 1 || w > kSkinMaxSide || h > kSkinMaxSide) {
        LOGGER_Error(("Skin picture too large: " + path).c_str(), "skin", -1);
        return false;
    }
    out->width = w, out->height = h;
    out->pixels.assign(size_t(w) * size_t(h), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            image.GetPixelRGB(x, y, &r, &g, &b);
            out->pixels[size_t(y) * size_t(w) + size_t(x)] = Pack(r, g, b);
        }
    return true;
}

SkinPixels PixelsOfBitmap(w32::HBITMAP bitmap) {
    SkinPixels p;
    std::vector<uint8_t> planes[3];
    int32_t lengths[3];
    int32_t w = 0, h = 0;
    if (!bitmap || !W2D_GetBitmapSize(bitmap, &w, &h) || !W2D_SplitBitmapPlanes(bitmap, planes, lengths, false))
        return p;
    p.width = w, p.height = h;
    const size_t n = size_t(w) * size_t(h);
    p.pixels.resize(n);
    for (size_t i = 0; i < n; ++i)
        p.pixels[i] = Pack(planes[0][i], planes[1][i], planes[2][i]);
    return p;
}

// The element picture: the file "<id>.bmp" of the skin folder, else the bitmap resource |id|.
Loaded LoadElement(const SkinPictSpec& spec) {
    Loaded out;
    std::string path;
    FILE_GetSkinFilePath(path, int16_t(spec.folder), std::to_string(spec.elementId) + ".bmp");
    if (ReadPictureFile(path, &out.pixels)) {
        out.width = out.pixels.width, out.height = out.pixels.height;
        out.bitmap = BitmapOf(out.pixels);
        out.hasPixels = out.bitmap != nullptr;
        if (out.bitmap)
            return out;
        out = Loaded();
    }
    const int32_t id = spec.elementId < 0 ? -spec.elementId : spec.elementId;
    if (id > 0 && id <= 0x7FFF) {
        out.bitmap = Win_LoadBitmapResource(int16_t(id), nullptr);
        if (out.bitmap)
            W2D_GetBitmapSize(out.bitmap, &out.width, &out.height);
    }
    return out;
}

}  // namespace

bool Skin_HasPict(int32_t elementId, int32_t sizeKey) {
    const SkinPict* p = Skin_FindPict(elementId, sizeKey);
    return p && p->bitmap;
}

const SkinPict* Skin_FindPict(int32_t elementId, int32_t sizeKey) {
    auto& cache = Cache();
    auto it = cache.find(SkinPictKey{elementId, sizeKey});
    return it == cache.end() ? nullptr : &it->second;
}

size_t Skin_CacheCount() { return Cache().size(); }

bool Skin_DrawPict(int16_t left, int16_t top, int16_t right, int16_t bottom, int32_t elementId,
                   int32_t sizeKey, bool centred) {
    const SkinPict* p = Skin_FindPict(elementId < 0 ? -elementId : elementId, sizeKey);
    if (!p || !p->bitmap) {
        LOGGER_Assert("hBmpSkinPict", "skin", -1);
        return false;
    }
    W2D_DrawBitmap(2, left, top, right, bottom, reinterpret_cast<intptr_t>(p->bitmap), centred ? 1 : 0);
    return true;
}

void Skin_ClearCache() {
    auto& cache = Cache();
    for (auto& [key, pict] : cache)
        pict.Clear();
    cache.clear();
}

bool CreateSkinPict(const SkinPictSpec& spec, const SkinPixels* background) {
    if (spec.skinType < 0 || spec.skinType > 3) {
        LOGGER_Assert("SkinType >=0 && SkinType <= 2", "skin", -1);
        return false;
    }
    Loaded element = LoadElement(spec);
    if (!element.bitmap)
        return false;
    if (!element.hasPixels) {
        Store(spec.elementId, spec.sizeKey, {element.width, element.height, element.bitmap, 0});
        return true;
    }
    if (element.width <= 1 || element.height <= 1) {
        LOGGER_Assert("pImg->width > 1 && pImg->height > 1", "skin", -1);
        W2D_DeleteObject(element.bitmap);
        return false;
    }
    // The element's own bitmap is work data once its pixels are known.
    W2D_DeleteObject(element.bitmap);
    SkinPixels result;
    if (!Skin_Recolour(spec, element.pixels, background, &result)) {
        LOGGER_Error("Skin picture not built: output size too large", "skin", -1);
        return false;
    }
    w32::HBITMAP bitmap = BitmapOf(result);
    if (!bitmap)
        return false;
    Store(spec.elementId, spec.sizeKey, {result.width, result.height, bitmap});
    return true;
}

bool Skin_GetOrCreatePict(const SkinPictSpec& spec) {
    if (spec.skinType < 0 || spec.skinType > 4) {
        LOGGER_Assert("SkinType >=0 && SkinType <= 3", "skin", -1);
        return false;
    }
    if (spec.skinType == 4) {
        Loaded element = LoadElement(spec);
        Store(spec.elementId, spec.sizeKey, {element.width, element.height, element.bitmap, 0});
        return true;
    }
    SkinPixels background;
    const SkinPixels* bg = nullptr;
    if (spec.skinType == 2 && spec.background > 0 && spec.background <= 0x7FFF) {
        w32::HBITMAP b = Win_LoadBitmapResource(int16_t(spec.background), nullptr);
        if (b) {
            background = PixelsOfBitmap(b);
            W2D_DeleteObject(b);
            bg = &background;
        }
    } else if (spec.skinType == 3) {
        std::string path;
        FILE_GetSkinFilePath(path, 3, spec.backgroundFile);
        if (ReadPictureFile(path, &background))
            bg = &background;
    }
    const bool b = CreateSkinPict(spec, bg);
    if (!b)
        LOGGER_Assert("b", "skin", -1);
    return b;
}
