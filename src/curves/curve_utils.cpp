// Curve utilities: the plane of a curve and the circle through three points.
#include "curves/curve_utils.h"

#include <cmath>

#include "curves/circle_class.h"
#include "entities/cp_class.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"

int16_t GetCurvePlane(EntData* curve, Pt3D* normal, Pt3D* origin) {
    Pt3D n(0, 0, 1), o;
    int16_t result = 2;
    auto* circle = dynamic_cast<CircleClass*>(curve);
    if (circle) {
        n = circle->Normal;
        o = circle->Center;
        result = 1;
    } else if (curve && curve->GetNumPts() >= 3 && curve->Pts &&
               PointsPlaneNormal(curve->Pts, curve->GetNumPts(), &n)) {
        curve->GetPts(&o, 0);
        result = 1;
    } else {
        n.Set(0, 0, 1);
        if (gWorkPlane) {
            gWorkPlane->GetNormal(&n);
            gWorkPlane->GetOrigin(&o);
        }
        if (curve && curve->GetNumPts() > 0)
            curve->GetPts(&o, 0);
    }
    if (normal)
        *normal = n;
    if (origin)
        *origin = o;
    return result;
}

int16_t CircleThrough3Points(Pt3D normal, Pt3D a, Pt3D b, Pt3D c, Pt3D* centre, double* radius) {
    if (ArePointsCollinear(&a, &b, &c))
        return 0;
    // The centre lies on the bisector planes of a-b and b-c and in the plane of the points.
    Pt3D u = Pt3DSubtract(&b, &a), v = Pt3DSubtract(&c, &b);
    Pt3D n = normal;
    if (!n.Normalize()) {
        n = u;
        n.CrossWith(v);
        if (!n.Normalize())
            return 0;
    }
    // Work in the plane: project the points onto the plane through a.
    auto toPlane = [&](const Pt3D& p) {
        Pt3D q;
        ProjectPointToPlane(&q, &p, &n, &a);
        return q;
    };
    const Pt3D pa = a, pb = toPlane(b), pc = toPlane(c);
    u = Pt3DSubtract(&pb, &pa);
    v = Pt3DSubtract(&pc, &pa);
    Pt3D uxv = u;
    uxv.CrossWith(v);
    const double denom = 2.0 * (uxv.x * uxv.x + uxv.y * uxv.y + uxv.z * uxv.z);
    if (denom < 1e-24)
        return 0;
    const double uu = u.x * u.x + u.y * u.y + u.z * u.z;
    const double vv = v.x * v.x + v.y * v.y + v.z * v.z;
    // centre = a + (|u|^2 (v x (u x v)) + |v|^2 ((u x v) x u)) / (2 |u x v|^2)
    Pt3D t1 = v;
    t1.CrossWith(uxv);
    Pt3D t2 = uxv;
    t2.CrossWith(u);
    const Pt3D m((uu * t1.x + vv * t2.x) / denom, (uu * t1.y + vv * t2.y) / denom,
                 (uu * t1.z + vv * t2.z) / denom);
    const Pt3D ctr(pa.x + m.x, pa.y + m.y, pa.z + m.z);
    if (centre)
        *centre = ctr;
    if (radius)
        *radius = m.Length();
    return 1;
}
