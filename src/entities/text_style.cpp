// TextStyle: heights by scale and points, the angle's range, and the default style.
#include "entities/text_style.h"

#include <cmath>

#include "views/view_mapping.h"

namespace {

// Turns text heights and angles into the values a TextStyle stores. Each height setter ends in
// SetHeightPixels, which keeps the cached pixelHeight in step with height. An installed
// TextDefaults supplies the starting style.
TextDefaults gNoDefaults;
TextDefaults* gDefaults = nullptr;

}  // namespace

TextDefaults* Text_InstallDefaults(TextDefaults* defaults) {
    TextDefaults* before = gDefaults;
    gDefaults = defaults;
    return before;
}

TextStyle TextStyle::FromDefaults() {
    TextStyle style;
    TextStyle copy;
    // Filled through a separate copy, so a provider that answers false cannot disturb the base
    // values.
    if ((gDefaults ? *gDefaults : gNoDefaults).DefaultStyle(&copy))
        style = copy;
    return style;
}

int16_t TextStyle::GetHeightPixels() {
    pixelHeight = LengthToPixels(height);
    return pixelHeight;
}

void TextStyle::SetHeightPixels(double h, double scale) {
    if (scale == 0.0 || !std::isfinite(scale))
        scale = 1.0;
    const double value = std::fabs(h) / scale;
    // A non-finite h keeps the old height.
    height = std::isfinite(value) ? static_cast<float>(value) : height;
    pixelHeight = LengthToPixels(height);
}

float TextStyle::ScaleHeight(float* out, float scale) const {
    const float value = height * scale;
    if (out)
        *out = value;
    return value;
}

void TextStyle::SetHeightPoints(float points, float scale) {
    SetHeightPixels(std::fabs(points) / 72.0f, scale);
}

float TextStyle::GetHeightPointsScaled(float* out, float scale) const {
    const float value = height * scale * 72.0f;
    if (out)
        *out = value;
    return value;
}

void TextStyle::SetAngle(double degrees) {
    if (!std::isfinite(degrees))
        return;
    // The loops of the rule, in one step for large angles.
    if (degrees < 0.0)
        degrees += 360.0 * std::ceil(-degrees / 360.0);
    // Exactly 360 stays: 725 loses 360 * ceil(365 / 360) = 720 and becomes 5, while 720 becomes
    // 360, not 0.
    if (degrees > 360.0)
        degrees -= 360.0 * std::ceil((degrees - 360.0) / 360.0);
    angle = static_cast<float>(degrees);
}

float TextStyle::GetAngle(float* out) const {
    if (out)
        *out = angle;
    return angle;
}
