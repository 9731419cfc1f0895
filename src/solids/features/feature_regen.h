// The rebuilds of the cutout (kind 218) and add-on (kind 219) features: the blank's body with
// the profile pushed along the feature's vector subtracted from it or united with it.
#pragma once

#include <cstdint>

class SolidClass;
class TextClass;

constexpr uint8_t SOLID_KIND_CUTOUT = 218;
constexpr uint8_t SOLID_KIND_ADDON = 219;
constexpr uint8_t LINK_SOLID_CUTOUT = 59;
constexpr uint8_t LINK_SOLID_ADDON = 60;

// -1 for another kind; blank = parent 1, profile = parent 2 of the feature's link kind, both
// required (else 0). A text profile takes the text variant.
int16_t Regen_Cutout(SolidClass* solid);
int16_t Regen_AddOn(SolidClass* solid);
// The text variants: option 1 becomes 4 and the covered outlines are the profile; 0 without
// outlines (no kernel call). Every temporary is deleted.
int16_t Regen_CutoutText(SolidClass* blank, TextClass* text, SolidClass* solid);
int16_t Regen_AddOnText(SolidClass* blank, TextClass* text, SolidClass* solid);

// Registers kinds 218 and 219 (kept when another handler is registered).
void FeatureRegen_EnsureRegistered();
