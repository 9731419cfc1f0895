// The kernel's file information for SAT output: the units value (millimetres per model unit).
// Start-up sets it to 25.4, since the program's model unit is the inch.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

// Sets the units of the file information; a value that is not positive and finite is refused
// (KERR_BAD_ARGUMENT) and leaves the old value. GEI_SetSatUnits (model/gei_acis_data.h) reports
// a refusal.
KernelResult KernelSetSatUnits(double units);
double GEI_GetSatUnits();
