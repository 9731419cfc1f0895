// The render data's hooks as the interface answers them.
#include "render/render_ui_hooks_impl.h"

#include "menus/menu_bar.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/sun_settings.h"
#include "renderdata/wireframe_settings.h"
#include "shell/event_pump.h"

namespace {

class Hooks : public RenderUiHooks {
public:
    // Dispatches what is queued now and ends when the queue is empty; it never waits.
    void PumpQueued() override { Win_PumpUntilIdle(); }
    void SetModelRenderSwitches(int16_t sun, int16_t wireframe, int16_t envmap) override {
        if (SunSettings* s = RENU_GetModelSunSettings(1))
            s->is_on = sun;
        if (WireframeGeometrySettings* w = RENU_GetModelWireframeSettings(1))
            w->_is_on = wireframe;
        if (RenderEnvMapRecord* e = RENU_GetModelEnvMapSettings(1))
            e->enabled = envmap;
    }
    void CheckRenderMenuItem(int16_t item, int16_t on) override { qenMenuBar::CheckItem(139, item, on); }
};

}  // namespace

RenderUiHooks& Render_UiHooks() {
    static Hooks hooks;
    return hooks;
}
