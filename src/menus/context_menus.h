// What the dialogs use of the pop-up menus: the palette context menu (collapse modes) and the
// hover tooltip of dialog controls.
#pragma once

#include <cstdint>

#include "menus/popup_hover.h"  // the hover tooltip of dialog controls
#include "platform/w32/types.h"

// The palette context menu of a dialog at a screen point: items 1 and 2 greyed, 4 top,
// 5 bottom, 6 right, 7 left, checked as checks[item] says. The chosen item's check is toggled
// in checks[]; answers the item (0 for none).
int16_t Palette_ShowContextMenu(w32::HWND owner, int16_t x, int16_t y, uint8_t checks[8]);

