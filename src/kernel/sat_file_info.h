// The kernel's file information for SAT output: the units value (millimetres per model unit).
// Start-up sets it to 25.4, since the program's model unit is the inch.
#pragma once

#include <cstdint>

// Sets the units of the file information; a value that is not positive and finite is refused,
// reported through GEI_ReportError and leaves the old value. 1 when set.
int16_t GEI_SetSatUnits(double units);
double GEI_GetSatUnits();
