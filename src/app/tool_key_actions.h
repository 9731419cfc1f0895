// What keys during tool input do to the views and the selection (ToolKeyActions): the arrow
// keys, Delete, the space bar and the mouse view keys. Start-up installs them
// (EVT_InstallKeyActions).
#pragma once

#include <cstdint>

class ToolKeyActions;

ToolKeyActions& App_ToolKeyActions();

// Delete while a tool runs: with a selection, the selection is deleted (Edit_Cut without the
// copy) and the tool ends (the break flag rises); answers whether there was a selection.
int16_t EVT_DeleteKey();
// The arrow keys while a tool runs: Shift turns the main view 5 degrees about its Y axis (left,
// right) or X axis (up, down) through the middle of the document's entities; without Shift they
// scroll it by 2 percent of the window. Nothing while the Select tool nudges its selection.
void EVT_ArrowKeys(uint8_t key);
