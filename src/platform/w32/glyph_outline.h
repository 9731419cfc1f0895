// The records of a glyph outline as GetGlyphOutlineA (GGO_NATIVE) answers them, made from a
// font's outline points: quadratic splines and lines only, a cubic segment (CFF faces) split
// into quadratic ones that stay within half a unit of it.
#pragma once

#include <cstdint>
#include <vector>

namespace w32 {

// One outline point in 26.6 fixed point, with FreeType's tag: 1 on the curve, 0 a quadratic
// control point, 2 a cubic control point.
struct OutlinePoint {
    long x = 0, y = 0;
    uint8_t tag = 1;
};
constexpr uint8_t kOutlineOn = 1;
constexpr uint8_t kOutlineConic = 0;
constexpr uint8_t kOutlineCubic = 2;

// The TTPOLYGONHEADER / TTPOLYCURVE records of the contours (contourEnds: the last point index
// of each contour, increasing). Contours of fewer than two points are left out.
std::vector<uint8_t> NativeOutlineRecords(const std::vector<OutlinePoint>& points,
                                          const std::vector<int>& contourEnds);

}  // namespace w32
