// Docked windows follow the mouse: the window under the pointer expands, and the other docked
// windows collapse to the 12-pixel strip along their dock edge (the open collapsible dialogs
// with them).
#pragma once

#include <cstdint>

// Marks the drawing window with the id active (0: none, the pointer is over something else)
// and lets the docked palettes follow the mouse (Window_ExpandOnly).
void Window_SetActive(int16_t windowId);
int16_t Window_ActiveUnderPointer();
// Expands the window with the id (and a collapsed window whose edge band holds the mouse) and
// collapses every other docked window; a non-zero id first collapses the open collapsible
// dialogs.
void Window_ExpandOnly(int16_t id);
// The same with the mouse at a screen point given (tests and callers that know it).
void Window_ExpandOnlyAt(int16_t id, int32_t screenX, int32_t screenY);
