// The Horizontal, Vertical and Oblique dimension tools: single dimensions of two points, and
// (Horizontal and Vertical) baseline and chain sequences, the mode chosen on the message line
// and remembered across runs.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class DimenClass;
class InputEvent;

// Modes of the Horizontal and Vertical tools.
constexpr int16_t kLinearSingle = 0;
constexpr int16_t kLinearBaseline = 1;
constexpr int16_t kLinearChain = 2;

// The tools; each runs until the break flag rises.
void HorizontalDimensionTool();
void VerticalDimensionTool();
void ObliqueDimensionTool();

// The two points of a single dimension, with the text and tolerance fields shown; false on a
// break.
bool LinearTool_TwoPoints(uint8_t subtype, Pt3D points[2]);
// The repeating modes: each further point makes one more dimension, each its own undo step,
// until the input is broken off.
void LinearTool_Baseline(uint8_t subtype);
void LinearTool_Chain(uint8_t subtype);
// count (2 for the first dimension, 1 for each further one) points with the mode's cursor and
// prompt; false on a break.
bool LinearTool_BaselinePoints(uint8_t subtype, Pt3D* points, int32_t count);
bool LinearTool_ChainPoints(uint8_t subtype, Pt3D* points, int32_t count);
// The first offset of the next baseline dimension to the point, from the first dimension of
// the sequence and the latest one: the first one's next offset plus the point's distance from
// the latest dimension line (that line's own offset once the point lies no nearer than the
// latest's first point), or 0 when the point lies beyond the latest line.
double LinearTool_BaselineOffset(DimenClass* first, DimenClass* latest, const Pt3D& point);
// The point-input hook of the linear tools (the record's user value is the subtype): the
// second-point cursor and prompt once a point is taken, and a drag of the selected
// dimension's text, which drops the points taken.
void LinearTool_InputHook(InputEvent* input, Pt3D* point, int16_t phase);
// Cursor and prompt of the first point of a single dimension (subtypes 77 to 79).
void DimTool_ShowLinearPrompt(uint8_t subtype);

// The remembered mode of the Horizontal (77) or Vertical (78) tool, 0 to 2.
int16_t LinearTool_RememberedMode(uint8_t subtype);
