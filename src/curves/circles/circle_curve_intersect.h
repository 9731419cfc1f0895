// The curve-curve intersection that circle construction needs: circles and lines analytically,
// other pairs through the kernel, with extension of lines and arcs on request.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;

// Room the output of IntersectCurveCurve must have.
constexpr int32_t kCurveIntersectCapacity = 50;

// The points where curves a and b meet into out (room for kCurveIntersectCapacity points);
// *count receives how many (0 for none). Lines and polygons meet segment by segment (at most 49
// points), circles and lines in closed form, other curves through the kernel; a polygon and a
// curve that is not a line meet nothing. With extend set, an arc counts as its full circle, two
// lines as their infinite lines, and a line reaches past the other curve's box.
void IntersectCurveCurve(EntData* a, EntData* b, int16_t extend, Pt3D* out, int32_t* count);
// The same into out with room for capacity points: at most capacity are written (the first
// found), *count receives how many were.
void IntersectCurveCurve(EntData* a, EntData* b, int16_t extend, Pt3D* out, int32_t capacity,
                         int32_t* count);
