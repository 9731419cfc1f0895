// The toolkit dialogs as the pumps see them: the dialog window classes and the key routing of
// open dialogs.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

// Registers the toolkit's dialog window class and fonts; 1 when done.
int16_t Win_RegisterDialogClasses();
// Unregisters them.
void Win_UnregisterDialogClasses();
// Offers a message to the open toolkit dialogs' key routing; 1 when a dialog took it. No
// toolkit dialog exists yet, so none takes anything.
int16_t Win_RouteKeyToDialog(w32::MSG* msg);
