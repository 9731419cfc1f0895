// The commands of the pen menu (134) and its submenus 147, 187-192, 207 and 208: each applies
// to the selected entities that carry the attribute as one undo command, or, with none of them
// selected, changes the default pen or fill and writes it to zdPrefs.ini. Every command ends by
// copying the pen in effect into the current layer's pen; the marks of these menus follow the
// pen and fill in effect (PEN_UpdateMenuMarks, PEN_RefreshMenus in menus/pen_defaults.h).
#pragma once

#include <cstdint>

class EntData;

void PEN_DoMenuCommand(int16_t menu, int16_t item);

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
void PEN_DoStyleMenu(int16_t item);
void PEN_ApplyStyle(int16_t n);
// Menu 187 from position 15 on: one item (14 + its place in the table) per user pen style; the
// delete (207) and edit (208) lists one item per user style, their entries greyed without one.
void PEN_RebuildStyleMenus();
// Menu 207 item n: removes user style n; pens of every open document, the layer pens and the
// default pen that followed it follow none, those that followed a later style keep it (their
// number goes down by one); changed documents are marked modified (no undo step).
void PEN_DeleteUserStyle(int16_t n);
// Menu 208 item n: the Pen Style dialog on user style n (not available yet), then the marks.
void PEN_EditUserStyle(int16_t n);
void PEN_DoWeightMenu(int16_t item);
void PEN_DoPatternMenu(int16_t item);

// Shows the layer-pen warning (text 935, title 936) when the entity's layer uses the layer pen;
// 1 when it was shown.
int16_t PEN_WarnLayerPen(EntData* entity);
// Entities that take a line weight: curves, groups, polygons, kernel surfaces, hatches, solids.
bool PEN_TakesWeight(EntData* entity);

// Fill pattern of item 1-9 of menu 147; -1 for other items.
int16_t PEN_FillPatternOfItem(int16_t item);

// Times the commands beeped (tests).
int32_t PEN_BeepCount();
