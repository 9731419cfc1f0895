// Work-plane commands that set the current plane's orientation: the standard planes of the
// work-plane menu and a plane from a point and a frame.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

// Items 2 (front), 3 (side), 4 (top) and 5 (the view's plane) of the work-plane menu: the
// current plane turns to that orientation about its origin. The front and side planes follow
// the AerospaceViewDefs preference. Answers 1 when the plane was set; 0 for other items (not
// handled here) or without a current plane.
int16_t WorkPlaneMenu_Command(int16_t item);
// The current plane through origin with the frame's X axis, Y axis and normal (frame[0..2]).
// 0 without a current plane or for a degenerate frame.
int16_t WorkPlaneFromView_Run(const Pt3D& origin, const Pt3D frame[3]);
