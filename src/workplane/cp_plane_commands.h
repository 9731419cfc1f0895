// Work-plane commands that set the current plane's orientation: the standard planes of the
// work-plane menu and a plane from a point and a frame. The normal a picked object gives the
// plane is with the planes of entities (curves/curve_plane.h).
#pragma once

#include <cstdint>

#include "math/pt3d.h"


// The commands of the work-plane menu (133). Item 1 sets the global plane; items 2 (front),
// 3 (side), 4 (top) and 5 (the view's plane) turn the current plane to that orientation about
// its origin (the front and side planes follow the AerospaceViewDefs preference); these refresh
// the menu's marks. Items 16 to 19 switch the triad, the grid, the work plane's display and the
// dimming of objects off the plane, and mark the item with the new state. Items 6 to 9, 11 and
// 13 (tools of their own, which read points or picks) are the interface's. Answers 1 when something changed; 0 for other items or
// without a current plane.
int16_t WorkPlaneMenu_Command(int16_t item);
// The current plane through origin with the frame's X axis, Y axis and normal (frame[0..2]).
// 0 without a current plane or for a degenerate frame.
int16_t WorkPlaneFromView_Run(const Pt3D& origin, const Pt3D frame[3]);

// The current plane through origin with the X and Y axes given (as computed; only the normal
// X x Y is made a unit vector); the menu's marks are refreshed. 0, and the plane unchanged,
// without a current plane or when X x Y is shorter than 0.0001.
int16_t WorkPlane_ApplyFrame(const Pt3D& origin, const Pt3D& xAxis, const Pt3D& yAxis);
