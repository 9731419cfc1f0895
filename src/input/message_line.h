// The message line: prompts and the cursor coordinates.
#pragma once

#include <cstdint>

// Shows the cursor position in the current units (mode 2 redraws even when it did not change;
// x and y both 0 clear the fields). The message line does not exist yet, so nothing is drawn.
void MsgLine_ShowCoordinates(int16_t mode, int32_t x, int32_t y);
