// The enable states of the menu items that depend on the selection and the clipboard.
#pragma once

#include <cstdint>

// Enables or greys Cut and Copy with the selection (and enables Select Chain with it), Paste
// with what there is to paste (a picture on the clipboard or objects on the program's own),
// and enables the Solids item of the Window menu.
void UpdateEditMenus(int16_t flag);
