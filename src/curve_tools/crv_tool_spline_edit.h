// The editing items of the splines pop-up: Add Point and Remove Point on picked splines,
// Elevate Curve (one degree more, the same shape) and Fair Spline (the control polygon smoothed
// within a typed tolerance, other curves converted first when the user agrees).
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;

void CrvTool_AddPoint();
void CrvTool_RemovePoint();
void CrvTool_ElevateCurve();
void CrvTool_FairSpline();

// The changes of one picked curve, each one undo step; the tools call them after the picks.
// Add: the point goes into the curve's definition by its kind (385). 0 for other kinds.
int16_t SplineEdit_AddPoint(EntData* curve, const Pt3D& point);
// Remove: the definition point nearest to the point goes (382); a curve at its minimum count
// is refused with message 3254. 0 when nothing changed.
int16_t SplineEdit_RemovePoint(EntData* curve, const Pt3D& point);
// The fewest definition points a curve keeps when one is removed (10000: none can go).
int32_t SplineEdit_MinimumPoints(EntData* curve);
// Elevate: the curve replaced by its elevation (2188, links moved); message 2187 above degree
// 21. 1 when replaced.
int16_t SplineEdit_Elevate(EntData* curve, EntData** replacement = nullptr);
// Fair: a vector B-spline or NURBS curve faired in place; any other curve, on OK to message
// 4579, replaced by a faired NURBS copy (2188). 1 when something was faired.
int16_t SplineEdit_Fair(EntData* curve, EntData** replacement = nullptr);

void FairTool_OnTypedTolerance(char texts[kEntryBarTextSize * kEntryBarFields],
                               const uint8_t* kinds, int16_t index, int16_t quiet);
double& FairTool_Tolerance();
void CrvTool_ResetSplineEditTools();
