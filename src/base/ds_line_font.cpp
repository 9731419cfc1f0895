// The pen values: RGB8, DColor and the line style dsLineFont (their stored forms are in
// document/stream/ds_line_font_stream.cpp).
#include "base/ds_line_font.h"

#include <cmath>

#include "base/numeric_helpers.h"

// ---- RGB8 ---------------------------------------------------------------------------------------

namespace {
uint8_t ComponentFromUnit(double v) {
    if (v > 1.0)
        return 255;
    if (v < 0.0 || std::isnan(v))
        return 0;
    return static_cast<uint8_t>(v * 255.0);
}
} // namespace

void RGB8::Set(double r, double g, double b) {
    red = ComponentFromUnit(r);
    green = ComponentFromUnit(g);
    blue = ComponentFromUnit(b);
}

// ---- dsLineFont ---------------------------------------------------------------------------------

void dsLineFont::SetPattern(uint8_t p) {
    if (p != pattern) {
        pattern = p;
        styleIndex = 0;
    }
}

void dsLineFont::GetColor(RGB8* out) const {
    if (out)
        *out = color;
}

void dsLineFont::SetColor(const RGB8& c) {
    if (color.Differs(c)) {
        color = c;
        styleIndex = 0;
    }
}

void dsLineFont::SetScale(float s) {
    if (s != scale) {
        scale = s;
        styleIndex = 0;
    }
}

void dsLineFont::SetWeight(float w) {
    if (w != weight) {
        weight = w;
        styleIndex = 0;
    }
}

void dsLineFont::SetArrowStartFlag(int16_t on) {
    arrowStart = on ? static_cast<uint8_t>(arrowStart | ARROW_SHOWN_FLAG)
                    : static_cast<uint8_t>(arrowStart & ARROW_STYLE_MASK);
}

void dsLineFont::SetArrowEndFlag(int16_t on) {
    arrowEnd = on ? static_cast<uint8_t>(arrowEnd | ARROW_SHOWN_FLAG)
                  : static_cast<uint8_t>(arrowEnd & ARROW_STYLE_MASK);
}

void dsLineFont::SetArrowLength(float v) {
    if (v > 1e-6f && std::isfinite(v))
        arrowLength = v;
}

void dsLineFont::SetArrowWidth(float v) {
    if (v > 1e-6f && std::isfinite(v))
        arrowWidth = v;
}

double dsLineFont::GetArrowSide() const {
    const double l = arrowLength, w = arrowWidth;
    return std::sqrt(l * l + w * w / 4.0);
}

double dsLineFont::GetArrowOpening() const {
    return 2.0 * MATH_SafeAtan2(arrowWidth / 2.0, arrowLength) * MATH_RAD_TO_DEG;
}

void dsLineFont::SetArrowSide(double s) {
    if (!(s > 1e-6) || !std::isfinite(s))
        return;
    const double h = GetArrowOpening() / 2.0 * MATH_DEG_TO_RAD;
    SetArrowLength(static_cast<float>(SafeCos(h) * s));
    SetArrowWidth(static_cast<float>(2.0 * SafeSin(h) * s));
}

void dsLineFont::SetArrowOpening(double a) {
    if (!(a > 1e-6 && a < 180.0))
        return;
    const double s = GetArrowSide();
    const double h = a / 2.0 * MATH_DEG_TO_RAD;
    SetArrowLength(static_cast<float>(SafeCos(h) * s));
    SetArrowWidth(static_cast<float>(2.0 * SafeSin(h) * s));
}

