// The File menus (the main bar's and the short one of the alternate bar), the Edit menu, the
// layer menu (131) with its group (141) and arrange (183) submenus, and the fills of the
// dimension precision submenus 176 and 177.
#pragma once

#include <cstdint>

class qenMenu;

qenMenu* Menu_Build129();
qenMenu* Menu_BuildShort129();
qenMenu* Menu_Build130();
qenMenu* Menu_Build131();
qenMenu* Menu_Build141();
qenMenu* Menu_Build183();
// Fills an empty menu 176: linear precision in decimal form (fractional 0) or as fractions,
// then the tolerance display modes.
void Menu_Build176(qenMenu* menu, int16_t fractional);
// Fills an empty menu 177: linear tolerance precision.
void Menu_Build177(qenMenu* menu);
