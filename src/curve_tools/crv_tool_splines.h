// The click-built spline tools of the splines pop-up: interpolating B-splines (closing smoothly
// on their first point), vector splines on control points, Bezier curves with handles and
// helices or flat spirals (Control held for a left-handed one); typed points and helix values.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class BSplClass;
class EntData;
class InputEvent;

void CrvTool_BSpline();
void CrvTool_VectorSpline();
void CrvTool_Bezier();
void CrvTool_Helix();

// Tracking callbacks of the point input (input, cursor, code).
void BSplineTool_Track(InputEvent* input, Pt3D* cursor, int16_t code);
void VectorTool_Track(InputEvent* input, Pt3D* cursor, int16_t code);
void BezierTool_Track(InputEvent* input, Pt3D* cursor, int16_t code);
// The ending of a curve when its input is over: a B-spline whose last point lies on its first
// closes smoothly; the control structure of vector and Bezier curves is hidden again.
void SplineTool_FinishCurve(InputEvent* input);

// The start of a curve: no current spline, typed-point mode off, the X, Y, Z fields; the
// input record the typed points go to (null: none).
void SplineTool_InitPointEntry(InputEvent* input, int16_t tool);
void SplineTool_OnTypedPoint(char texts[kEntryBarTextSize * kEntryBarFields],
                             const uint8_t* kinds, int16_t index, int16_t quiet);

// The helix values' fields and their handler; the Control-key hook of the helix input.
void HelixTool_ShowValues();
void HelixTool_OnTypedValues(char texts[kEntryBarTextSize * kEntryBarFields],
                             const uint8_t* kinds, int16_t index, int16_t quiet);
int16_t HelixTool_OnCtrlKey(int16_t);
// A helix (or flat spiral) about the axis from a to b with the helix values, added as one undo
// step (380) and made the bar's entity; null with message 3252 for axis points closer than
// 1e-6, and null (a beep) for more turns than the program makes or a curve that fails.
EntData* HelixTool_Make(const Pt3D& a, const Pt3D& b);

// Tool state (tests).
struct HelixValues {
    double pitch = 0.1;
    double diameter = 0.25;
    double length = 1.0;
    double taper = 0.0;
    int16_t rightHanded = 1;
};
HelixValues& HelixTool_Values();
// The pop-up's builder: helix defaults in the document unit (2, 10 and 20 mm; 0.2, 1 and 2 cm).
void HelixTool_SetUnitDefaults();
constexpr double kHelixMaxTurns = 10000.0;
BSplClass* SplineTool_CurrentSpline();
bool SplineTool_TypedPointMode();
void CrvTool_ResetSplineTools();
