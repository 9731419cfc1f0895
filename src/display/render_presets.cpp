// Render presets by name from RenderPresets.ini.
#include "display/render_presets.h"

#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/log.h"

namespace {

constexpr int16_t kSettingsFolder = 2;
constexpr int16_t kRenderPresetsIni = 32;

std::string gPresetName;
std::vector<std::string> gPresetEntries;

}  // namespace

int16_t RENDER_LoadPreset(const char* name) {
    if (!name || !*name)
        return 0;
    std::string path;
    FILE_GetIniFilePath(path, kSettingsFolder, kRenderPresetsIni);
    if (path.empty())
        return 0;
    IniFile ini(path, false);
    if (!ini.HasSection(name)) {
        LOGGER_TraceIn("Render", "No such render preset", name, 0);
        return 0;
    }
    std::vector<std::string> keys;
    ini.GetSectionEntries(name, keys);
    gPresetEntries.clear();
    for (const std::string& k : keys)
        gPresetEntries.push_back(k + "=" + ini.GetString(name, k.c_str(), std::string()));
    gPresetName = name;
    return 1;
}

const std::string& RENDER_CurrentPresetName() { return gPresetName; }
int32_t RENDER_CurrentPresetEntryCount() { return static_cast<int32_t>(gPresetEntries.size()); }

void RENDER_ResetPreset() {
    gPresetName.clear();
    gPresetEntries.clear();
}
