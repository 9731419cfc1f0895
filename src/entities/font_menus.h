// The font lists' item limit and the text-size labels that follow the document's unit; the
// lists themselves are built with the Text menu's commands (textcmds/font_commands.h).
#pragma once

#include <cstdint>

constexpr int16_t kTextFontMenuId = 144;
constexpr int16_t kDimFontMenuId = 178;

// The most font items a list shows for a "NumFontItemsInMenu" text and a font table of that
// many records: the number (250 when the text holds none), clamped to 1..250 and to the table.
int32_t FontMenu_ItemLimit(const char* setting, int32_t fontCount);

// Relabels text-size items 11 to 15 of menu 156 in millimetres or inches when the current unit's
// system differs from the one labelled last (none before the first call).
void TextSizeMenu_SetUnitLabels();
// Forgets the system labelled last (tests, a new menu bar).
void TextSizeMenu_ResetUnitLabels();

// The style of a style menu's item over the current style (the Text and Dimension menus): item 1
// clears the style byte, items 2 to 6 toggle 1, 2, 4, 8 or 16; others keep it.
uint8_t FONT_GetStyleForMenu(int16_t item, uint8_t style);
