// The Dimension menu as it shows the selection's or the defaults' settings: its check marks and
// grey states, the standards submenu refilled from the standards table, the items it adds at
// run time, and the lists rebuilt by the menus that build them.
#pragma once

#include <cstdint>

// All check marks and grey states of the Dimension menu (after each choice, selection changes,
// unit changes, font-menu changes and the standards dialog).
void DIM_UpdateDimensionMenu();
// The Dimension menu's title enabled while nothing is selected or a selected displayable entity
// is a dimension, greyed otherwise (after every change of the selection).
void DIM_EnableDimensionMenu();
// Refills submenu 184 from the standards table: one item per standard (item number the
// standard's number, command id 184 x 256 + its position), a separator and item 9999.
void DIM_BuildStandardsMenu();
// The callback of the items the Dimension menu adds at run time: the menu command; answers 1.
int16_t DIM_MenuItemCallback(int16_t menu, int16_t item);

// What the Dimension menu needs from the menus that build it: the linear format submenu rebuilt
// in decimal or fraction form, and the two font lists rebuilt after a font choice. The program
// installs them at start-up; without them nothing is rebuilt.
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
// The two font lists rebuilt through the installed lists.
void DIM_RebuildFontListsMenu();

class DimensionMenuStates;
// The Dimension menu's marks as the selection's menu states refresh them
// (MenuStates_InstallDimension).
DimensionMenuStates& DIM_MenuStates();
