// The handles of a drawing view's frame on the sheet: which handle lies under a pixel of the
// window, by the frame's pixel rectangle in its own view.
#include <cstdlib>

#include "drafting/aux_view_class.h"
#include "drafting/aux_view_views.h"

namespace {

// How far from a side or corner a pixel still takes its handle.
constexpr int kHandleTolerance = 3;

bool Near(int value, int at) { return value >= at - kHandleTolerance && value <= at + kHandleTolerance; }

}  // namespace

int16_t AuxViewClass::HandleAt(int16_t x, int16_t y) const {
    int16_t l = 0, t = 0, r = 0, b = 0;
    if (!view || !DrawingView_Views().PixelRect(view.get(), &l, &t, &r, &b))
        return 0;
    return FrameHandleAt(l, t, r, b, x, y);
}

int16_t FrameHandleAt(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t x,
                      int16_t y) {
    const int tol = kHandleTolerance;
    if (x < left - tol || x > right + tol || y < top - tol || y > bottom + tol)
        return 0;
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    // Corners first, then the middles of the sides, then the sides anywhere along them.
    if (Near(x, left) && Near(y, top))
        return 1;
    if (Near(x, right) && Near(y, top))
        return 2;
    if (Near(x, right) && Near(y, bottom))
        return 3;
    if (Near(x, left) && Near(y, bottom))
        return 4;
    if (Near(x, midX) && Near(y, top))
        return 5;
    if (Near(x, right) && Near(y, midY))
        return 6;
    if (Near(x, midX) && Near(y, bottom))
        return 7;
    if (Near(x, left) && Near(y, midY))
        return 8;
    if (Near(x, left))
        return 12;
    if (Near(x, right))
        return 10;
    if (Near(y, top))
        return 9;
    if (Near(y, bottom))
        return 11;
    return 0;
}
