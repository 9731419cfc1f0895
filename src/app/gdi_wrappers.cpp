// The GDI resources of the Win32 layer. The label cache and the font table come with the
// text drawing; until then there is nothing to load or free (the patterns are win2d's).
#include "app/gdi_wrappers.h"

void W2D_FreeXorLabels() {}
void FONT_LoadSystemFonts() {}
void FONT_FreeTable() {}
