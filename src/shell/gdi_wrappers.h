// The GDI resources the Win32 layer keeps for the whole run: the pattern bitmaps, the XOR
// label cache and the font table.
#pragma once

// Loads the pattern bitmaps of the pen and fill patterns.
void W2D_LoadPatterns();
void W2D_FreePatterns();
// Frees the cached pictures of XOR-drawn labels.
void W2D_FreeXorLabels();
// Fills and frees the table of the system's fonts.
void FONT_LoadSystemFonts();
void FONT_FreeTable();
