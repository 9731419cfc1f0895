// The spline surface record of an OCCT B-spline surface (OCCT inside: include only from
// src/kernel/*.cpp).
#pragma once

#include <Geom_BSplineSurface.hxx>

#include "kernel/spline_surf_data.h"

// Counts, forms, degrees, knot sequences as they stand, poles and (for a rational surface)
// weights; the poles are not multiplied by their weights.
SplineSurfData KernelSplineRecordOf(const Handle(Geom_BSplineSurface)& spline);
