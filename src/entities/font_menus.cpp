// The font pop-ups and the font and text-size menus.
#include "entities/font_menus.h"

void FontMenus_Init() {}

void FontTable_MarkUsedFonts() {}

void BuildFontMenu(int16_t) {}
