// Directions and circles in the current work plane, as the tools that read angles and radii
// see them.
#pragma once

// Without a work plane, the work plane is the world's XY plane.

#include "math/pt3d.h"

// The angle of the direction a->b in the current work plane.
double DirectionAngleInWorkPlane(const Pt3D* a, const Pt3D* b);
// p = the point at radius r (0: its present distance) and angle about c in the work plane.
void PointOnWorkPlaneCircle(const Pt3D* c, Pt3D* p, double radius, double angleDegrees);
// The vector of the length along the direction from one point to another; along the current
// work plane's X axis when the points coincide.
Pt3D XformAxisFromPoints(const Pt3D& from, const Pt3D& to, double length);
