// What the work-plane commands read from the user: three points, the plane of a picked face
// or planar object, a new origin, a typed offset and the Define Work Plane dialog; the plane of
// a face picked on one solid for the transform commands.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class WorkPlaneInput;

// Prompt 855; three points read with the drafting assistant's snapping: X towards the second,
// the normal X x (third - first). 1 with the frame; 0 for three points on one line or when
// broken off. The prompt shown before is shown again.
int16_t WorkPlaneFrom3Points(Pt3D* xAxis, Pt3D* yAxis, Pt3D* normal, Pt3D* origin);

// Picks one face or planar object (the selection filter with faces as its sub-entities) and
// finds the plane it gives: the normal of the first hit that gives one (the origin its picked
// point), else the plane of two picked lines. The selection is emptied afterwards; the prompt
// shown before the pick is shown again. 1 with the frame (X and Y made from the normal).
int16_t PickWorkPlaneFromFaces(Pt3D* xAxis, Pt3D* yAxis, Pt3D* normal, Pt3D* origin,
                               uint32_t prompt);

// Picks until a pick hits a face of the solid (picks of anything else are ignored) or the
// command is broken off; the scratch plane (created when missing) becomes the plane of that
// face and current. Answers the face id (its u and v through the pointers), or -1 when broken
// off or when the face gives no plane (message 859, title 860). The selection is kept.
int32_t WorkPlaneFromFaces_Run(EntData* solid, double* u, double* v);

// The work-plane commands' input as the running program reads it.
WorkPlaneInput& Select_WorkPlaneInput();
