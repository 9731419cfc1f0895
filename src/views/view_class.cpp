// ViewClass: perspective switch, projection of model points into view coordinates and the
// current-view global.
#include "views/view_class.h"

#include <cmath>

ViewClass* gCurrentView = nullptr;
ViewClass* gMainView = nullptr;

void ViewClass::SetPerspective(int16_t on) {
    perspDistance = on ? std::fabs(perspDistance) : -std::fabs(perspDistance);
}

double ViewClass::GetPerspectiveDistance() const { return std::fabs(perspDistance); }

void ViewClass::GetPerspectiveParams(Pt3D* eye, Pt3D* target, double* distance, double* depth,
                                     int16_t perspective) const {
    (void)perspective;
    const double cx = (viewMin.x + viewMax.x) / 2;
    const double cy = (viewMin.y + viewMax.y) / 2;
    const double range = std::fabs(viewMax.z - viewMin.z);
    double d = GetPerspectiveDistance();
    if (!(d > 0.0))
        d = range > 0.0 ? range : 1.0;
    if (target)
        ViewToWorld(cx, cy, 0.0, target);
    if (eye)
        ViewToWorld(cx, cy, d, eye);
    if (distance)
        *distance = d;
    if (depth)
        *depth = range;
}

int32_t ViewClass::ProjectPoints(int32_t n, Pt3D* points, int16_t flag) const {
    (void)flag;
    if (!points || n < 1)
        return n;
    Matrix3D::TransformPoints(n, points, &viewMatrix);
    if (!IsPerspective())
        return n;
    const double cx = (viewMin.x + viewMax.x) / 2;
    const double cy = (viewMin.y + viewMax.y) / 2;
    const double d = GetPerspectiveDistance();
    for (int32_t i = 0; i < n; ++i) {
        Pt3D& p = points[i];
        const double dz = p.z - d;
        if (dz < -0.001) {
            p.x = (cx * p.z - d * p.x) / dz;
            p.y = (cy * p.z - d * p.y) / dz;
        }
    }
    return n;
}

uint8_t ViewClass::IsSubType(uint8_t s) const {
    if (s == 255)
        return subtype_;
    return subtype_ == s ? s : 0;
}

int16_t ViewClass::SetViewMatrix(const Matrix3D& matrix) {
    Matrix3D inverse(matrix);
    int16_t ok = 0;
    inverse.Invert(&ok);
    if (!ok)
        return 0;
    viewMatrix = matrix;
    viewInverse = inverse;
    Pt3D o, z;
    ViewToWorld(0, 0, 0, &o);
    ViewToWorld(0, 0, 1, &z);
    z.Subtract(o);
    z.Normalize();
    viewDirection = z;
    return 1;
}

Pt3D* ViewClass::ViewToWorld(double x, double y, double z, Pt3D* out) const {
    Pt3D p(x, y, z);
    *out = Matrix3D::TransformPoint(&viewInverse, &p);
    return out;
}

double ViewClass::GetScale() const {
    const double width = viewMax.x - viewMin.x;
    if (!(width > 0.0) || x2 <= x1)
        return 0.0;
    return (x2 - x1) / width;
}

bool ViewClass::IsValid() const { return GetScale() > 0.0; }

void ViewClass::WorldToPixelF(const Pt3D* point, double* px, double* py) const {
    Pt3D p(*point);
    ProjectPoints(1, &p, 0);
    const double s = GetScale();
    *px = x1 + (p.x - viewMin.x) * s;
    *py = y1 + (viewMax.y - p.y) * s;
}

Pt3D* ViewClass::PixelToViewF(double px, double py, Pt3D* out) const {
    const double s = GetScale();
    if (s <= 0.0) {
        out->Set(viewMin.x, viewMax.y, 0.0);
        return out;
    }
    out->Set(viewMin.x + (px - x1) / s, viewMax.y - (py - y1) / s, 0.0);
    return out;
}

void ViewClass::PixelToModel(double px, double py, double* x, double* y, double* z) const {
    Pt3D v;
    PixelToViewF(px, py, &v);
    Pt3D m;
    ViewToWorld(v.x, v.y, v.z, &m);
    *x = m.x;
    *y = m.y;
    *z = m.z;
}
