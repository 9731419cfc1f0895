// The environment map a model gets when it is switched on without pictures of its own: the
// "EnvironmentMap" section of the program's fixed render settings (RenderFix.ini).
#pragma once

#include <cstdint>

class EnvMapSettings;

// When the settings name no picture, reads the layout and the pictures of RenderFix.ini's
// "EnvironmentMap" section into them (enabled and fit to scene keep their values). 1 when
// the settings were filled, 0 when they name a picture already or the section is missing.
int16_t RENU_TakeDefaultEnvMapImages(EnvMapSettings& settings);
