// The Text menu's commands: font, size and style of the selected texts or of the default text
// style, their case and box alignment; the font lists rebuilt from the fonts in use and the
// check marks that show the selection's or the defaults' style.
#pragma once

#include <cstdint>

#include "entities/font_menus.h"

struct TextStyle;

// The menus of the Text menu (135) and its submenus.
constexpr int16_t kTextMenuId = 135;
constexpr int16_t kTextStyleMenuId = 146;
constexpr int16_t kTextSizeMenuId = 156;

// Every item of menus 135, 144, 146 and 156 (the menu dispatch and the text font palette):
// with entities selected the selected texts change in one undo step, otherwise the default
// text style does; 144 item 255 opens the text font palette.
void FontCmd_Run(int16_t menuId, int16_t item);

// Mode 1 with a selection: the first selected text's style at its drawing scale, and the case
// items enabled; otherwise the default style and those items greyed.
void FontMenu_Update(int16_t mode);
// The check marks of menus 144, 146 and 156 for a style at a scale; the font palette follows.
void FontMenu_ShowStyle(const TextStyle& style, double scale);

// The case items on a text in place: 5 lower case, 6 upper case, 7 the first letter and every
// letter after a blank raised; other items leave it.
void TextCase_Apply(int16_t item, char* text);

// The used flags of the font table: the default text font, the default dimension font and the
// font of every displayable entity that has one (GetEntityFontId); answers the number of
// entities that marked one.
int32_t FontTable_MarkUsedFonts();
// Refills a font list (144 the Text menu's, 178 the Dimension menu's) when the menus hold it:
// the palette item, the fonts in use, a separator, fonts not in use up to the item limit
// (zdFactoryPrefs.ini [Fonts] "NumFontItemsInMenu", "OnlyShowTTFonts"), the palette item again.
void BuildFontMenu(int16_t menuId);
// Relabels the drawing-height sizes for the unit and shows the style in the menus.
void FontMenus_Init();
// The used fonts marked and both font lists rebuilt (start-up, the end of each undo group).
void FontMenus_Rebuild();

class FontMenuStates;
// The font menus as the selection's menu states refresh them (MenuStates_InstallFont).
FontMenuStates& TextCmd_FontMenuStates();
