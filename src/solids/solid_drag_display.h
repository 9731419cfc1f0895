// The drag display of highlighted solids while the view-rotation panel turns the view.
#pragma once

// Before a panel drag every highlighted solid that has an interactive display of its own is
// switched into it, and switched back afterwards. No solid keeps such a display yet, so both
// leave every solid as it is and answer how many solids they switched (0).
int SolidDisplay_BeginViewDrag();
int SolidDisplay_EndViewDrag();
