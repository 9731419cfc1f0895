// The Dimension menu's commands: each choice of its submenus applied to the selected dimensions
// in one undo step or, with nothing selected, to the defaults of new dimensions (their
// [DefaultDim] key written at once); the arrow sizes, the standards dialog and the dimension
// layer; and the check marks and grey states that show the selection's or the defaults' settings.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

class DimenClass;

// The menus of the Dimension menu.
constexpr int16_t kDimMenu = 136;
constexpr int16_t kDimArrowMenu = 163;
constexpr int16_t kDimPlacementMenu = 174;
constexpr int16_t kDimColourMenu = 175;
constexpr int16_t kDimLinearMenu = 176;
constexpr int16_t kDimLinearTolMenu = 177;
constexpr int16_t kDimFontMenu = 178;
constexpr int16_t kDimSizeMenu = 179;
constexpr int16_t kDimStyleMenu = 180;
constexpr int16_t kDimWitnessMenu = 181;
constexpr int16_t kDimStandardsMenu = 184;
constexpr int16_t kDimWeightMenu = 185;
constexpr int16_t kDimLayerMenu = 186;
constexpr int16_t kDimAngularMenu = 195;
constexpr int16_t kDimAngularTolMenu = 196;
// The standards submenu's item that stands for settings matching no standard.
constexpr int16_t kDimOtherStandardItem = 9999;
// The standards submenu lists at most this many: the command ids of its items (184 x 256 +
// position) stay below those of menu 185.
constexpr int32_t kDimStandardsMenuLimit = 255;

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
// The first selected (displayable, highlighted) dimension that is not angular, else the first
// selected angular one; angular (when given) receives the first selected angular one or null.
DimenClass* DIM_FindSelectedDimensions(DimenClass** angular);

// The tolerance values after a change of tolerance display mode from `from` to `to`: the lower
// tolerance is kept as a magnitude in mode 4 and as a signed deviation in the others.
void DIM_ConvertTolerances(int16_t from, int16_t to, double* upper, double* lower);

// All check marks and grey states of the Dimension menu (after each choice, selection changes,
// unit changes, font-menu changes and the standards dialog).
void DIM_UpdateDimensionMenu();
// After the standards dialog changed a standard's values: the defaults take them again when
// they follow that standard, so new dimensions look like it.
void DIM_StandardChanged(int32_t standard);
// The Dimension menu's title enabled while nothing is selected or a selected displayable entity
// is a dimension, greyed otherwise (after every change of the selection).
void DIM_EnableDimensionMenu();
// Refills submenu 184 from the standards table: one item per standard (item number the
// standard's number, command id 184 x 256 + its position), a separator and item 9999.
void DIM_BuildStandardsMenu();
// The callback of the items the Dimension menu adds at run time: the menu command; answers 1.
int16_t DIM_MenuItemCallback(int16_t menu, int16_t item);

// What the Dimension menu's commands need from the menus that build them: the linear format
// submenu rebuilt in decimal or fraction form, and the two font lists rebuilt after a font
// choice. The program installs them at start-up; without them nothing is rebuilt.
class DimensionMenuLists {
public:
    virtual ~DimensionMenuLists() = default;
    virtual void RebuildLinearFormat(int16_t /*fractional*/) {}
    virtual void RebuildFontLists() {}
};
// Installs the lists (null: none); answers the ones installed before.
DimensionMenuLists* DIM_InstallMenuLists(DimensionMenuLists* lists);
// The linear format submenu rebuilt through the installed lists (fractional 0: decimal form).
void DIM_RebuildLinearFormatMenu(int16_t fractional);

class DimensionMenuStates;
// The Dimension menu's marks as the selection's menu states refresh them
// (MenuStates_InstallDimension).
DimensionMenuStates& DIM_MenuStates();

// The last custom colour and weight (tests).
RGB8 DIM_LastCustomColour();
float DIM_LastCustomWeight();
void DIM_ResetCustomValues();
