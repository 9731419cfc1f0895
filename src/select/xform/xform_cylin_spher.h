// XForm > Cylindrical and Spherical duplicate: copies of the selection on rings stacked along an
// axis (the normal of a work plane chosen on the message line) or on a sphere; in face mode one
// pattern solid (kind 251 or 252). One run is one undo step; every copy is made with one
// transform for its place, so no intermediate copies are left in the document.
#pragma once

#include <cstdint>
#include <vector>

#include "math/matrix3d.h"
#include "math/pt3d.h"

class SolidClass;
class qenCylinDupDlgC;
class qenSpherDupDlgC;

// The commands (items 8 and 7 of the XForm pop-up).
void Xform_Cylindrical();
void Xform_Spherical();
// The message lines: the mode buttons and, for Cylindrical, the axis option (list 70).
void Xform_CylindricalFields();
void Xform_SphericalFields();
// The plane step's option for a cylindrical axis option (0 current, 1 faces, 2 X, 3 Y, 4 Z,
// 5 two points).
int16_t Xform_CylinPlaneStepOption(int16_t option);

// The transforms of the copies, in placing order. Cylindrical: ring i, copy j (the source's
// place skipped) turned by j x step plus the ring's offset (i x turn, or half a step on odd
// rings in grid mode) about the axis through the centre, then lifted by i x spacing along it.
// Spherical: tilted by i x the vertical step about axis a through the centre, then turned by
// j x the horizontal step about the polar axis from the centre to the reference point; the
// first vertical step, and the last when the vertical count is even, hold one place (a pole).
std::vector<Matrix3D> Xform_CylinTransforms(const qenCylinDupDlgC& dialog, const Pt3D& centre,
                                            const Pt3D& axis);
std::vector<Matrix3D> Xform_SpherTransforms(const qenSpherDupDlgC& dialog, const Pt3D& tiltAxis);

// The runs after the dialogs on the transform list, each its own undo step (texts 5546, 5547),
// rolled back as a whole when a step fails; Escape between rings ends a run with what was
// made. The number of copies made (1 for an added pattern solid), -1 when rolled back. The
// spherical run answers 0 (box 5602 "Error", no undo step) for a centre, reference and
// meridian point on one line.
int32_t Xform_CylinRun(qenCylinDupDlgC& dialog, const Pt3D& centre, int32_t faceId);
int32_t Xform_SpherRun(qenSpherDupDlgC& dialog);

// The pattern solids' values to the dialogs (toDialog) or from them (with newSolid the
// cylindrical axis is the work plane's normal); true for a new solid or the dialog's side, else
// whether anything changed.
bool Xform_CylinPatternParams(qenCylinDupDlgC* dialog, SolidClass* solid, bool toDialog,
                              bool newSolid);
bool Xform_SpherPatternParams(qenSpherDupDlgC* dialog, SolidClass* solid, bool toDialog,
                              bool newSolid);
