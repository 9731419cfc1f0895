// The Dimension menu's commands: each choice of its submenus applied to the selected dimensions
// in one undo step or, with nothing selected, to the defaults of new dimensions (their
// [DefaultDim] key written at once); the arrow sizes, the standards dialog and the dimension
// layer. The menu's check marks and grey states are dim_menu_update.h's.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "dimcmds/dim_menu_ids.h"

// Every (menu, item) of the Dimension menu and its submenus (the menu dispatch): the current
// document window made the drawing target, then the choice; any menu that is not one of them
// beeps four times and changes nothing.
void DIM_DoMenuCommand(int16_t menu, int16_t item);
// The Dimension menu's own items: 1 the standards dialog, 17 the arrow sizes; others nothing.
void DIM_DoDimensionMenuItem(int16_t item);
// One choice: colour item 10 and weight item 15 ask first (a cancel drops the choice); with
// anything selected the selected dimensions change in one undo step, otherwise the defaults
// change and their key is written.
void DIM_ApplyMenuChoice(int16_t menu, int16_t item);
// The choice on every selected dimension in list order, in one undo group.
void DIM_ApplyMenuChoiceToSelection(int16_t menu, int16_t item);
// A size item: the selected dimensions' text height (as shown at their drawing scale) or the
// default height; item 17 asks for a value.
void DIM_SetFontSizeFromMenu(int16_t item);
// The arrow sizes dialog on the last selected dimension's sizes (times its drawing scale) or on
// the default pen's.
void DIM_EditArrowSizes();
// The standards dialog on a copy of the selected dimension's or the defaults' settings.
void DIM_EditStandards();
// The Change Layer dialog on the dimension layer; the chosen layer becomes it.
void DIM_ChooseDimensionLayer();

// The colour of colour items 1 to 8 (named colours 0, 1, 2, 8, 4, 5, 3, 7) and of item 10 (the
// last colour chosen in the colour dialog).
RGB8 DIM_ColorForMenuItem(int16_t item);
// The weight of weight items 1 to 8 (minus the table's width), 10 to 13 (1 to 4 pixels), 15
// (the last typed weight); any other item 1.
float DIM_WeightForMenuItem(int16_t item);

// The tolerance values after a change of tolerance display mode from `from` to `to`: the lower
// tolerance is kept as a magnitude in mode 4 and as a signed deviation in the others.
void DIM_ConvertTolerances(int16_t from, int16_t to, double* upper, double* lower);

// After the standards dialog changed a standard's values: the defaults take them again when
// they follow that standard, so new dimensions look like it.
void DIM_StandardChanged(int32_t standard);

// The last custom colour and weight (tests).
RGB8 DIM_LastCustomColour();
float DIM_LastCustomWeight();
void DIM_ResetCustomValues();
