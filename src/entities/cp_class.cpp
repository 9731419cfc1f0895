// CPClass: construction of work planes, their axes, and the current-work-plane global.
#include "entities/cp_class.h"

CPClass* gWorkPlane = nullptr;

CPClass::CPClass() : origin_(0, 0, 0), xAxis_(1, 0, 0), yAxis_(0, 1, 0), normal_(0, 0, 1) {}

CPClass::CPClass(const Pt3D& origin, const Pt3D& xAxis, const Pt3D& normal)
    : origin_(origin), xAxis_(xAxis), yAxis_(normal), normal_(normal) {
    yAxis_.CrossWith(xAxis_);
}

Pt3D* CPClass::GetOrigin(Pt3D* out) const {
    if (out)
        *out = origin_;
    return out;
}

Pt3D* CPClass::GetXAxis(Pt3D* out) const {
    if (out)
        *out = xAxis_;
    return out;
}

Pt3D* CPClass::GetYAxis(Pt3D* out) const {
    if (out)
        *out = yAxis_;
    return out;
}

Pt3D* CPClass::GetNormal(Pt3D* out) const {
    if (out)
        *out = normal_;
    return out;
}
