// ViewClass: perspective switch, projection of model points into view coordinates and the
// current-view global.
#include "display/view_class.h"

#include <cmath>

ViewClass* gCurrentView = nullptr;

void ViewClass::SetPerspective(int16_t on) {
    perspDistance = on ? std::fabs(perspDistance) : -std::fabs(perspDistance);
}

double ViewClass::GetPerspectiveDistance() const { return std::fabs(perspDistance); }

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
