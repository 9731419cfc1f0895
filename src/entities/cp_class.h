// CPClass: a construction (work) plane, an origin with unit X axis and normal, and the
// program's current work plane.
#pragma once

#include "math/pt3d.h"

class CPClass {
public:
    // The world plane: origin (0, 0, 0), X axis (1, 0, 0), normal (0, 0, 1).
    CPClass();
    // A plane through origin with the given unit X axis and normal; Y is normal x X.
    CPClass(const Pt3D& origin, const Pt3D& xAxis, const Pt3D& normal);

    // Each copies the value into out and returns out.
    Pt3D* GetOrigin(Pt3D* out) const;
    Pt3D* GetXAxis(Pt3D* out) const;
    Pt3D* GetYAxis(Pt3D* out) const;
    Pt3D* GetNormal(Pt3D* out) const;

private:
    Pt3D origin_;
    Pt3D xAxis_;
    Pt3D yAxis_;
    Pt3D normal_;
};

// The current work plane; null until a document window sets one (readers then use the world
// plane).
extern CPClass* gWorkPlane;
