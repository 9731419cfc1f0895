// The geometric tolerance symbols and the font that holds them, as the tolerance dialog's
// frame previews draw them. Until the tolerance symbol font of the dimensions is in, the symbols
// are plain stand-in characters of the program's sans face.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

// The text of tolerance symbol `index`; an empty text outside the table.
const char* GDT_GetSymbol(int16_t index);
// A new font holding the symbols, `size` pixels high (at least 4); style bit 0 bold, bit 1
// italic. The caller deletes it (w32::DeleteObject).
w32::HFONT GDT_GetSymbolFont(int16_t style, int16_t size);
