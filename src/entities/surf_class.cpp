// The plane entity's header: type 2, plane subtype; its filled square.
#include "entities/surf_class.h"

#include <cmath>

#include "document/draw_target.h"
#include "math/frames.h"

SurfClass::SurfClass() {
    SetType(QEN_SURFACE);
    SetSubType(kSurfPlaneSubtype);
}

void SurfClass::DrawFilled(double d) {
    Pt3D normal = PlaneNormal;
    if (!(normal.Length() > 1e-14) || !std::isfinite(d))
        return;
    normal.Normalize();
    Pt3D x, y;
    MakeFrameFromNormal(normal, &x, &y);
    const Pt3D* first = AccessPts(0);
    const Pt3D centre = first ? *first : Pt3D(0, 0, 0);
    // The corners lie on the square's diagonals, d from the centre.
    const double k = d / std::sqrt(2.0);
    const Pt3D corners[4] = {centre + (x + y) * k, centre + (y - x) * k, centre - (x + y) * k,
                             centre + (x - y) * k};
    DrawOut().FilledQuad(corners, normal);
}
