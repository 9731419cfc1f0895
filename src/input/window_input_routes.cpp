// The interface's routes of the get-next-event function.
#include "input/window_input_routes.h"

#include "display/draw_window_ops.h"
#include "input/entry_bar.h"
#include "shell/event_pump.h"

namespace {

class InterfaceRoutes : public WindowInputRoutes {
public:
    void TrackHover(DrawWindow* record, int32_t x, int32_t y) override {
        Window_TrackHover(record, x, y);
    }
    void CycleFieldFocus() override {
        if (EntryBar_Exists())
            EntryBar_CycleFocus();
    }
};

} // namespace

WindowInputRoutes& Input_WindowRoutes() {
    static InterfaceRoutes routes;
    return routes;
}
