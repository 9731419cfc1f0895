// The trim arrows of a cutting curve: which side of the cut is kept, shown along the curve.
#pragma once

#include "math/pt3d.h"

class EntData;

// Draws ten arrows along the curve, perpendicular to it in the plane of the direction, each
// 0.04 of the current view's width long. Nothing without a curve or a view.
void DrawTrimArrow(EntData* curve, const Pt3D& direction);
