// Curve utilities: the plane of a curve and the circle through three points.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;

// The plane normal (and origin when asked) of a planar curve: 1 when the curve's own plane was
// used, 2 when the current work plane's normal was taken instead. Never 0.
int16_t GetCurvePlane(EntData* curve, Pt3D* normal, Pt3D* origin);

// Centre and radius of the circle through a, b and c in the plane of the normal; 0 (outputs
// untouched) when the points are collinear.
int16_t CircleThrough3Points(Pt3D normal, Pt3D a, Pt3D b, Pt3D c, Pt3D* centre, double* radius);
