// The render data's hooks as the interface answers them.
#include "render/render_ui_hooks_impl.h"

#include "menus/menu_bar.h"
#include "renderdata/env_map_settings.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "shell/app_context.h"
#include "shell/window_table.h"
#include "renderdata/sun_settings.h"
#include "renderdata/wireframe_settings.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/sun_settings.h"
#include "renderdata/wireframe_settings.h"
#include "shell/event_pump.h"

namespace {

// Forwards what the render data asks for to the event pump, the menu bar, the message line and the
// window table. The object has no fields: the switches it sets live in the model's settings
// records and the busy flag in the application context. Render_UiHooks hands out one shared
// instance.
class Hooks : public RenderUiHooks {
public:
    // Dispatches what is queued now and ends when the queue is empty; it never waits.
    void PumpQueued() override { Win_PumpUntilIdle(); }
    void SetModelRenderSwitches(int16_t sun, int16_t wireframe, int16_t envmap) override {
        // Create is 1 here, so a record that does not exist yet is made and the preset's value is
        // kept even when it is 0.
        if (SunSettings* s = RENU_GetModelSunSettings(1))
            s->is_on = sun;
        if (WireframeGeometrySettings* w = RENU_GetModelWireframeSettings(1))
            w->_is_on = wireframe;
        if (RenderEnvMapRecord* e = RENU_GetModelEnvMapSettings(1))
            e->enabled = envmap;
    }
    void CheckRenderMenuItem(int16_t item, int16_t on) override { qenMenuBar::CheckItem(139, item, on); }
    w32::HWND RenderWindow(int32_t* width, int32_t* height) override {
        w32::HWND window = nullptr;
        // On this path width and height stay unwritten, so a caller tests the returned window
        // before reading them.
        if (!gAppContext || !Win_GetAppWindowHandle(gAppContext->activeWindow, &window))
            return nullptr;
        // The window table reports 16-bit sizes; they are widened through locals.
        int16_t w = 0, h = 0;
        Win_GetWindowSize(gAppContext->activeWindow, &w, &h);
        *width = w;
        *height = h;
        return window;
    }
    void EnableLastImage(int16_t enabled) override { qenMenuBar::EnableItem(139, 11, enabled); }
    void ShowRenderStatus(const char* text) override {
        MsgLine_Show(4, 0, text);
        MsgLine_Progress(3, nullptr, 0, 0, 0);
    }
    // Dispatches what waits first, so Escape pressed meanwhile is seen.
    bool CancelRequested() override { return EVT_CheckCancel(2) != 0; }
    void EditPaletteCommand(int16_t code) override { EntEditDlg_Command(code); }
    void SetRenderBusy(int16_t busy) override {
        // Stored as exactly 0 or 1; before the context exists the call does nothing.
        if (gAppContext)
            gAppContext->renderBusy = busy ? 1 : 0;
    }
};

}  // namespace

RenderUiHooks& Render_UiHooks() {
    // Built on the first call and kept until the program ends, so the reference can be held.
    static Hooks hooks;
    return hooks;
}
