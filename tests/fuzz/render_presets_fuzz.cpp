// libFuzzer target for RenderPresets.ini: any text as the presets file; every section it names
// is read as the render settings dialog reads a preset and as the display settings' preset
// loader loads one into the render world. Nothing crashes, and whatever the file holds, the
// values land within their bounds (oversampling 1 to 16, bounces, reflections and refractions
// 1 to 64, a cutoff above 0 and at most 1, a contribution 0 to 100, finite clip distances and
// ambient intensity).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "display/render_presets.h"
#include "fuzz_temp_folder.h"
#include "raytrace/li_system.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"

namespace {

void Check(const RenderSettingsRecord& s) {
    if (s.oversamplingLevel < 1 || s.oversamplingLevel > 16 || s.maxRayBounces < 1 || s.maxRayBounces > 64 ||
        s.maxReflections < 1 || s.maxReflections > 64 || s.maxRefractions < 1 || s.maxRefractions > 64)
        __builtin_trap();
    if (!(s.sampleCutoff > 0.0 && s.sampleCutoff <= 1.0) ||
        !(s.minRayContribution >= 0.0 && s.minRayContribution <= 100.0))
        __builtin_trap();
    if (!std::isfinite(s.clipNear) || !std::isfinite(s.clipFar))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static const bool rooted = [] {
        FILE_SetUserRoot(zdfuzz::TempFolder("render_presets") + "/");
        return true;
    }();
    (void)rooted;
    static RenderWorld* world = [] {
        rt::LiSystemInitialise();
        rt::LiControlSet(rt::kLiControlDeviceConfig, rt::LiValue::Text("isa=sse2"));
        RENDER_CreateAppWorld();
        return RENDER_AppWorld();
    }();
    ResetIniFileDocuments();
    const std::string path = RENDER_PresetsPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::vector<std::string> names = RENDER_PresetNames();
    names.push_back("missing section");
    size_t n = 0;
    for (const std::string& name : names) {
        if (++n > 32)
            break;
        {
            IniFile ini(path, false);
            RenderPresetValues v = RENDER_BuiltInPresetValues();
            RENDER_ReadPresetValues(ini, name.c_str(), RENDER_BuiltInPresetValues(), &v);
            Check(v.settings);
            if (!std::isfinite(v.ambientIntensity))
                __builtin_trap();
        }
        if (world) {
            RENDER_LoadPreset(name.c_str());
            Check(world->Settings());
            if (!std::isfinite(RENDER_GetAmbientIntensity()))
                __builtin_trap();
        }
    }
    ResetIniFileDocuments();
    return 0;
}
