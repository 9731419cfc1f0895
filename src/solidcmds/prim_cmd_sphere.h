// The Sphere command: spheres by their centre and diameter (kind 100), their centre and a
// point on them (101) or two points (102), from picks or typed values, each one undo step.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"

void PrimCmd_Sphere();
void PrimCmd_SphereStep(int16_t method);
void PrimCmd_ApplySphereCenterValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                     const uint8_t* kinds, int16_t focused, int16_t applyFlag);
void PrimCmd_ApplySpherePointValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t* kinds, int16_t focused, int16_t applyFlag);
void PrimCmd_ApplySphereTwoPointValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                       const uint8_t* kinds, int16_t focused, int16_t applyFlag);
// The remembered diameter (inches).
double PrimCmd_SphereDiameter();
void PrimCmd_SetSphereDiameter(double diameter);
// The metric first-run diameter (10 mm, 1 cm) when the current unit asks for it.
void PrimCmd_SetSphereDefaultSize();
// Back to the start state: diameter 1 inch, first run pending (tests).
void PrimCmd_ResetSphere();
