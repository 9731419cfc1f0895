// What the palettes and dialogs use of the pop-up menus: the palette context menu (style and
// docking edge) and the hover tooltip of dialog controls.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"
#include "shell/hover_tips.h"  // the hover tooltip of dialog controls

class qenDialog;

// What the palette context menu shows: whether the style may switch and which style is on,
// the four docking edges, and where it is tracked (a dialog, else a program window).
struct PaletteMenuRequest {
    int16_t styleSwitch = 0;
    int16_t style2 = 0;
    int16_t style3 = 0;
    int16_t dockTop = 0, dockRight = 0, dockBottom = 0, dockLeft = 0;
    qenDialog* dialog = nullptr;
    int16_t windowId = 0;
};
// Items of the menu.
constexpr int16_t kPaletteItemStyle2 = 1;
constexpr int16_t kPaletteItemStyle3 = 2;
constexpr int16_t kPaletteItemDockTop = 4;
constexpr int16_t kPaletteItemDockRight = 5;
constexpr int16_t kPaletteItemDockBottom = 6;
constexpr int16_t kPaletteItemDockLeft = 7;

// A request with every flag 0, for a program window or for a dialog.
PaletteMenuRequest PaletteMenuRequest_ForWindow(int16_t id);
PaletteMenuRequest PaletteMenuRequest_ForDialog(qenDialog* dialog);
// The menu (id 60) at a screen point: 1 and 2 the two styles (checked by the request, greyed
// unless the style may switch), a separator, 4 to 7 dock top, right, bottom and left (checked
// by the request). The chosen item's flag is toggled in the request; answers the item (0 none).
int16_t Palette_ShowContextMenu(PaletteMenuRequest* request, int16_t x, int16_t y);
