// The enable states of the menu items that depend on the selection and the clipboard.
#pragma once

#include <cstdint>

// Enables or greys Cut, Copy, Clear (they need a selection) and Paste (it needs something on
// the program's clipboard) in the Edit menu.
void UpdateEditMenus(int16_t flag);
