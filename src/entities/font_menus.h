// The font lists of the Text and Dimension menus and the text-size labels that follow the
// document's unit.
#pragma once

#include <cstdint>

constexpr int16_t kTextFontMenuId = 144;
constexpr int16_t kDimFontMenuId = 178;

// Refills both font lists and relabels the text sizes for the current unit.
void FontMenus_Init();

// Marks the fonts in use by the text settings and the document.
void FontTable_MarkUsedFonts();
// Fills a font list (144 text fonts, 178 dimension fonts) when the menus hold it: an item that
// opens the font palette (item 255, text 3160), a separator, font n of the font table as item n
// (from 1; zdFactoryPrefs.ini [Fonts] "NumFontItemsInMenu", default 250, clamped to 1..250 and
// to the table; TrueType faces only while "OnlyShowTTFonts" is on), a separator and the
// palette item again.
void BuildFontMenu(int16_t menuId);
// The number of fonts a list shows for a "NumFontItemsInMenu" text and a font table of that
// many records (font 0 is never listed).
int32_t FontMenu_ListedCount(const char* setting, int32_t fontCount);

// Relabels text-size items 11 to 15 of menu 156 in millimetres or inches when the current unit's
// system differs from the one labelled last (none before the first call).
void TextSizeMenu_SetUnitLabels();
// Forgets the system labelled last (tests, a new menu bar).
void TextSizeMenu_ResetUnitLabels();
