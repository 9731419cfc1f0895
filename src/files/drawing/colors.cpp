// The indexed drawing colours, their nearest-index search and the colour and line-weight values.
#include "files/drawing/colors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "files/drawing/drawing_types.h"

namespace drawing {

namespace {

// The rows whose components ending in one half are rounded down.
constexpr int kRoundDownRows[] = {22,  33,  42,  62,  73,  82,  102, 113, 122,
                                  142, 153, 162, 182, 193, 202, 222, 233, 242};

uint8_t RoundComponent(double v, bool halvesDown) {
    const double whole = std::floor(v);
    if (v - whole == 0.5)
        return static_cast<uint8_t>(halvesDown ? whole : whole + 1.0);
    return static_cast<uint8_t>(std::floor(v + 0.5));
}

Rgb HueRow(int row) {
    const int h = row / 10, s = row % 10;
    static constexpr double kValues[5] = {255.0, 166.0, 128.0, 76.0, 38.0};
    const double value = kValues[s / 2];
    const double saturation = (s % 2 == 0) ? 1.0 : 0.5;
    const double hue = (h - 1) * 15.0;
    const double chroma = value * saturation;
    const double x = chroma * (1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0));
    const double m = value - chroma;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60.0)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    const bool down = std::find(std::begin(kRoundDownRows), std::end(kRoundDownRows), row) !=
                      std::end(kRoundDownRows);
    return {RoundComponent(r + m, down), RoundComponent(g + m, down), RoundComponent(b + m, down)};
}

std::array<Rgb, 256> BuildPalette() {
    std::array<Rgb, 256> p{};
    const Rgb first[10] = {{0, 0, 0},       {255, 0, 0},     {255, 255, 0},   {0, 255, 0},
                           {0, 255, 255},   {0, 0, 255},     {255, 0, 255},   {255, 255, 255},
                           {128, 128, 128}, {192, 192, 192}};
    for (int i = 0; i < 10; ++i)
        p[i] = first[i];
    for (int row = 10; row < 250; ++row)
        p[row] = HueRow(row);
    const uint8_t greys[6] = {84, 118, 152, 187, 221, 255};
    for (int i = 0; i < 6; ++i)
        p[250 + i] = {greys[i], greys[i], greys[i]};
    return p;
}

constexpr int16_t kWeights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

}  // namespace

const std::array<Rgb, 256>& palette() {
    static const std::array<Rgb, 256> table = BuildPalette();
    return table;
}

Rgb aciToRgb(int index) {
    index = std::abs(index);
    return palette()[std::min(index, 255)];
}

int nearestAci(Rgb rgb) {
    const std::array<Rgb, 256>& p = palette();
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        const long dr = long(p[i].r) - rgb.r, dg = long(p[i].g) - rgb.g, db = long(p[i].b) - rgb.b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// ---- Color ------------------------------------------------------------------------------------

Color Color::byBlock() {
    Color c;
    c.method_ = Method::ByBlock;
    return c;
}

Color Color::fromIndex(int index) {
    if (index == 0)
        return byBlock();
    if (index == 256)
        return byLayer();
    if (index < 0 || index > 256)
        throw Error(ErrorCode::InvalidInput, "Colour index " + std::to_string(index) + " is out of range");
    Color c;
    c.method_ = Method::Index;
    c.index_ = static_cast<uint8_t>(index);
    return c;
}

Color Color::fromRgb(uint8_t r, uint8_t g, uint8_t b) {
    Color c;
    c.method_ = Method::TrueColor;
    c.rgb_ = {r, g, b};
    return c;
}

Color Color::fromTrueColorValue(uint32_t value) {
    return fromRgb(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                   static_cast<uint8_t>(value));
}

int Color::index() const {
    switch (method_) {
    case Method::ByLayer: return 256;
    case Method::ByBlock: return 0;
    case Method::Index: return index_;
    case Method::TrueColor: return nearestAci(rgb_);
    }
    return 256;
}

Rgb Color::rgb() const {
    switch (method_) {
    case Method::Index: return palette()[index_];
    case Method::TrueColor: return rgb_;
    default: return {};
    }
}

uint32_t Color::trueColorValue() const {
    const Rgb c = rgb();
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

// ---- line weights -------------------------------------------------------------------------------

namespace lineweight {

bool isValid(int value) {
    if (value == kByLayer || value == kByBlock || value == kDefault)
        return true;
    return std::find(std::begin(kWeights), std::end(kWeights), value) != std::end(kWeights);
}

int16_t nearestValid(int value) {
    if (value == kByLayer || value == kByBlock || value == kDefault)
        return static_cast<int16_t>(value);
    if (value <= 0)
        return 0;
    int16_t best = 0;
    for (int16_t w : kWeights)
        if (std::abs(w - value) < std::abs(best - value))
            best = w;
    return best;
}

}  // namespace lineweight

}  // namespace drawing
