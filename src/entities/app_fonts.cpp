// The program's default font face.
#include "entities/app_fonts.h"

#include <strings.h>

#include <cstring>

#include "entities/text_fonts.h"

int16_t FONT_GetDefaultIndex() {
    for (int16_t i = 0;; ++i) {
        const char* name = GetFontNameById(i);
        if (strcmp(name, "UNDEFINED") == 0)
            return 0;
        if (strcasecmp(name, "Arial") == 0)
            return i;
    }
}
