// The Dimension menu (136) with its colour (175), line weight (185), arrowhead (163) and
// witness-line (181) submenus, the dimension font list (178) and the format submenus.
#pragma once

#include <cstdint>

class qenMenu;

qenMenu* Menu_Build136();
qenMenu* Menu_Build175();
qenMenu* Menu_Build185();
// Eleven picture items, the arrowhead kinds 1 to 11.
qenMenu* Menu_Build163();
qenMenu* Menu_Build181();

// The pictures of the arrowhead kinds 1 to 11 (the program's bitmap resources).
int32_t Menu_ArrowPicture(int32_t kind);
