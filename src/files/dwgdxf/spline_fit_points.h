// The cubic B-spline through the fit points of a drawing's spline, as CAD programs interpolate
// a spline given by its fit points alone: chord-length parameters, the interior parameters as
// knots, and the end tangents as the first derivatives (the drawing's own, or estimated from
// five points when it gives none), each as long as the fit points' polygon.
#pragma once

#include <vector>

#include "math/pt3d.h"

struct FitSpline {
    std::vector<double> knots;     // clamped, from 0 to 1
    std::vector<Pt3D> controlPoints;
};

// False when the points give no curve (fewer than two distinct points, values that are not
// finite). A zero tangent is estimated.
bool DwgImport_InterpolateFitPoints(const std::vector<Pt3D>& fitPoints, const Pt3D& startTangent,
                                    const Pt3D& endTangent, FitSpline* out);
