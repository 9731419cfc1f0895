// Keys while a tool reads its input: they act on the program without the tool seeing them.
#pragma once

#include <cstdint>

// Handles the key of an event (126: none). Escape (27) and the second cancel code 5 raise the
// break flag; Delete goes to EVT_DeleteKey; the arrow keys scroll or turn the view; a pending
// Tab goes to the message line. A key the value-entry bar or the message line takes is theirs.
// (Keyboard shortcuts come with the shortcut layer.)
void EVT_HandleKey(uint8_t* key, int16_t button);
// Delete while a tool runs: with a selection, the selection is deleted (Edit_Cut without the
// copy) and the tool ends (the break flag rises); answers whether there was a selection.
int16_t EVT_DeleteKey();
