// The ellipse's parameter angle turned into its polar angle through a temporary line across
// the major axis.
#include "curves/ellipse_polar_angle.h"

#include <cmath>

#include "curves/circles/circle_curve_intersect.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

int16_t Ellipse_ParamToPolarAngle(EntData* ellipse, double angle, double* out) {
    if (!out)
        return 0;
    *out = angle;
    auto* e = dynamic_cast<EllipseClass*>(ellipse);
    if (!e || !std::isfinite(angle))
        return 0;
    const double r = e->GetMajorRadius();
    Pt3D x = e->GetXAxis();
    const Pt3D m = e->GetCenter();
    const Pt3D n = e->GetNormal();
    if (x.Length() <= 0.0 || n.Length() <= 0.0 || !(r > 0.0))
        return 0;
    x.Normalize();
    const Pt3D rim = m + x * r;
    Matrix3D turn;
    MakeAxisRotation(&m, n, angle, &turn);
    const Pt3D turned = Matrix3D::TransformPoint(&turn, &rim);
    const Pt3D along = m + x;
    Pt3D foot;
    ProjectPointOnLine(&turned, &m, &along, &foot);
    if ((turned - foot).Length() < 1e-9)
        return 0;
    LineClass across(turned, foot);
    Pt3D points[kCurveIntersectCapacity];
    int32_t count = 0;
    IntersectCurveCurve(&across, e, 0, points, &count);
    if (count < 1)
        return 0;
    *out = AngleAroundAxis(&along, &m, &points[0], &n);
    return 1;
}
