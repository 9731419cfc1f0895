// The sun settings of the model's render properties: the north and up directions the sun
// glyph of the views is turned by, and its two switches.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

struct SunSettings {
    Pt3D north = Pt3D(0, 1, 0);
    Pt3D up = Pt3D(0, 0, 1);
    int16_t glyphShown = 0;    // the views show the sun glyph
    int16_t glyphEnabled = 0;  // the glyph may be switched on (the sun is used)
};

// The model's sun settings: with create 0 only when they exist (null otherwise), with 1 made on
// demand with the defaults above.
SunSettings* RENU_GetModelSunSettings(int16_t create);
// Forgets the settings (a new model, tests).
void RENU_ResetModelSunSettings();
