// The rebuilds of the extrusion (kind 4) and lathe (kind 1) solids from their links, with the
// text-profile variants that cover a text's outlines into a temporary surface first.
#pragma once

#include <cstdint>

class EntData;
class SolidClass;
class TextClass;

constexpr uint8_t LINK_SOLID_LATHE_AXIS = 32;

// -1 for another kind. Extrusion: parent 1 of LINK_SOLID_EXTRUDE_VEC is the profile (0 without
// one); parent 2 is the up-to entity only when dimension 2 is above 0. Lathe: parent 1 of
// LINK_SOLID_LATHE_AXIS the profile (0 without one), parent 2 the axis curve, else the line
// through definition points 0 and 1.
int16_t Regen_Extrude(SolidClass* solid);
int16_t Regen_Lathe(SolidClass* solid);

// The text variants: the text's outline curves covered into a temporary surface that is the
// profile of the operation. 0 without outlines (no kernel call); the temporary surface and the
// outline curves are deleted on every path.
int16_t Regen_ExtrudeText(SolidClass* solid, TextClass* text);
int16_t Regen_LatheText(TextClass* text, const double axisDir[3], const double axisPoint[3],
                        SolidClass* solid);

// Runs the operation with the covered temporary surface of the text's outlines; 0 without
// outlines or when the cover fails. Everything temporary is deleted before it answers.
using TextProfileOperation = int16_t (*)(EntData* surface, void* context);
int16_t Regen_WithTextProfile(TextClass* text, TextProfileOperation operation, void* context);

// Registers kinds 1 and 4 (kept when another handler is registered).
void ProfileRegen_EnsureRegistered();
