// Dimension defaults and texts that follow the current unit.
#include "dimensions/dim_units.h"

void DIM_OnDocumentUnitsChanged() {}

void DimStdDefs_Free() {}
