// XForm > Mirror: reflects the selection (or, while Control is held, copies of it) in a plane
// given by points in one of five modes: a line of two points standing on the work plane, one
// point with the normal Z, X or Y, or three points. Each reflection is one undo step; the
// command then asks for the next plane.
#pragma once

#include <cstdint>

#include "math/matrix3d.h"
#include "math/pt3d.h"

class InputEvent;

// The command (item 3 of the XForm pop-up).
void Xform_Mirror();
// The message line: the mode buttons and the mirror mode.
void Xform_MirrorFields();
// The plane of the current mode (unit normal and a point); false when the input was broken
// off (mode 5 also for three points on one line, after its box).
bool Xform_MirrorGetPlane(Pt3D* normal, Pt3D* point);
bool Xform_MirrorPlaneFromLine(Pt3D* normal, Pt3D* point);
bool Xform_MirrorPlaneFromPoint(Pt3D* normal, Pt3D* point);
bool Xform_MirrorPlaneFromThreePoints(Pt3D* normal, Pt3D* point);
// The plane of a line of two points standing on the work plane (false for points that coincide
// or lie along the work plane's normal), and of three points (false for points on one line).
bool Xform_MirrorLinePlane(const Pt3D& a, const Pt3D& b, Pt3D* normal, Pt3D* point);
bool Xform_MirrorThreePointPlane(const Pt3D& a, const Pt3D& b, const Pt3D& c, Pt3D* normal,
                                 Pt3D* point);
// The reflection in the plane through the point with the unit normal: type 8, origin the point,
// X axis the normal.
Matrix3D Xform_MirrorTransform(const Pt3D& normal, const Pt3D& point);
// The message line's operated field taken over (a mode button: the face mode; the mode
// field: the mirror mode), then the selection emptied.
void Xform_MirrorReadFields();
// The mirror mode as the command uses it: "gMirrorMode" to the nearest integer (halves away
// from zero), a value outside 1 to 5 taken as the default 1.
int16_t Xform_MirrorMode();
void Xform_MirrorLinePrompt(InputEvent* input, Pt3D* point, int16_t phase);
