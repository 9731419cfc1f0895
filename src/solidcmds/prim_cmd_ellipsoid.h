// The Ellipsoid command: ellipsoids by their centre and sizes (kind 163), their centre and the
// end of the first axis (164) or the corners of the box around them (165), from picks or typed
// values, each one undo step.
#pragma once

#include <cstdint>

#include "solidcmds/prim_cmd_frame.h"

void PrimCmd_Ellipsoid();
void PrimCmd_EllipsoidStep(int16_t method);
ZD_PRIM_HANDLER(PrimCmd_ApplyEllipsoidCenterValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyEllipsoidAxisValues);
ZD_PRIM_HANDLER(PrimCmd_ApplyEllipsoidCornerValues);

// The remembered values (inches): the centre method's full sizes, the axis and corner
// methods' vector, the axis method's second and third semi-axes.
struct PrimEllipsoidValues {
    double sizes[3] = {1.0, 1.0, 1.0};
    double vector[3] = {1.0, 1.0, 1.0};
    double semiAxes[2] = {1.0, 1.0};
};
PrimEllipsoidValues PrimCmd_EllipsoidValues();
void PrimCmd_SetEllipsoidValues(const PrimEllipsoidValues& values);
void PrimCmd_SetEllipsoidDefaultSizes();
void PrimCmd_ResetEllipsoid();
