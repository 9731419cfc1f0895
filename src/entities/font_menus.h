// The font pop-ups and the font and text-size menus.
#pragma once

#include <cstdint>

// Rebuilds the font pop-ups and the font and text-size menus (text sizes show the current
// unit). No such menus exist yet, so there is nothing to rebuild.
void FontMenus_Init();

// Marks the fonts in use by the text settings and the document.
void FontTable_MarkUsedFonts();
// Fills a font menu (144 text fonts, 178 dimension fonts). The font menus come with the menu
// bars; until then there is nothing to fill.
void BuildFontMenu(int16_t menuId);
