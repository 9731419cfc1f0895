// The curve-curve intersection that circle construction needs: circles and lines analytically,
// other pairs through the kernel, with extension of lines and arcs on request.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class CurveClass;

// Room the output of IntersectCurveCurve must have.
constexpr int32_t kCurveIntersectCapacity = 50;

// The points where curves a and b meet into out (room for kCurveIntersectCapacity points);
// *count receives how many (0 for none). With extend set, an arc counts as its full circle and
// two lines as their infinite lines.
void IntersectCurveCurve(CurveClass* a, CurveClass* b, int16_t extend, Pt3D* out, int32_t* count);
