// The polar angle of an ellipse's parameter angle, as the importers set an arc's start and end
// angles on an ellipse entity.
#pragma once

#include <cstdint>

class EntData;

// The angle (degrees, 0..360 about the ellipse's normal from its X axis) of the ellipse point
// straight across the major axis from the point of the circle of the major radius at `angle`:
// 1 with the angle in *out. 0 for anything that is not an ellipse, or when no such point is
// found (the angle on the major axis itself), with *out = angle.
int16_t Ellipse_ParamToPolarAngle(EntData* ellipse, double angle, double* out);
