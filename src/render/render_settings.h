// The environment-map and wireframe-geometry settings of the model's render properties: what
// the Render menu switches. The renderer brings the rest of each record; until then a record is
// its on/off switch, one per running program like the sun settings (display/sun_settings.h),
// whose "glyphEnabled" is the sun's switch.
#pragma once

#include <cstdint>

struct RenderEnvMapRecord {
    int16_t on = 0;  // the rendered scene is lit by the environment map
};

struct WireframeGeometrySettings {
    int16_t on = 0;  // curves and edges are rendered as wire geometry
};

// With create 0 only when they exist (null otherwise), with 1 made on demand, switched off.
RenderEnvMapRecord* RENU_GetModelEnvMapSettings(int16_t create);
WireframeGeometrySettings* RENU_GetModelWireframeSettings(int16_t create);
// Forgets both records (a new model, tests).
void RENU_ResetModelRenderSettings();
