// The program's default font face.
#pragma once

#include <cstdint>

// The font-table index of the default face "Arial".
int16_t FONT_GetDefaultIndex();
