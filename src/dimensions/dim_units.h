// Dimension defaults and texts that follow the current unit.
#pragma once

#include <cstdint>

// Updates the dimension defaults and texts for the current unit. There are no dimensions yet,
// so there is nothing to update.
void DIM_OnDocumentUnitsChanged();

// Deletes the dimension standards table (none is built yet).
void DimStdDefs_Free();
