// The usable screen area that windows, palettes and layout expressions are fitted into.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

// With screen set: the desktop's work area, right and bottom being the last pixel column and
// row inside it (the whole screen less one when the work area cannot be read). Without
// screen: the client rectangle of the program's MDI client with left + 7 and right - 3 (the
// screen's work area while there is none). *flag is always 1. The last argument is not read.
// Out pointers may be null.
void Win_GetWorkArea(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int16_t* flag,
                     int16_t screen, int32_t unused);
// The program's MDI client, whose client area is the work area without screen (null: none).
void Win_SetWorkAreaClient(w32::HWND client);
