// The model's sun settings. The model's render properties come with the renderer; until then the
// settings are one record of the running program.
#include "display/sun_settings.h"

#include <memory>

namespace {
std::unique_ptr<SunSettings> gSun;
}

SunSettings* RENU_GetModelSunSettings(int16_t create) {
    if (!gSun && create)
        gSun = std::make_unique<SunSettings>();
    return gSun.get();
}

void RENU_ResetModelSunSettings() { gSun.reset(); }
