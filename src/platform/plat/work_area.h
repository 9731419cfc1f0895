// The usable screen area that windows, palettes and layout expressions are fitted into.
#pragma once

#include <cstdint>

// With screen set: the screen's work area, right and bottom being the last pixel column and
// row inside it. Until a display host reports its screen, the area is that of a 1920 x 1080
// screen. Without screen: the same area (no MDI client exists yet). *flag is always 1.
// The last argument is not read. Out pointers may be null.
void Win_GetWorkArea(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int16_t* flag,
                     int16_t screen, int32_t unused);
