// The Cylinder and Cone commands: cylinders (kinds 140-142) and cones (160-162) by their base
// centre, their axis or the corners of the rectangle around the base, from picks or typed
// values, each one undo step. The two commands share their steps; a new cone is pointed, a
// cylinder's top radius equals its radius.
#pragma once

#include <cstdint>

#include "solidcmds/prim_cmd_frame.h"

void PrimCmd_Cylinder();
void PrimCmd_Cone();
void PrimCmd_CylinderStep(int16_t method);
void PrimCmd_ConeStep(int16_t method);

ZD_PRIM_HANDLER(PrimCmd_ApplyCylinderCenterValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyCylinderAxisValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyCylinderCornerValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyConeCenterValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyConeAxisValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyConeCornerValues);

// The remembered values of a command (inches): radius, second radius, height, ratio.
struct PrimCylConeValues {
    double radius = 1.0;
    double secondRadius = 1.0;
    double height = 1.0;
    double ratio = 1.0;
};
PrimCylConeValues PrimCmd_CylinderValues();
PrimCylConeValues PrimCmd_ConeValues();
void PrimCmd_SetCylinderValues(const PrimCylConeValues& values);
void PrimCmd_SetConeValues(const PrimCylConeValues& values);
// The metric first-run sizes (10 mm, 1 cm) when the current unit asks for them.
void PrimCmd_SetCylConeDefaultSizes();
// Back to the start state (tests).
void PrimCmd_ResetCylCone();
