// The two-stage input of the solid commands: two opposite corners of a base rectangle on the
// base plane, then a height along the base normal, each with its own rubber band.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

// Reads the base corners (prompt text with text 1142 appended) and the height (with 1143).
// The base plane is the face's when the drafting assistant is locked on a face at the first
// corner, else the work plane. On completion: points 0 and 1 the corners, point 2 the top
// point (point 1 + normal x height), the signed height and the frame (X axis, Y axis, normal)
// used; answers true. A break (1 or 2) answers false with the outputs untouched. The height
// passed in is the rubber band's starting height.
bool SolidInput_PickBaseAndHeight(uint32_t promptText, Pt3D points[3], double* height,
                                  Pt3D frame[3]);

// The height of the cursor: the signed distance along the unit normal n from base to the
// point of the line through base along n nearest to the view ray (rayPoint, rayDirection);
// when the ray runs along the normal (|cos| >= 0.9998) the cursor's offset from base along
// the view's up direction.
double SolidInput_HeightAtRay(const Pt3D& base, const Pt3D& n, const Pt3D& rayPoint,
                              const Pt3D& rayDirection, const Pt3D& viewUp);
// The foot of a point on the plane through origin with unit normal n, and the point where the
// line through it along a direction meets the plane (the foot when they are parallel).
Pt3D SolidInput_ToPlane(const Pt3D& point, const Pt3D& origin, const Pt3D& n);
Pt3D SolidInput_ToPlaneAlong(const Pt3D& point, const Pt3D& direction, const Pt3D& origin,
                             const Pt3D& n);
