// The 2D drawing wrappers of the window layer: they keep the drawing state set (there is no
// device to draw into yet).
#include "app/win2d.h"

#include "app/app_context.h"

namespace {
RGB8 gColor;
int16_t gPenWidth = 1;
w32::HDC gTargetDC = nullptr;
} // namespace

void W2D_SetColor(const RGB8* colour) {
    if (colour)
        gColor = *colour;
}

void W2D_SetStdColor(int16_t /*n*/) {}

void W2D_SetPen(int16_t mode, int16_t width, int16_t /*lineType*/) {
    if (gAppContext && gAppContext->glDrawing)
        return;
    gPenWidth = width;
    if (gAppContext)
        gAppContext->penMode = static_cast<uint8_t>(mode < 0 ? -mode : mode);
}

void W2D_SetTargetDC(w32::HDC dc) { gTargetDC = dc; }
w32::HDC W2D_GetTargetDC() { return gTargetDC; }

const RGB8& W2D_GetColor() { return gColor; }
int16_t W2D_GetPenWidth() { return gPenWidth; }
