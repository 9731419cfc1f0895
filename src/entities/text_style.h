// TextStyle: the style of a text (cached pixel height, font id, style bits, the height divided
// by the drawing scale, the angle in degrees 0 to 360), embedded in every text and held by the
// application context as the default style.
#pragma once

#include <cstdint>

// Style bits.
constexpr uint8_t kTextBold = 1;
constexpr uint8_t kTextItalic = 2;
constexpr uint8_t kTextUnderline = 4;

struct TextStyle {
    int16_t pixelHeight = 0;  // the height in pixels of the current view (a cache)
    int16_t fontId = 0;
    uint8_t flags = 0;        // bold, italic and underline bits
    float height = 0.25f;     // model height (inches), divided by the drawing scale
    float angle = 0.0f;       // degrees, 0 to 360

    // The base values above, or a copy of the application's default style when the program
    // has one (TextDefaults).
    static TextStyle FromDefaults();

    void SetFontId(int16_t id) { fontId = id; }
    int16_t GetFontId() const { return fontId; }
    void SetFlags(uint8_t f) { flags = f; }
    uint8_t GetFlags() const { return flags; }
    // pixelHeight refreshed from the height by LengthToPixels, and answered.
    int16_t GetHeightPixels();
    // height = |h| / scale (a zero or non-finite scale counts as 1); pixelHeight refreshed.
    void SetHeightPixels(double h, double scale);
    void SetHeight(double h, double scale) {
        SetHeightPixels(static_cast<float>(h), static_cast<float>(scale));
    }
    // height times the scale (also into out when given).
    float ScaleHeight(float* out, float scale) const;
    // SetHeightPixels with |points| / 72.
    void SetHeightPoints(float points, float scale);
    // height times the scale times 72 (also into out when given).
    float GetHeightPointsScaled(float* out, float scale) const;
    float GetHeight() const { return height; }
    // 360 added while below 0, subtracted while above 360.
    void SetAngle(double degrees);
    float GetAngle(float* out = nullptr) const;
};

// Where new text styles take the application's default style from (the program installs it
// over its context; without it the base values hold).
class TextDefaults {
public:
    virtual ~TextDefaults() = default;
    // The default style into out; false when there is none.
    virtual bool DefaultStyle(TextStyle* /*out*/) const { return false; }
};
// Installs one (null restores the default); answers the one installed before.
TextDefaults* Text_InstallDefaults(TextDefaults* defaults);
