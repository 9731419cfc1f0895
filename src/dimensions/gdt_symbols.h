// The geometric tolerance symbols: the table of the 37 symbols read once from gdt.ini (the
// symbol font's face name and each symbol's character code in it), the font's name and its
// index in the font table, and the font the tolerance dialogs draw their symbol buttons with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/w32/types.h"

constexpr int16_t kGdtSymbolCount = 37;

// The one-character text of symbol 0..36 (table loaded on first use); null outside the table.
// A symbol gdt.ini does not name has an empty text.
const char* GDT_GetSymbol(int16_t index);
// The symbol's key name in gdt.ini ("PlusMinus" ... "Slope"); null outside the table.
const char* GDT_GetSymbolKey(int16_t index);
// The symbol's character code (0 when gdt.ini does not give one); -1 outside the table.
int16_t GDT_GetSymbolCode(int16_t index);
// The symbol font's face name ("_Header_" "FontName", default "CyberMetricsGDT", at most 63
// characters), read once; copied into the buffer when one is given (bounded, terminated).
const char* GDT_GetFontName(char* buffer = nullptr, size_t size = 0);
// The font-table index of the symbol font, looked up by name once it is found (0 until then:
// looked up again at each call).
int16_t GDT_GetSymbolFont();
// A new font of the symbol face, `size` pixels high (at least 4); style bit 0 bold, bit 1
// italic. The caller deletes it (w32::DeleteObject).
w32::HFONT GDT_CreateSymbolHFont(int16_t style, int16_t size);
// Reads gdt.ini again at the next use (tests, a changed program tree).
void GDT_ResetSymbolTable();
