// The Set Slope item of the splines pop-up: the end slopes of interpolating B-splines and the
// handles of Bezier curves freed, reversed, set to a typed angle or given their standard length,
// by the method chosen on the message line ("SlopeMethod" of the remembered tool options).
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
// The method of the remembered option: its integer part, 1 when outside 1..5.
int32_t SlopeTool_Method();
// Half the distance to the neighbouring through point (the nearer one inside the curve).
double SlopeTool_StandardLength(BSplClass* bezier, int32_t i);
