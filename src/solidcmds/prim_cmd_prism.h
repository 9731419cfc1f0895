// The Prism and Pyramid commands: prisms (kinds 135-137) and pyramids (130-132) over a regular
// polygon by their base centre, their axis or the corners of their base, from picks or typed
// values, each one undo step.
#pragma once

#include <cstdint>

#include "solidcmds/prim_cmd_frame.h"

void PrimCmd_Prism();
void PrimCmd_Pyramid();
void PrimCmd_PrismCenterStep();
void PrimCmd_PrismAxisStep();
void PrimCmd_PrismCornerStep();
void PrimCmd_PyramidStep(int16_t method);
ZD_PRIM_HANDLER(PrimCmd_ApplyPrismCenterValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyPrismAxisValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyPrismCornerValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyPyramidCenterValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyPyramidAxisValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyPyramidCornerValues);

// The remembered values of a command (inches).
struct PrimPolyValues {
    double radius = 1.0;
    double secondRadius = 1.0;
    double height = 1.0;
    int16_t sides = 6;
};
PrimPolyValues PrimCmd_PrismValues();
PrimPolyValues PrimCmd_PyramidValues();
void PrimCmd_SetPrismValues(const PrimPolyValues& values);
void PrimCmd_SetPyramidValues(const PrimPolyValues& values);
void PrimCmd_SetPrismDefaultSizes();
void PrimCmd_ResetPrism();
