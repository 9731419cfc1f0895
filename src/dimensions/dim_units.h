// Dimension defaults and texts that follow the current unit.
#pragma once

#include <cstdint>

// When the current unit's system differs from the one labelled last (none before the first
// call), relabels text-size items 11 to 15 of the Dimension menu's size submenu (179): "3.5 mm",
// "5.0", "7.0", "10.0", "15.0" for metric units, the language texts 1938 to 1942 otherwise.
// The dimension defaults themselves come with the dimensions.
void DIM_OnDocumentUnitsChanged();
// Forgets the system labelled last (tests, a new menu bar).
void DIM_ResetUnitLabels();

// Deletes the dimension standards table (none is built yet).
void DimStdDefs_Free();
