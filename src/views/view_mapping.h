// The current view's mapping for drawing: model points and boxes into view coordinates, view
// coordinates to window pixels and sizes on paper as pixels.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

// The current view's mapping (gCurrentView): model points into view coordinates in place, and
// view-plane coordinates to window pixels (clamped to the 16-bit drawing limits). Without a
// current view points map unchanged and view units are pixels.
void ViewDraw_ProjectPoints(int32_t n, Pt3D* points);
void ViewDraw_ViewToPixel(double x, double y, int16_t* px, int16_t* py);
// The box in current-view coordinates that holds the eight corners of a model box.
void ViewDrawBox3D(const Pt3D* min, const Pt3D* max, Pt3D* viewMin, Pt3D* viewMax);
// A size in inches on paper as pixels of the current view, 1 to 400: at the screen's pixels per
// inch, or on paper and captured pictures at those times the output scale and the page
// set-up's scale. 0 without a current view.
int16_t DimTextPixelSize(double size);

// The pixels a model length covers vertically in the current view: 12 without a view; while
// printing the length is first divided by the printer's scale; length / the view window's
// height (0.01 for a window of 1e-6 or less) times the pixel rectangle's height, truncated,
// at most 500.
int16_t LengthToPixels(double length);
// The view length a vertical run of pixels covers in the current view: the distance between
// the view points of the pixels (0, 0) and (0, pixels); 0.1 without a current view.
double PixelsToViewLength(int32_t pixels);
