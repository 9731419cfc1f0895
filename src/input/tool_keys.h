// Keys while a tool reads its input: they act on the program without the tool seeing them.
#pragma once

#include <cstdint>

// Handles the key of an event (126: none). Escape (27) and the second cancel code 5 raise the
// break flag; a pending Tab goes to the message line. (Shortcuts, Delete and the arrow keys
// come with the shortcut layer and the view keys.) A key the value-entry bar or the message line takes is theirs.
void EVT_HandleKey(uint8_t* key, int16_t button);
