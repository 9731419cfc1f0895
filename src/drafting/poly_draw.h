// How a polygon's fill reaches the window: its outline projected into 32-bit window pixels and
// clipped to a margin around the window, so that no zoom wraps a coordinate.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

// The window rectangle in pixels (left, top, right, bottom); an empty one clips nothing.
struct PolyPixelWindow {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The points (x, y pixels as doubles) clipped to the window widened by its own size on every
// side, then rounded into 32-bit pixels. Fewer than three points left: empty.
void PolyClipToWindow(const std::vector<Pt3D>& pixels, const PolyPixelWindow& window,
                      std::vector<int32_t>* xs, std::vector<int32_t>* ys);
