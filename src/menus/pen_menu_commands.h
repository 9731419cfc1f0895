// The commands of the pen menu (134) and its submenus 147, 187-192, 207 and 208: each applies
// to the selected entities that carry the attribute as one undo command, or, with none of them
// selected, changes the default pen or fill and writes it to zdPrefs.ini. Every command ends by
// copying the pen in effect into the current layer's pen. The line style, weight and pattern
// commands and the marks are in menus/pen_commands.h.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

class EntData;

// Runs (menu, item) of the ten pen menus inside one redraw bracket; an unknown menu beeps four
// times.
void PEN_DoMenuCommand(int16_t menu, int16_t item);
// The own items of menu 134: 6 and 7 the arrow toggles, 8 the arrow sizes, 13 hatching the
// selection; every other item does nothing (the menu's hatch items run their own callbacks).
void PEN_DoPenMenuItem(int16_t item);

void PEN_ToggleArrowStart();
void PEN_ToggleArrowEnd();
// Menu 134 item 8: the Arrow Sizes dialog on the selected curves (their sizes shown at their
// drawing scale) as one undo step, or on the default pen with nothing selected.
void PEN_RunArrowSizeDialog();
// The flag a toggle will set: 0 when every selected curve shows the arrow, else 1.
int16_t PEN_ArrowToggleValue(int16_t start);
void PEN_SetColorByItem(int16_t item);
void PEN_SetFillColorByItem(int16_t item);
void PEN_SetFillPatternByItem(int16_t item);
void PEN_SetArrowStyleByItem(int16_t item);
// Menu 207 item n: removes user style n; pens of every open document, the layer pens and the
// default pen that followed it follow none, those that followed a later style keep it (their
// number goes down by one); changed documents are marked modified (no undo step).
void PEN_DeleteUserStyle(int16_t n);
// Menu 208 item n: the Pen Style dialog on user style n, then the marks.
void PEN_EditUserStyle(int16_t n);

// Shows the layer-pen warning (text 935, title 936) when the entity's layer uses the layer pen;
// 1 when it was shown.
int16_t PEN_WarnLayerPen(EntData* entity);

// Fill pattern of item 1-9 of menu 147; -1 for other items.
int16_t PEN_FillPatternOfItem(int16_t item);

// The pen of the first selected curve (flag 0), else the default pen (flag 1); with a mask and
// a document, the fields in which the selected curves differ from it are or-ed in.
const dsLineFont* PEN_GetCurvePenInEffect(int16_t* isDefault, uint32_t* mask);
// The pen of the first selected weight target (flag 0), else the default pen (flag 1).
const dsLineFont* PEN_GetWeightTargetPen(int16_t* isDefault);
// Marks every pen and fill menu for the pen and the default fill (the layer code, when the
// current layer hands its pen to the default pen).
void PEN_ShowPenInMenus(dsLineFont pen);
// The pen and fill menus' marks and the open pen pop-ups follow the pen and fill in effect (of
// the selection, else the defaults), with no mark where the selection disagrees; the colour
// pop-ups move their current cell to the colour in effect when `move` is set.
void PEN_RefreshMenus(int16_t move);
// Items first .. first + 10 of the menu show the line patterns' names and samples ("%s %s");
// items past the pattern table read "unused" and are grey.
void PEN_FillPatternMenuItems(int16_t menu, int16_t first);
// The line pattern submenu (190) from item 1.
void PEN_FillPatternMenu();
