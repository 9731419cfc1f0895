// The Sketch item of the splines pop-up: a freehand drag on the work plane turned into a
// smooth NURBS curve (an interpolating fit, resampled evenly by arc length and faired); Control
// held at the release closes it.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

class ACurveClass;

void CrvTool_SketchSpline();
// The curve of a finished stroke, added as one undo step (3248) and selected; null for fewer
// than 5 samples, a view without a width, or a fit or conversion that fails.
ACurveClass* SketchTool_FinishPlanar(std::vector<Pt3D> samples, bool closed);
// The closing control point of a closed NURBS curve made the midpoint of its two neighbours.
void SketchTool_SmoothClosure(ACurveClass* curve);
int16_t SketchTool_OnCtrlKey(int16_t);
bool SketchTool_Closed();
// Samples a stroke keeps at most.
constexpr int32_t kSketchMaxSamples = 4000;
