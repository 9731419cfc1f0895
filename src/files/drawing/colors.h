// Colours and line weights of drawings: the 256 indexed drawing colours with their red, green
// and blue values, the search of the nearest index for a colour, the colour of an entity or a
// layer (by layer, by block, an index or a true colour) and the line-weight codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace drawing {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Rgb&) const = default;
};

// The 256 indexed colours. 0 to 9: black, red, yellow, green, cyan, blue, magenta, white,
// grey 128 and grey 192. 10 to 249: row 10 h + s (h 1 to 24, s 0 to 9) has the hue (h - 1) x
// 15 degrees and the value 255, 166, 128, 76 or 38 for s / 2 = 0 to 4; even s is fully
// saturated, odd s half saturated; the components are rounded to the nearest integer, halves
// up, except in 18 rows whose components ending in one half are rounded down. 250 to 255: the
// greys 84, 118, 152, 187, 221 and 255. Built once.
const std::array<Rgb, 256>& palette();

// The colour of an index; indexes above 255 take row 255 and negative ones their absolute
// value (a layer that is off keeps its colour negated in the exchange format).
Rgb aciToRgb(int index);

// The index 1 to 255 whose colour lies nearest (squared distance in red, green and blue), the
// lowest index among equals.
int nearestAci(Rgb rgb);

// The colour of an entity or layer.
class Color {
public:
    enum class Method : uint8_t { ByLayer, ByBlock, Index, TrueColor };

    // By layer.
    Color() = default;
    static Color byLayer() { return Color(); }
    static Color byBlock();
    // 1 to 255; 0 gives by block and 256 by layer, any other value Error InvalidInput.
    static Color fromIndex(int index);
    static Color fromRgb(uint8_t r, uint8_t g, uint8_t b);
    static Color fromRgb(Rgb rgb) { return fromRgb(rgb.r, rgb.g, rgb.b); }
    // The exchange format's 24-bit value 0x00RRGGBB.
    static Color fromTrueColorValue(uint32_t value);

    Method method() const { return method_; }
    bool isByLayer() const { return method_ == Method::ByLayer; }
    bool isByBlock() const { return method_ == Method::ByBlock; }
    bool isIndexed() const { return method_ == Method::Index; }
    bool isTrueColor() const { return method_ == Method::TrueColor; }

    // The index as the exchange format writes it: 256 by layer, 0 by block, the index, or for
    // a true colour the nearest index.
    int index() const;
    // The colour itself for an index or a true colour; black for by layer and by block (they
    // name no colour of their own).
    Rgb rgb() const;
    uint32_t trueColorValue() const;

    // A colour-book name ("BOOK$COLOR"), kept with the colour; empty when none.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool operator==(const Color&) const = default;

private:
    Method method_ = Method::ByLayer;
    uint8_t index_ = 0;
    Rgb rgb_{};
    std::string name_;
};

// Line weights in hundredths of a millimetre, or one of the three codes.
namespace lineweight {
inline constexpr int16_t kByLayer = -1;
inline constexpr int16_t kByBlock = -2;
inline constexpr int16_t kDefault = -3;
// The weights the exchange format knows: 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60,
// 70, 80, 90, 100, 106, 120, 140, 158, 200 and 211, and the three codes.
bool isValid(int value);
// The listed weight nearest to a value (a code stays as it is; values above 211 give 211).
int16_t nearestValid(int value);
}  // namespace lineweight

}  // namespace drawing
