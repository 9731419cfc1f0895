// The pen-weight table and its menu.
#pragma once

// Reloads the pen weights for the current unit (metric or imperial) and refills the pen-weight
// menu. There is no pen-weight menu yet, so there is nothing to reload.
void PEN_ReloadWeights();
