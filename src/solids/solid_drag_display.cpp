// The drag display of highlighted solids.
#include "solids/solid_drag_display.h"

int SolidDisplay_BeginViewDrag() { return 0; }
int SolidDisplay_EndViewDrag() { return 0; }
