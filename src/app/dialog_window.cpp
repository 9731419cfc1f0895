// The toolkit dialogs as the pumps see them.
#include "app/dialog_window.h"

int16_t Win_RegisterDialogClasses() { return 1; }

void Win_UnregisterDialogClasses() {}

int16_t Win_RouteKeyToDialog(w32::MSG*) { return 0; }
