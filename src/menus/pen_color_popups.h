// The Pen Color (menu id 251) and Fill Color (menu id 250) pop-ups: the named colours as a grid
// of swatches, with a strip below that shows the colour in effect and its name. A click on a
// swatch applies the colour to the selection or makes it the default; a double click (or a
// click on the strip's swatch) redefines a user colour through the colour dialog, a click on
// the strip's name box renames it. The palette window's size button cycles the grid through
// 4 x 4, 8 x 8, 12 x 12 and 16 x 16 cells.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

class PopUpClass;

// Cells 0 .. kFixedColorCells - 1 can be chosen but neither redefined nor renamed.
constexpr int16_t kFixedColorCells = 17;
// Margins of the pop-ups' custom layout: the bottom margin holds the strip.
constexpr int16_t kColorRightMargin = 1;
constexpr int16_t kColorStripHeight = 25;

// Creates the Pen Color pop-up, then the Fill Color pop-up.
void PEN_CreateColorPopups();
PopUpClass* PEN_CreateColorPopup(int16_t menuId, const char* title);

// The callbacks (each answers 1 when it did its work).
int16_t PEN_ColorPress(PopUpClass* palette, int16_t pressed);
int16_t PEN_ColorDraw(PopUpClass* palette);
int16_t PEN_ColorChoice(PopUpClass* palette);
int16_t PEN_ColorResize(PopUpClass* palette);
// Gives the pop-up a grid of rows x columns cells of the size (one cell per named colour, at
// most 256 cells of 4 to 64 pixels) and sizes its window to fit; false, with nothing changed,
// for a grid outside those bounds.
bool PEN_ColorSetGrid(PopUpClass* palette, int16_t rows, int16_t columns, int16_t cellWidth,
                      int16_t cellHeight);

// The strip for a cell (-1: the colour itself, named by its "#RRGGBB" text).
void PEN_ColorDrawStrip(PopUpClass* palette, int16_t cell, const RGB8& colour);
// A click below the grid: 0 normally, -1 when a rename found no current cell.
int16_t PEN_ColorStripClick(PopUpClass* palette);
int16_t PEN_EditColor(PopUpClass* palette);
int16_t PEN_RenameColor(PopUpClass* palette);

// Makes the colour's exact named colour the pop-up's current cell (none when it has no cell).
void PEN_ColorSetCurrentCell(PopUpClass* palette, const RGB8& colour);
// The colour in effect for the pop-up (pen colour for 251, fill colour for 250) and whether it
// is the default's.
RGB8 PEN_ColorInEffect(PopUpClass* palette, int16_t* isDefault = nullptr);

// The busy flag that keeps a press from running inside another (tests).
int16_t PEN_ColorBusy();
void PEN_SetColorBusy(int16_t busy);
