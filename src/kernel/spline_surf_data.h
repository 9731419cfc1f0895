// The program's own NURBS records of free-form surfaces. Plain data: the surface entity keeps a
// SplineSurfData beside its kernel body (the spline-data surface is rebuilt from it), the reader
// of the older 3D format hands its grids over as SplineGridData.
//
// Knot vectors are in long form: every knot repeated as often as its multiplicity, knot count =
// point count + degree + 1 (the clamped form). Control point (i, j), i along u and j along v,
// is at index i * nv + j; weights the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

struct SplineSurfData {
    int32_t dimension = 3;   // dimension of the control points (4 when rational)
    int16_t rationalU = 0;
    int16_t rationalV = 0;
    int32_t nu = 0;          // control points in u
    int32_t nv = 0;          // control points in v
    int16_t formU = 0;       // 0 open, 1 closed, 2 periodic
    int16_t formV = 0;
    int16_t poleU = 0;       // pole codes: carried unchanged
    int16_t poleV = 0;
    int16_t degreeU = 0;
    int16_t degreeV = 0;
    int32_t knotCountU = 0;
    int32_t knotCountV = 0;
    std::vector<double> weights;   // nu * nv; 1.0 everywhere for a non-rational surface
    std::vector<double> knotsU;    // knotCountU
    std::vector<double> knotsV;    // knotCountV
    std::vector<Pt3D> points;      // nu * nv

    // Drops the arrays and zeroes the counts.
    void Clear() { *this = SplineSurfData(); }
    // Frees the arrays (nothing to do for an empty record); the counts stay.
    void Free() {
        weights = {};
        knotsU = {};
        knotsV = {};
        points = {};
    }
    bool Empty() const { return points.empty(); }
};

// Form codes of SplineSurfData.
inline constexpr int16_t kSplineFormOpen = 0;
inline constexpr int16_t kSplineFormClosed = 1;
inline constexpr int16_t kSplineFormPeriodic = 2;

struct SplineGridData {
    int32_t degreeU = 0;
    int16_t rationalU = 0;
    int32_t nu = 0;                // may be lowered by the border clean-up
    int32_t knotCountU = 0;        // may be lowered by the clean-up
    std::vector<double> knotsU;
    int32_t degreeV = 0;
    int16_t rationalV = 0;
    int32_t nv = 0;
    int32_t knotCountV = 0;
    std::vector<double> knotsV;
    std::vector<Pt3D> points;      // nu * nv, index i * nv + j
    std::vector<double> weights;   // nu * nv
    int16_t dropCollapsed = 0;     // nonzero: drop collapsed border rows and columns first
};
