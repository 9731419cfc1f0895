// Skin pictures: the recolouring of an element picture.
#include "toolkit/skin_pict.h"

#include <algorithm>
#include <cstdlib>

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
