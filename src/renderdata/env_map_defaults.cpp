// The default environment map of a model: RenderFix.ini's "EnvironmentMap" section, taken
// when the model's settings name no picture.
#include "renderdata/env_map_defaults.h"

#include <string>

#include "base/ini_file.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/shader.h"

int16_t RENU_TakeDefaultEnvMapImages(EnvMapSettings& settings) {
    for (const std::string& image : settings.images)
        if (!image.empty())
            return 0;
    const IniFile fix(SHADER_RenderFixPath(), false);
    EnvMapSettings read = settings;
    if (!read.ReadIni(fix) || read.images[0].empty())
        return 0;
    // The section holds neither switch: the model's own stay.
    read.enabled = settings.enabled;
    read.fitToScene = settings.fitToScene;
    settings = read;
    return 1;
}
