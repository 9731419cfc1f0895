// The planar fillet of two curves' wires: an arc of a radius tangent to both in their common
// plane, by Open CASCADE's two-dimensional fillet, the solution nearest a given point.
#pragma once

#include "math/pt3d.h"

class BodyData;

// A fillet arc: its end on the first curve, a point in its middle, its end on the second, its
// centre and radius.
struct KernelFilletArc {
    Pt3D start;
    Pt3D mid;
    Pt3D end;
    Pt3D centre;
    double radius = 0.0;
};

// The fillet of radius between the first edges of two wires lying in the plane through
// planePoint with the normal; of several solutions the one nearest `near`, which lies on the
// first curve. The curves are not changed. False (out untouched) when the kernel finds none.
bool KernelFillet2D(const BodyData* a, const BodyData* b, const Pt3D& planePoint,
                    const Pt3D& normal, double radius, const Pt3D& near, KernelFilletArc* out);
