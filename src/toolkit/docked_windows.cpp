// Docked windows following the mouse.
#include "toolkit/docked_windows.h"

#include "platform/w32/user.h"
#include "shell/window_table.h"
#include "toolkit/qen_dialog.h"

namespace {

int16_t gActiveUnderPointer = 0;

// The strip a collapsed window would have were it 12 pixels across: where the mouse brings
// back a window collapsed to no width or no height.
bool InCollapsedBand(const DrawWindow* w, int32_t x, int32_t y) {
    if (!w->collapsed)
        return false;
    int32_t l = w->left, r = w->right, t = w->top, b = w->bottom;
    const bool noWidth = (w->dockLeft || w->dockRight) && !DrawWindow_StripWide(w->kind);
    const bool noHeight = (w->dockTop || w->dockBottom) && w->kind != 2;
    if (!noWidth && !noHeight)
        return false;  // a real strip receives the mouse itself
    if (w->dockLeft)
        r = l + kDockStrip;
    else if (w->dockRight)
        l = r - kDockStrip;
    if (w->dockTop)
        b = t + kDockStrip;
    else if (w->dockBottom)
        t = b - kDockStrip;
    return x >= l && x < r && y >= t && y < b;
}

}  // namespace

void Window_SetActive(int16_t windowId) {
    gActiveUnderPointer = windowId;
    // Docked palettes follow the mouse: the window under it expands, the others collapse.
    Window_ExpandOnly(windowId);
}

int16_t Window_ActiveUnderPointer() { return gActiveUnderPointer; }

void Window_ExpandOnlyAt(int16_t id, int32_t x, int32_t y) {
    if (id != 0)
        qenDialog_CollapseOthers(nullptr);
    // A window collapsed to nothing comes back while the mouse is in its band.
    int16_t expand = id;
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i)
        if (gWindows[i] && gWindows[i]->id != id && InCollapsedBand(gWindows[i], x, y)) {
            expand = gWindows[i]->id;
            break;
        }
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i) {
        DrawWindow* w = gWindows[i];
        if (!w)
            continue;
        if (w->id == expand)
            w->Expand();
        else
            w->Collapse();
    }
}

void Window_ExpandOnly(int16_t id) {
    w32::POINT p{-100000, -100000};
    w32::GetCursorPos(&p);
    Window_ExpandOnlyAt(id, p.x, p.y);
}
