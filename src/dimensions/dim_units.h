// Dimension defaults and texts that follow the current unit.
#pragma once

// Updates the dimension defaults and texts for the current unit. There are no dimensions yet,
// so there is nothing to update.
void DIM_OnDocumentUnitsChanged();
