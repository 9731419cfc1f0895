// The work-plane commands that read points or picks: a plane through three points, the plane of
// a picked face or planar object, a new origin, an offset along the normal.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

// Items 6 (three points), 7 and 13 (a picked face, prompts 854 and 5313), 8 (a new origin) and
// 9 (an offset typed as an expression in the document unit) of the work-plane menu. The
// current plane changes only when the command was not broken off and found a plane; a frame
// whose X x Y is shorter than 0.0001 shows message 859 (title 860). Answers 1 when the plane
// changed.
int16_t WorkPlaneMenu_RunInteractive(int16_t item);

// Picks one face or planar object (the selection filter with faces as its sub-entities) and
// finds the plane it gives: the normal of the first hit that gives one (the origin its picked
// point), else the plane of two picked lines. The selection is emptied afterwards; the prompt
// shown before the pick is shown again. 1 with the frame (X and Y made from the normal).
int16_t PickWorkPlaneFromFaces(Pt3D* xAxis, Pt3D* yAxis, Pt3D* normal, Pt3D* origin,
                               uint32_t prompt);
