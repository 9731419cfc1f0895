// TextStyle: height setting by scale.
#include "entities/text_style.h"

#include <cmath>

void TextStyle::SetHeightPixels(double h, double scale) {
    if (scale == 0.0 || !std::isfinite(scale))
        scale = 1.0;
    height = static_cast<float>(std::fabs(h) / scale);
}
