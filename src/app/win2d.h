// The 2D drawing wrappers of the window layer: drawing colour, pen and the invalidation of
// window areas.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "platform/w32/types.h"

// Makes a colour the current drawing colour.
void W2D_SetColor(const RGB8* colour);
// Makes entry n of the named colour table the current drawing colour.
void W2D_SetStdColor(int16_t n);
// Selects the pen (line type 0 none, 1 solid, 26 and 1000-1003 dotted, others dashed) and the
// raster operation of the mode; nothing while drawing goes through OpenGL.
void W2D_SetPen(int16_t mode, int16_t width, int16_t lineType);
// The device context drawn into: the selected program window's (null: none).
void W2D_SetTargetDC(w32::HDC dc);
w32::HDC W2D_GetTargetDC();

// The drawing state last set.
const RGB8& W2D_GetColor();
int16_t W2D_GetPenWidth();
