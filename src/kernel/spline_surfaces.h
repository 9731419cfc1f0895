// Spline surfaces from control points and fitted points: kernel sheets built from the program's
// NURBS records (SplineSurfData, SplineGridData) and the record read back from a face.
//
// The record's long-form knot vectors become the kernel's distinct knots and multiplicities,
// repeats merged within kSplinePointTolerance; reading back gives the long form again. Form and
// pole codes have no kernel meaning beyond periodicity: a periodic form makes the surface
// periodic when its knots allow it, otherwise the codes only travel in the record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/kernel_types.h"
#include "kernel/spline_surf_data.h"
#include "math/pt3d.h"

inline constexpr double kSplinePointTolerance = 1e-6;

// Long-form knots -> distinct knots and multiplicities (equal within tolerance merged). False
// for an empty or decreasing vector.
bool SplineKnots_ToDistinct(const std::vector<double>& longForm, std::vector<double>* knots,
                            std::vector<int32_t>* mults,
                            double tolerance = kSplinePointTolerance);

// Drops collapsed border columns and rows of a control-point grid in place: first column, last
// column, first row, last row, each tested on the grid the earlier tests left. A border is
// collapsed when every one of its points coincides (x, y and z each within 1e-6) with its
// neighbour one place inward; its points and weights go, and the knot next to that end (index
// degree + 1 from the start, knot count - degree - 2 from the end) with them.
// The counts and degrees are checked first (degree >= 1, arrays as long as the counts say,
// knots = points + degree + 1) and a removal is only made when degree + 1 points remain after
// it. False, with *why set and nothing changed, for a grid that fails the checks.
bool SplineGrid_DropCollapsedBorders(std::vector<Pt3D>& points, std::vector<double>& weights,
                                     std::vector<double>& knotsV, std::vector<double>& knotsU,
                                     int32_t& nu, int32_t& nv, int32_t& knotCountU,
                                     int32_t& knotCountV, int32_t degreeU, int32_t degreeV,
                                     std::string* why = nullptr);

// A one-face sheet (caller owns it, no ids) of the record's B-spline surface. KERR_BAD_ARGUMENT
// when the counts and arrays disagree; KERR_MAKE_SHAPE with the kernel's text when the kernel
// refuses the surface (decreasing knots, wrong multiplicities, non-positive weights).
KernelResult KernelSplineSheetFromRecord(const SplineSurfData& record, BodyData** out);

// The same from a grid record (forms and poles open), after the clean-up when its switch is
// set. The clean-up works on the caller's copy.
KernelResult KernelSplineSheetFromGrid(SplineGridData& grid, BodyData** out);

// Fills *record from the first face of the body. The body's transform is first folded into its
// geometry (the body keeps the folded shape and its ids). A plane, cylinder, cone, sphere,
// torus or swept face is converted to NURBS first. The record is unchanged on failure.
KernelResult KernelDumpSplineSurface(BodyData* body, SplineSurfData* record);

// A sheet of a B-spline surface fitted through an nu x nv grid of points (index i * nv + j)
// within tolerance.
KernelResult KernelFitSplineSheet(int32_t nu, int32_t nv, double tolerance,
                                  const std::vector<Pt3D>& points, BodyData** out);
