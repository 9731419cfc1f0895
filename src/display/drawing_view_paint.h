// Drawing views in the document window: their line contents in their own view, the frame with
// its tab and handles, the label and the scale text under the frame, and the outline of a sheet
// seen edge-on.
#pragma once

#include <cstdint>

class AuxViewClass;
class DrawingViewPainter;

// The painter the program installs for drawing views.
const DrawingViewPainter& Display_DrawingViewPainter();

// The frame of a drawing view in the window: mode 1 plain (standard colour 2 while edited, the
// foreground with a border or highlighted, else the background), 10 highlighted, 0 the view's
// own pen or the background, any other mode NOT-XOR (drawn twice it is gone). The tab and the
// eight handles while the view is edited, or in the background colour when eraseHandles is set.
void DrawingView_DrawFrame(AuxViewClass* view, int16_t mode, bool eraseHandles);

// The axis marker of a drawing view, 20 pixels in from its frame's upper left corner: the
// model's z, x and y axes 20 pixels long and the work plane's corner. Kind 1 (the view being
// edited) in the axes' own colours, kind 2 in the foreground, kind 0 erases; nothing while
// printing, when the preferences hide the axis, or for a view not edited unless kind is 2.
void DrawingView_DrawAxes(AuxViewClass* view, int16_t kind);
