// Extrusions and revolutions of profile bodies: straight extrusions with draft, extrusions up to
// a face, and revolutions. The features of solids built on these (add-ons and cutouts united
// with or subtracted from a blank) are in solids/solid_sweeps.h.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// Degrees to radians with the program's factor (360 degrees give 6.283185307179586).
inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double KernelRadians(double degrees) {
    return degrees * kDegreesToRadians;
}

// ---- body-level cores ---------------------------------------------------------------------
// The solid swept from the faces of a sheet body along the vector; a non-zero draft (radians,
// positive tapers inward) slants the side faces about the profile's plane. An inside-out result
// is reversed. Ids of the profile carried through the sweep and the draft.
KernelResult KernelExtrudeFace(const BodyData* face, const Pt3D& vector, double draft,
                               BodyData** out);
// The same sweep ended by the surface of a face of another body (1-based face in kernel
// order of target): the sweep is taken past the surface and the part beyond it cut away.
KernelResult KernelExtrudeToFace(const BodyData* face, const Pt3D& vector, double draft,
                                 const BodyData* target, int32_t targetFace, BodyData** out);
// The solid (or sheet, for a wire) turned about the axis by the angle (radians; 2 pi or more
// is a full turn). A non-zero draft is unavailable and fails with KERR_BAD_ARGUMENT.
KernelResult KernelRevolve(const BodyData* profile, const Pt3D& axisPoint, const Pt3D& axisDir,
                           double angle, double draft, BodyData** out);
// Reverses a body whose volume is below 1e-14 (turned inside out). 1 when reversed.
int16_t KernelFixInsideOut(BodyData* body);
