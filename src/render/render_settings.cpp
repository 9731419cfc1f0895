// The model's environment-map and wireframe-geometry switches.
#include "render/render_settings.h"

#include <memory>

namespace {
// Two records start out null and are made by the first getter call with a non-zero create; later
// calls return the same object until the reset destroys both.
std::unique_ptr<RenderEnvMapRecord> gEnvMap;
std::unique_ptr<WireframeGeometrySettings> gWireframe;
}  // namespace

RenderEnvMapRecord* RENU_GetModelEnvMapSettings(int16_t create) {
    if (!gEnvMap && create)
        gEnvMap = std::make_unique<RenderEnvMapRecord>();
    return gEnvMap.get();
}

WireframeGeometrySettings* RENU_GetModelWireframeSettings(int16_t create) {
    if (!gWireframe && create)
        gWireframe = std::make_unique<WireframeGeometrySettings>();
    return gWireframe.get();
}

// Pointers the getters gave out earlier are dead after this.
void RENU_ResetModelRenderSettings() {
    gEnvMap.reset();
    gWireframe.reset();
}
