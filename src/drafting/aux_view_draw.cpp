// The scale text of drawing views and the clipping of their frames to the window.
#include "drafting/aux_view_draw.h"

#include <charconv>
#include <cmath>

namespace {

// A number as "%.2g" writes it, without the locale's decimal separator.
std::string TwoDigits(double value) {
    char text[32] = {};
    const auto end = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 2).ptr;
    return std::string(text, end);
}

}  // namespace

std::string DrawingView_ScaleText(double scale) {
    if (!(scale > 0) || !std::isfinite(scale))
        return std::string();
    if (scale >= 1)
        return "(" + TwoDigits(scale) + ":1)";
    return "(1:" + TwoDigits(1.0 / scale) + ")";
}

bool DrawingView_ClipToWindow(int32_t width, int32_t height, int32_t* left, int32_t* top,
                              int32_t* right, int32_t* bottom) {
    if (!left || !top || !right || !bottom)
        return false;
    if ((*left < 0 && *right < 0) || (*left > width && *right > width) ||
        (*top < 0 && *bottom < 0) || (*top > height && *bottom > height))
        return false;
    if (*left < 0)
        *left = 1;
    if (*right > width)
        *right = width;
    if (*top < 0)
        *top = 0;
    if (*bottom > height)
        *bottom = height - 1;
    return true;
}
