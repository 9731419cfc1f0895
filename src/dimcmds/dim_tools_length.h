// The Length dimension tool: the length of a curve between two points picked on it.
#pragma once

#include "math/pt3d.h"

class DimenClass;
class EntData;
class InputEvent;

// Runs until the break flag rises; each pair of points on one curve makes a curve-length
// dimension in its own undo step (463).
void LengthDimensionTool();
// The curve-length dimension of the curve between the two points: null (nothing left in the
// document or the undo history) when either point lies 0.001 or more from the curve or the
// first rebuild fails. The parameters are stored in the curve's order.
DimenClass* LengthTool_Create(EntData* curve, const Pt3D& first, const Pt3D& second);
// The index of the first defining point of the entity within 0.0001 of the point; 0 when none.
int32_t CurveVertexIndexAt(EntData* entity, const Pt3D& point);
// The point-input hook: the text of the dimension just made can be dragged while it is
// highlighted.
void LengthTool_InputHook(InputEvent* input, Pt3D* point, int16_t phase);
