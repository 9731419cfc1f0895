// LineClass: the line entity (type 9), a polyline through its points; subtype 1 a plain line,
// 2 separate segments as point pairs, 3 a construction line.
#pragma once

#include "curves/curve_class.h"

class LineClass : public CurveClass {
public:
    // An empty plain line (subtype 1).
    LineClass();
    // A line through two points, subtype 1, regenerated.
    LineClass(const Pt3D& start, const Pt3D& end);
    // A line through n points (copied) with the subtype; the display points follow the points.
    LineClass(const Pt3D* points, int32_t n, uint8_t subtype = 0);

    // t spreads evenly over the segments (segment k covers [k, k+1] / (n-1)).
    int16_t Evaluate(int16_t mode, double t, Pt3D* position, Pt3D* tangent) override;
    // The nearest point over all segments, ends included.
    int16_t ClosestPoint(int16_t mode, Pt3D p, Pt3D* out, Pt3D* second, double* param) override;
};
