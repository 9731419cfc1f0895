// The view side of the 3D mouse: one motion of the cap zooms, pans and turns the current view
// of the active drawing window in the dynamic drawing mode; letting the cap go draws the view
// in its static mode again.
#pragma once

#include "shell/space_mouse_manager.h"

class ViewClass;

// Applies one motion to the current view (made the window's user view first, as every view
// turn does) and draws it in the dynamic mode; false when nothing moved (no drawing window or
// view, the break flag raised, or the faceting for a shaded dynamic mode was interrupted).
bool SpaceMouse_MoveView(const SpaceMouseMotion& motion);
// The cap was let go: the dynamic drawing ends, the solids' and surfaces' view data are built
// again for the view and the view is drawn in its static mode.
void SpaceMouse_EndMotion();
// While X, Y or Z is held (X before Y before Z), the view turns by 5 degrees about that view
// axis through the centre (view space) instead of following the cap; the raw rotation gives
// the direction. Answers whether a key was held.
bool SpaceMouse_RotateByAxisKey(ViewClass* view, const Pt3D& centre, const Pt3D& lastRotation);
// The window change of a zoom factor (the window shrinks to 1/factor about its centre) and the
// pans (parts of the window's width and height) on a window's corners.
void SpaceMouse_ZoomAndPanWindow(double factor, double panX, double panY, double* x1, double* y1,
                                 double* x2, double* y2);

// The display's view mover, installed by the program.
SpaceMouseView& SpaceMouse_DisplayView();
