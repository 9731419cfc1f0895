// XForm > Scale: scales the selection (or, while Control is held, copies of it) about a clicked
// base point, by the ratio of two distances clicked from it (mode 1) or by typed X, Y, Z
// factors (mode 2). A factor typed after a scale redoes it; each scale is one undo step.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class InputEvent;

// The command (item 2 of the XForm pop-up).
void Xform_Scale();
// The message line's mode field and the entry bar's factor fields of the current mode.
void Xform_ScaleMessageLine();
void Xform_ScaleEntryBar();
void Xform_ScaleByReference();
void Xform_ScaleByFactors();
// The scale by the factors about the base point: type 4, origin the base point, scale the X
// factor.
Matrix3D Xform_ScaleTransform(const Pt3D& base, double sx, double sy, double sz);
// One scale of the selection (a step of its own); the record of the last operation follows a
// success.
int16_t Xform_ScalePass(const Pt3D& base, double sx, double sy, double sz);
// The reference input's prompts: after the base point, and after the first reference point.
void Xform_ScaleRefPointHook(InputEvent* input, Pt3D* point, int16_t phase);
// The entry bar's handler: factors greater than 0 are taken (a 0, negative or non-finite
// factor leaves them all); with Enter a scale of this run is replaced, or, once only the base
// point was clicked, the scale is made at once.
void Xform_ScaleFactorsEntered(char texts[kEntryBarTextSize * kEntryBarFields],
                               const uint8_t* kinds, int16_t edited, int16_t reason);
// The scale mode (1 by reference, 2 by factors) and the factors, kept while the program runs;
// every factor starts at 1.
int16_t& Xform_ScaleMode();
double& Xform_UniformFactor();
double* Xform_AxisFactors();
void Xform_ResetScale();
