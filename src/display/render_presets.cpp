// Render presets by name from RenderPresets.ini, loaded into the application's render world.
#include "display/render_presets.h"

#include "base/ini_file.h"
#include "base/log.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"

// Looks for the preset's section before touching the render world, so that an unknown name changes
// nothing; the current name is kept in the world itself.
int16_t RENDER_LoadPreset(const char* name) {
    if (!name || !*name)
        return 0;
    const std::string path = RENDER_PresetsPath();
    if (path.empty())
        return 0;
    {
        IniFile ini(path, false);
        if (!ini.HasSection(name)) {
            LOGGER_TraceIn("Render", "No such render preset", name, 0);
            return 0;
        }
    }
    RENDER_LoadPresetInto(RENDER_AppWorld(), name);
    return 1;
}

const std::string& RENDER_CurrentPresetName() {
    // Gives the returned reference something to refer to without a world. Otherwise it refers to
    // the world's own string and follows its changes.
    static const std::string none;
    const RenderWorld* world = RENDER_AppWorld();
    return world ? world->presetName : none;
}

void RENDER_ResetPreset() {
    if (RenderWorld* world = RENDER_AppWorld())
        world->presetName.clear();
}
