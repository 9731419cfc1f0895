// The font pop-ups and the font and text-size menus.
#include "entities/font_menus.h"

void FontMenus_Init() {}
