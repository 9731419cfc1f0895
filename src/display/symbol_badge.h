// The corner badge of the symbol mode: an 89 x 89 picture (bitmap 310) in the lower-right corner
// of the active drawing window while a symbol definition is edited.
#pragma once

#include <cstdint>

class CornerBadge;

// 0 at once while no symbol is edited. While one is: draw non-zero draws the badge and
// answers 1; draw 0 answers 1 when the window point (x, y) lies on the badge.
int16_t SymbolTool_ModeBadge(int16_t x, int16_t y, int16_t draw);
// The badge as sketch mode's drawing reaches it (installed by the program at start-up).
const CornerBadge& Display_CornerBadge();
