// A right click in a document window: the entity context menu for the entities under the
// cursor, or the view context menu on empty space.
#pragma once

#include <cstdint>

// (x, y) in the active document window's client coordinates: picks under the pick box and opens
// the entity menu for the hits (a click on entities of a selection of several offers that
// selection, and choosing none keeps all of it), else the view menu.
void EntityInfo_AtCursor(int16_t x, int16_t y);
// The view menu at a screen point; while a drawing view is being edited the click is that
// view's (answer 1) and no menu opens. Else the chosen item of the view menu.
int16_t ViewMenu_AtCursor(int16_t x, int16_t y);
