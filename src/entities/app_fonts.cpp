// The program's default font face.
#include "entities/app_fonts.h"

#include <cstring>

#include "entities/font_table.h"

int16_t FONT_FindByName(const char* name) {
    const char* wanted = name ? name : "Arial";
    for (int16_t i = 0; i < FontTable_Count(); ++i)
        if (std::strcmp(FontTable_Get(i)->name, wanted) == 0)
            return i;
    return 0;
}

int16_t FONT_GetDefaultIndex() { return FONT_FindByName("Arial"); }
