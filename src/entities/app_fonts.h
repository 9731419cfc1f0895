// The program's default font face and the lookup of faces by exact name.
#pragma once

#include <cstdint>

// Index of the record with exactly this name ("Arial" for none); 0 ("MS Sans Serif") when no
// record has it.
int16_t FONT_FindByName(const char* name);
// The font-table index of the default face "Arial".
int16_t FONT_GetDefaultIndex();
