// What the view tools and the window's picture ask of the editing of drawing views on the sheet,
// which the commands above the display carry out: a press the tools offer to the drawing views
// and the marks of the drawing view being edited over the picture. The program installs the
// editing at start-up; until then no press is taken and nothing is drawn.
#pragma once

#include <cstdint>

class DrawingViewEditing {
public:
    virtual ~DrawingViewEditing() = default;
    // A button press (x, y in the window's client pixels; button 0 none, 1 left, 3 right) in a
    // program window; 1 when the drawing views used it.
    virtual int16_t HandleClick(int16_t /*x*/, int16_t /*y*/, int16_t /*window*/,
                                int16_t /*button*/) {
        return 0;
    }
    // Draws the handles of the drawing view being edited over the window's picture.
    virtual void DrawEditMarks() {}
};

// The installed editing (the default while none is).
DrawingViewEditing& DrawingView_Editing();
// Installs it (null restores the default); answers the one installed before. The caller keeps
// it alive while installed.
DrawingViewEditing* DrawingView_InstallEditing(DrawingViewEditing* editing);

// The press offered to the drawing views (DrawingView_Editing().HandleClick).
int16_t DrawingView_HandleClick(int16_t x, int16_t y, int16_t window, int16_t button);
