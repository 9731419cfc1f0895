// The NURBS forms of the 3DM curves and surfaces that the file stores by their own parameters:
// arcs as rational quadratic curves, plane surfaces as bilinear patches, sum surfaces as the
// tensor product of their two curves, revolution surfaces as the profile swept by an arc.
#pragma once

#include "files/rhino3dm/rhino_model.h"

namespace rhino3dm {

// A plane as the file stores it: origin and unit axes.
struct PlaneFrame {
    Point3 origin, xaxis, yaxis, zaxis;
};

// The arc of the circle (centre and axes of the frame, radius) over the angles a0..a1 (radians,
// 0 < a1 - a0 <= 2 pi), parameterised over t0..t1, in dim (2 or 3) coordinates: one rational
// quadratic span per quarter turn at most. False for an arc that is no arc.
bool ArcNurbsForm(const PlaneFrame& frame, double radius, double a0, double a1, double t0,
                  double t1, int32_t dim, NurbsCurveData* out);
// The line from..to over t0..t1 as a NURBS curve of order 2.
bool LineNurbsForm(const LineCurveData& line, NurbsCurveData* out);
// The plane surface: the parameter rectangle du x dv mapped onto the plane's extents ex x ey.
bool PlaneNurbsForm(const PlaneFrame& frame, const double du[2], const double dv[2],
                    const double ex[2], const double ey[2], NurbsSurfaceData* out);
// The sum surface S(s, t) = a(s) + b(t) + base of two 3-D curves in NURBS form.
bool SumNurbsForm(const NurbsCurveData& a, const NurbsCurveData& b, const Point3& base,
                  NurbsSurfaceData* out);
// The profile turned about the axis from..to over the angles a0..a1, the angle parameterised
// over t0..t1 (angle first, or the profile's parameter first when transposed).
bool RevolutionNurbsForm(const NurbsCurveData& profile, const Point3& from, const Point3& to,
                         double a0, double a1, double t0, double t1, bool transposed,
                         NurbsSurfaceData* out);

}  // namespace rhino3dm
