// The enable states of the menu items that depend on the selection and the clipboard.
#pragma once

#include <cstdint>

// Enables or greys the items that act on the selection (Edit 4, 5, 13-17 and 23, the group
// items 1-3, the arrange entry of the layer menu, Verify 6, 7, 9, 10, 12 and 13) with the
// selection (and enables Select Chain with it), Paste
// with what there is to paste (a picture on the clipboard or objects on the program's own),
// and enables the Solids item of the Window menu.
void UpdateEditMenus(int16_t flag);
