// NURBS from Hermite data: a row of points with a first derivative at each turned into one
// degree-5 B-spline that passes every point with its derivative at parameter i and shares one
// second derivative with its neighbour at every inner point. Pure math, no kernel.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

// The exact data of the curve; the caller owns (delete[]) the control point and knot arrays.
struct HermiteNurbs {
    int32_t degree = 0;           // 5
    int16_t rational = 0;         // 0
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t numCtrlPts = 0;       // 3n
    Pt3D* ctrlPts = nullptr;      // 3n points, newly allocated
    double* weights = nullptr;    // null: not rational
    double pointTolerance = 1e-4; // set by the caller before the call; read by the operation
    int32_t numKnots = 0;         // 3n + 4 (stored form: control points + degree - 1)
    double* knots = nullptr;      // newly allocated
    double knotTolerance = 0.0;   // 5e-6
};

// Fills result from n points and n derivatives (n >= 2): piece i spans parameters i to i+1.
// Knots 0 five times, each inner parameter three times, n-1 five times. 1 on success; 0 with
// nothing allocated for fewer than two points, null arrays or memory that cannot be had (logged).
int16_t NURBS_FromHermite(const Pt3D* points, const Pt3D* derivatives, int32_t n,
                          HermiteNurbs* result);
