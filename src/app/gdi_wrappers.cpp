// The GDI resources of the Win32 layer. The pattern bitmaps, the label cache and the font
// table come with the drawing wrappers; until then there is nothing to load or free.
#include "app/gdi_wrappers.h"

void W2D_LoadPatterns() {}
void W2D_FreePatterns() {}
void W2D_FreeXorLabels() {}
void FONT_LoadSystemFonts() {}
void FONT_FreeTable() {}
