// The Set Slope item of the splines pop-up: the end slopes of interpolating B-splines and the
// handles of Bezier curves freed, matched to a reference, reversed, set to a typed angle or
// given their standard length, by the method chosen on the message line ("SlopeMethod" of the remembered tool options).
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class BSplClass;
class EntData;

void CrvTool_SetSlope();

// The methods on a picked curve: `index` is the definition point the pick hit (-1 none) and
// `at` where it landed. Each answers 1 when the curve changed.
int16_t SlopeTool_FreeSlopes(EntData* curve, int32_t index, const Pt3D& at);
int16_t SlopeTool_ReverseSlope(EntData* curve, int32_t index, const Pt3D& at);
// The angle (degrees about the work plane's normal from its X axis) comes from the prompt, or
// from *typed when given (the prompt is then not shown). *current (optional) receives the
// angle shown.
int16_t SlopeTool_SetSlopeAngle(EntData* curve, int32_t index, const Pt3D& at,
                                const double* typed = nullptr, double* current = nullptr);
int16_t SlopeTool_NormalizeHandles(EntData* curve, int32_t index, const Pt3D& at);
// Matching a reference: the end slope of an interpolating B-spline, the end leg of a vector
// spline or NURBS curve, or the handle of the Bezier point nearest the pick takes the
// reference's direction at the length it had. The direction comes from *direction when given
// (scaled to the current length), else from the user's pick of a reference and a point on it.
int16_t SlopeTool_MatchSlope(EntData* curve, int32_t index, const Pt3D& at,
                             const Pt3D* direction = nullptr);
// The reference's direction at a clicked point, scaled to the current slope's length: a
// curve's tangent at its nearest point, turned along the slope; of a kernel surface's two
// directions there the one nearer the slope's line, turned against it. 1 when one was taken
// (not for a zero slope or another kind of entity).
int16_t SlopeTool_ReferenceDirection(EntData* reference, const Pt3D& clicked, const Pt3D& slope,
                                     Pt3D* out);
// Prompts for the reference and a point on it, then answers its direction as above.
int16_t SlopeTool_PickReferenceTangent(const Pt3D& slope, Pt3D* out);
// The method of the remembered option: its integer part, 1 when outside 1..5.
int32_t SlopeTool_Method();
// Half the distance to the neighbouring through point (the nearer one inside the curve).
double SlopeTool_StandardLength(BSplClass* bezier, int32_t i);
