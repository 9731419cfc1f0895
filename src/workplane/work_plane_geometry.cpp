// Directions and circles in the current work plane.
#include "workplane/work_plane_geometry.h"

#include "math/matrix3d.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

const CPClass& CurrentWorkPlane() {
    static const CPClass world;
    return gWorkPlane ? *gWorkPlane : world;
}

}  // namespace

double DirectionAngleInWorkPlane(const Pt3D* a, const Pt3D* b) {
    Pt3D v = Pt3DSubtract(b, a);
    v.Normalize();
    Pt3D xAxis, normal;
    const CPClass& plane = CurrentWorkPlane();
    plane.GetXAxis(&xAxis);
    plane.GetNormal(&normal);
    const Pt3D origin;
    double angle = AngleAroundAxis(&v, &origin, &xAxis, &normal);
    if (gCurrentView && v.z < 0.0) {
        const uint8_t kind = gCurrentView->IsSubType(255);
        if (kind >= 1 && kind <= 3)
            angle = -angle;
    }
    return angle;
}

void PointOnWorkPlaneCircle(const Pt3D* c, Pt3D* p, double radius, double angleDegrees) {
    if (!c || !p)
        return;
    if (radius == 0.0)
        Pt3DGetDistance(c, p, &radius);
    Pt3D xAxis, normal;
    const CPClass& plane = CurrentWorkPlane();
    plane.GetXAxis(&xAxis);
    plane.GetNormal(&normal);
    Pt3D start = Pt3DScaleToLength(&xAxis, radius);
    start.Add(*c);
    Matrix3D turn;
    MakeAxisRotation(c, normal, angleDegrees, &turn);
    *p = TransformPoint(&start, &turn);
}

Pt3D XformAxisFromPoints(const Pt3D& from, const Pt3D& to, double length) {
    Pt3D d = to - from;
    double l = d.Length();
    if (!(l > 1e-12)) {
        CurrentWorkPlane().GetXAxis(&d);
        l = d.Length();
        if (!(l > 1e-12))
            d = Pt3D(1, 0, 0), l = 1.0;
    }
    return d * (length / l);
}
