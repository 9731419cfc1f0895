// The Slab command: a plate from a clicked planar polygon (3 to 500 points, ended by Enter, a
// double-click or the 500th point), extruded by the remembered thickness and draft angle; each
// slab one undo step. Typed values change the slab made last, never make one.
#pragma once

#include <cstdint>

#include "solidcmds/prim_cmd_frame.h"

void PrimCmd_Slab();
ZD_PRIM_HANDLER(PrimCmd_ApplySlabValues);
// The most points of one slab.
constexpr int32_t kSlabMaxPoints = 500;
// The remembered thickness (inches) and draft angle (degrees).
double PrimCmd_SlabThickness();
double PrimCmd_SlabDraft();
void PrimCmd_SetSlabValues(double thickness, double draftDegrees);
void PrimCmd_SetSlabDefaultSize();
void PrimCmd_ResetSlab();
