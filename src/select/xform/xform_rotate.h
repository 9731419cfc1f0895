// XForm > Rotate: turns the selection (or, once Control was pressed during the pass, copies of
// it) about an axis through a clicked centre by the typed angle (the axis along the work plane's
// normal, a world axis or two clicked points; method 0), or by three clicked points, the centre,
// a start and an end (method 1), where an angle typed (or Enter) after the centre turns about
// the work plane's normal instead. Each rotation is one undo step; values typed after a
// rotation redo it.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class InputEvent;

// The command (item 1 of the XForm pop-up).
void Xform_Rotate();
// The message line: the mode buttons, the method and (method 0) the axis choice; the copy state
// back to 0.
void Xform_RotateFields();
void Xform_RotateAboutAxis();
void Xform_RotateByThreePoints();
// The axis of an axis choice (1 work-plane normal, 2 X, 3 Y, 4 Z; 0 counts as 1); choice 5 is
// read from two points and has none here (false).
bool Xform_RotateAxisOf(int16_t choice, Pt3D* axis);
// One rotation of the selection by the angle about the axis through the centre (a step of its
// own named by the text); the record of the last operation follows a success.
int16_t Xform_RotatePass(const Pt3D& centre, const Pt3D& axis, double degrees, uint32_t undoText);
// The three-point rotation: the angle (0 to 360) that turns the start direction onto the end
// direction about the normal of the three points (the work plane's normal for points on one
// line) and the axis it turns about; false with box 2042/2043 when two points coincide.
bool Xform_RotationOfThreePoints(const Pt3D& centre, const Pt3D& start, const Pt3D& end,
                                 double* degrees, Pt3D* axis);
// The entry-bar handlers of the two methods: X, Y, Z of the centre and the angle, or the angle
// alone; stored whatever the reason, and with Enter after a rotation of this run that rotation
// is replaced. In the three-point method an angle confirmed while a centre is clicked (and no
// end point yet) ends that input: the rotation is by the angle.

void Xform_RotateAxisEntry(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                           int16_t edited, int16_t reason);
void Xform_RotateAngleEntry(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                            int16_t edited, int16_t reason);
// Whether the three-point input runs with its centre clicked and its end not yet.
bool Xform_RotateCentreClicked();
// The three-point input's prompts and cursors.
void Xform_RotatePointPrompt(InputEvent* input, Pt3D* point, int16_t phase);
// The rotation angle (degrees; 45 at first, kept while the program runs), the method (0 or 1)
// and the axis choice as the command uses them: a stored method other than 0 or 1 or an axis
// choice above 5 is taken as the default 1.
double& Xform_RotationAngle();
int16_t Xform_RotateMethod();
int16_t Xform_RotateAxisChoice();
void Xform_ResetRotate();
