// What the sheet shows of a drawing view besides its members: the scale text under the frame
// and the frame's pixel rectangle clipped to the window it is drawn into.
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
