// The Render menu.
#include "app/menu_render.h"
#include "shell/ui_text.h"

#include "app/menu_bars.h"
#include "render/render_menu_commands.h"

namespace {

constexpr int32_t kRenderMenu = 139;

int16_t LastImageCallback(int16_t, int16_t) {
    RenderWorld_RefreshCurrent();
    return 1;
}

// An item whose callback gets the pair (first, second) when chosen.
void Append(qenMenu* menu, int32_t item, uint32_t text, MenuCallback callback, int32_t first,
            int32_t second) {
    menu->AppendItem(new qenMenuItem(Menu_Text(text).c_str(), kRenderMenu * 256 + item, 0, 0,
                                     callback, first, second));
}
void Append(qenMenu* menu, int32_t item, uint32_t text, MenuCallback callback) {
    Append(menu, item, text, callback, kRenderMenu, item);
}

}  // namespace

qenMenu* Menu_Build139() {
    qenMenu* menu = Menu_NewMenu(kRenderMenu, 1829);
    // Items 4 to 9 and 25 render in modes 1 to 6 and -1.
    static const struct {
        int32_t item;
        uint32_t text;
        int32_t mode;
    } kRenders[] = {{4, 3166, 1}, {5, 3167, 2}, {6, 3168, 3}, {7, 4419, 4},
                    {8, 4420, 5}, {9, 3169, 6}, {25, 5349, -1}};
    for (const auto& r : kRenders)
        Append(menu, r.item, r.text, RENDER_RenderFromMenu, r.mode, 0);
    Append(menu, 10, 3170, RENDER_RenderToFileFromMenu, 0, 0);
    Append(menu, 11, 3171, LastImageCallback, 0, 0);
    menu->AppendSeparator();
    Append(menu, 13, 5428, RENDER_ToggleSun);
    Append(menu, 14, 5455, RENDER_ToggleEnvironment);
    Append(menu, 15, 5456, RENDER_ToggleWireframe);
    menu->AppendSeparator();
    static const struct {
        int32_t item;
        uint32_t text;
    } kDialogs[] = {{16, 3172}, {17, 3173}, {18, 5429}, {19, 5433}, {20, 5457}, {21, 3165}};
    for (const auto& d : kDialogs)
        Append(menu, d.item, d.text, RenderMenu_RunDialog);
    return menu;
}
