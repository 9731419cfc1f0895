// The 2D drawing wrappers of the window layer.
#include "app/win2d.h"

#include "app/app_context.h"
#include "display/view_draw.h"

namespace {
RGB8 gColor;
int16_t gPenWidth = 1;
} // namespace

void W2D_SetColor(const RGB8* colour) {
    if (!colour)
        return;
    gColor = *colour;
    DrawEvent e;
    e.kind = DrawEventKind::Color;
    e.color = *colour;
    ViewDraw_Record(std::move(e));
}

void W2D_SetStdColor(int16_t n) {
    DrawEvent e;
    e.kind = DrawEventKind::StdColor;
    e.value = n;
    ViewDraw_Record(std::move(e));
}

void W2D_SetPen(int16_t mode, int16_t width, int16_t lineType) {
    if (gAppContext && gAppContext->glDrawing)
        return;
    gPenWidth = width;
    if (gAppContext)
        gAppContext->penMode = static_cast<uint8_t>(mode < 0 ? -mode : mode);
    DrawEvent e;
    e.kind = DrawEventKind::Pen;
    e.mode = mode;
    e.value = width;
    e.value2 = lineType;
    ViewDraw_Record(std::move(e));
}

void Win_InvalidateAppWindow(int16_t window, int16_t left, int16_t top, int16_t right,
                             int16_t bottom) {
    DrawEvent e;
    e.kind = DrawEventKind::Invalidate;
    e.value = window;
    e.rect[0] = left;
    e.rect[1] = top;
    e.rect[2] = right;
    e.rect[3] = bottom;
    ViewDraw_Record(std::move(e));
}

const RGB8& W2D_GetColor() { return gColor; }
int16_t W2D_GetPenWidth() { return gPenWidth; }
