// The format submenus of the Dimension menu: linear precision (176) and tolerance precision
// (177), angle format (195), text placement (174), text size (179), text style (180),
// dimension standard (184) and layer (186).
#pragma once

#include <cstdint>

class qenMenu;

qenMenu* Menu_Create176();
qenMenu* Menu_Create177();
qenMenu* Menu_Build195();
qenMenu* Menu_Build174();
qenMenu* Menu_Build179();
qenMenu* Menu_Build180();
qenMenu* Menu_Build184();
qenMenu* Menu_Build186();

// Empties menu 176 of the bars and refills it in decimal (fractional 0) or fractional form.
void DimMenu_Rebuild176(int16_t fractional);

class DimensionMenuLists;
// The Dimension menu's rebuilt lists as its commands ask for them (DIM_InstallMenuLists): menu
// 176 through DimMenu_Rebuild176, the font lists through the Text menu's builder.
DimensionMenuLists& App_DimensionMenuLists();
