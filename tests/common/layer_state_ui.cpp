// The reset of the interface layer's single instances.
#include "common/layer_state.h"

#include "app/app_context.h"
#include "dialogs/design_explorer.h"
#include "display/render_options.h"
#include "display/view_commands.h"
#include "display/view_draw.h"
#include "display/window_table.h"
#include "input/entry_bar.h"
#include "menus/menu_bar.h"

namespace zdtest {

void ResetInterfaceState() {
    delete gRenderOptions;
    gRenderOptions = nullptr;
    gAppContext = nullptr;
    View_ResetCommandLog();
    qenMenuBar::Reset();
    WindowTable_Reset();
    EntryBar_SetExists(false);
    Palette_ResetRefreshCounts();
}

}  // namespace zdtest
