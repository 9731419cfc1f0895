// The pen-weight table and its menu.
#include "menus/pen_weights.h"

void PEN_ReloadWeights() {}
