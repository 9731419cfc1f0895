// Two small builders of curve geometry: a spline that follows any curve within 0.005 (the
// worst-fitting sample inserted until every sample fits or the sample list is full), and the
// kernel edge of a Hermite B-spline from its points and handles.
#pragma once

#include <cstdint>

struct HermiteNurbs;
class BSplClass;
class CurveClass;
class SplineClass;

// The fit tolerance and the sample list's capacity.
inline constexpr double kSplineFitTolerance = 0.005;
inline constexpr int32_t kSplineFitCapacity = 250;

// A new subtype-3 spline (not in the document; the caller owns it) following the curve: 1 with
// *out set, 0 when no spline was made.
int16_t SplineFitSampled(CurveClass* curve, SplineClass** out);
// The NURBS data of a subtype-4 B-spline: points P[i] with derivatives 2 (H[i] - P[i]), point
// tolerance 0.0001. The caller frees (delete[]) the control points and knots. False when the
// B-spline has fewer than two points with handles or the data cannot be made.
bool BSpl_HermiteNurbs(BSplClass* spline, HermiteNurbs* out);
// Builds and stores the kernel edge of a subtype-4 B-spline; false when the NURBS data could
// not be made (the B-spline keeps no edge from it).
bool BSpl_BuildHermiteEdge(BSplClass* spline);
