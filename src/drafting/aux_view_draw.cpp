// The scale text of drawing views and the clipping of their frames to the window.
#include "drafting/aux_view_draw.h"

#include "drafting/aux_view_class.h"

#include <charconv>
#include <cmath>

namespace {

// Turns a scale into its text, clips a frame to the window, places the frame's handles and leaves
// the drawing to a replaceable painter. The calculations keep no state; the one thing shared is
// gPainter, which points at this do-nothing painter until another is installed and is never null.
// AuxViewClass::DrawGeometry reads it at each call, so a new painter takes effect with the next
// drawing.
const DrawingViewPainter gNoPainter;
const DrawingViewPainter* gPainter = &gNoPainter;

// A number as "%.2g" writes it, without the locale's decimal separator.
std::string TwoDigits(double value) {
    char text[32] = {};
    // From 100 on two digits need the exponent form: 150 gives 1.5e+02.
    const auto end = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 2).ptr;
    return std::string(text, end);
}

}  // namespace

std::string DrawingView_ScaleText(double scale) {
    // Written as a negation so that NaN, which fails the comparison, is turned away along with
    // zero and negative scales.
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

bool DrawingView_IsRenderMode(int16_t displayMode) {
    return (displayMode >= 2 && displayMode <= 6) || (displayMode >= 17 && displayMode <= 19);
}

void DrawingView_HandleRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            int16_t handle, int32_t out[4]) {
    constexpr int32_t kSize = 4;
    // With left 0 and right 100, r is 99, so handle 2 starts at 96 and its exclusive right is 100,
    // flush with the frame.
    const int32_t r = right - 1, b = bottom - 1;  // the frame's last pixels
    const int32_t mx = (left + r) / 2, my = (top + b) / 2;
    int32_t x = left, y = top;
    switch (handle) {
    case 1: x = left; y = top; break;
    case 2: x = r - kSize + 1; y = top; break;
    case 3: x = r - kSize + 1; y = b - kSize + 1; break;
    case 4: x = left; y = b - kSize + 1; break;
    case 5: x = mx - kSize / 2; y = top; break;
    case 6: x = r - kSize + 1; y = my - kSize / 2; break;
    case 7: x = mx - kSize / 2; y = b - kSize + 1; break;
    default: x = left; y = my - kSize / 2; break;
    }
    out[0] = x;
    out[1] = y;
    out[2] = x + kSize;
    out[3] = y + kSize;
}

const DrawingViewPainter& DrawingView_Painter() { return *gPainter; }

const DrawingViewPainter* DrawingView_InstallPainter(const DrawingViewPainter* painter) {
    // Null stands for the default both ways, so handing the answer back restores the earlier
    // state. The painter is kept by address and must outlive its installation.
    const DrawingViewPainter* before = gPainter == &gNoPainter ? nullptr : gPainter;
    gPainter = painter ? painter : &gNoPainter;
    return before;
}

void AuxViewClass::DrawGeometry(int16_t mode) { DrawingView_Painter().Draw(this, mode); }
