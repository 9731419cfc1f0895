// What the sheet shows of a drawing view besides its members: the scale text under the frame,
// the frame's pixel rectangle clipped to the window it is drawn into, the frame's handles, and
// the painter that draws it in the window.
#pragma once

#include <cstdint>
#include <string>

// The scale under a drawing view's frame: "(2:1)" for a scale of 2, "(1:4)" for 0.25, two
// significant digits, the same text in every locale. An empty text for a scale that is not a
// positive number.
std::string DrawingView_ScaleText(double scale);

// Clips a frame's pixel rectangle to a window of width and height pixels: false when the frame
// lies wholly left, right, above or below it (both x or both y outside); otherwise a negative
// left becomes 1, a right beyond the width the width, a negative top 0 and a bottom beyond the
// height the height - 1, and the answer is true.
bool DrawingView_ClipToWindow(int32_t width, int32_t height, int32_t* left, int32_t* top,
                              int32_t* right, int32_t* bottom);

class AuxViewClass;

// Display modes of drawing views: 0 nothing, the render and shaded modes (2 to 6, 17 to 19), and
// every other value a line mode.
bool DrawingView_IsRenderMode(int16_t displayMode);

// A filled 4 by 4 pixel handle inside a frame: 1 upper left, 2 upper right, 3 lower right, 4
// lower left, then the middles of the sides 5 top, 6 right, 7 bottom and 8 left (2 pixels each
// way along the side). Its left, top, right and bottom (exclusive) into out.
void DrawingView_HandleRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            int16_t handle, int32_t out[4]);

// Draws drawing views in the window; the interface installs it (the default draws nothing).
class DrawingViewPainter {
public:
    virtual ~DrawingViewPainter() = default;
    virtual void Draw(AuxViewClass* /*view*/, int16_t /*mode*/) const {}
};
const DrawingViewPainter& DrawingView_Painter();
// Installs the painter (null: the default); answers the one installed before.
const DrawingViewPainter* DrawingView_InstallPainter(const DrawingViewPainter* painter);
