// The Torus command: tori by their centre (kind 150), their centre and a point on the ring
// (151) or the corners across them (152), from picks or typed values, each one undo step. Typed
// values must give a major diameter greater than the minor one.
#pragma once

#include <cstdint>

#include "solidcmds/prim_cmd_frame.h"

void PrimCmd_Torus();
void PrimCmd_TorusStep(int16_t method);
ZD_PRIM_HANDLER(PrimCmd_ApplyTorusCenterValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyTorusPointValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyTorusCornerValues);
// The remembered radii (inches).
double PrimCmd_TorusMajorRadius();
double PrimCmd_TorusMinorRadius();
void PrimCmd_SetTorusRadii(double major, double minor);
void PrimCmd_SetTorusDefaultSizes();
void PrimCmd_ResetTorus();
