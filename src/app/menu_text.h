// The Text menu (135) with its font list (144), text sizes (156) and text styles (146).
#pragma once

#include <cstdint>

class qenMenu;

qenMenu* Menu_Build135();
// An empty font list (144 for texts, 178 for dimensions), titled by text 1945; the font code
// fills it.
qenMenu* Menu_BuildFontList(int32_t menuId);
qenMenu* Menu_Build156();
qenMenu* Menu_Build146();
