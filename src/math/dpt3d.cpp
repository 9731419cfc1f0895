// DPt3D: the checked constructor and the rounding from a double point.
#include "math/dpt3d.h"

#include "base/log.h"
#include "math/pt3d.h"

DPt3D::DPt3D(const DPt3D* p) : DPt3D(0.0f, 0.0f, 0.0f) {
    if (!p) {
        LOGGER_Assert("p", __FILE__, __LINE__);
        return;
    }
    Copy(*p);
}

DPt3D& DPt3D::SetFromPt3D(const Pt3D& p) {
    return Set(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}
