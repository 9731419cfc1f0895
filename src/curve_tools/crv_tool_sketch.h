// The Sketch item of the splines pop-up: a freehand drag on the work plane turned into a
// smooth NURBS curve (an interpolating fit, resampled evenly by arc length and faired), or, in
// the second mode of its message-line buttons, laid on a face of a picked solid or surface;
// Control held at the release closes it.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

class ACurveClass;
class EntData;

void CrvTool_SketchSpline();
// One stroke from the press to the release and its curve; on a surface the target is picked
// first.
void SketchTool_Stroke(bool onSurface);
// The stroke's samples seen along the view onto the target: each sample's line of sight meets
// the target nearest the eye (on a solid, all on one face), and the points are fitted and
// projected onto that face. Null, with message 4583 when a sample's sight misses the target
// or 4581 when the stroke leaves the face, and for fewer than two points. The curve is not in
// the document (the caller owns it): the projection, or the fitted spline when it failed.
EntData* SketchTool_ProjectStroke(EntData* target, const std::vector<Pt3D>& samples,
                                  bool closed);
// The projected stroke added as one undo step (3248) and selected; null when none was made.
EntData* SketchTool_AddOnSurface(const std::vector<Pt3D>& samples, EntData* target,
                                 bool closed);
// The curve of a finished stroke, added as one undo step (3248) and selected; null for fewer
// than 5 samples, a view without a width, or a fit or conversion that fails.
ACurveClass* SketchTool_FinishPlanar(std::vector<Pt3D> samples, bool closed);
// The closing control point of a closed NURBS curve made the midpoint of its two neighbours.
void SketchTool_SmoothClosure(ACurveClass* curve);
int16_t SketchTool_OnCtrlKey(int16_t);
bool SketchTool_Closed();
// Samples a stroke keeps at most.
constexpr int32_t kSketchMaxSamples = 4000;
