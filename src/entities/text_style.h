// TextStyle: the style of a text (pixel height, font id, style flags and model height); every
// new style starts as a copy of the application context's default style.
#pragma once

#include <cstdint>

struct TextStyle {
    int16_t pixelHeight = 12;
    int16_t fontId = 0;
    uint8_t flags = 0;     // bold, italic and underline bits
    float height = 5.0f;   // model height

    void SetFontId(int16_t id) { fontId = id; }
    int16_t GetFontId() const { return fontId; }
    void SetFlags(uint8_t f) { flags = f; }
    uint8_t GetFlags() const { return flags; }
    // Stores |height| / scale (a zero scale counts as 1).
    void SetHeightPixels(double h, double scale);
    void SetHeight(float h) { height = h; }
    float GetHeight() const { return height; }
};
